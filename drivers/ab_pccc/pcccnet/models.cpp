#include "drivers/ab_pccc/pcccnet/models.h"

#include "drivers/kit/text/text_cursor.h"

namespace nx::pcccnet {

int ModelIndex(std::u16string_view name) {
  const std::u16string upper = kit::UpperAscii(name);
  for (int i = 0; i < kModelCount; ++i) {
    if (kit::UpperAscii(kModelNames[static_cast<std::size_t>(i)]) == upper) return i;
  }
  return -1;
}

}  // namespace nx::pcccnet
