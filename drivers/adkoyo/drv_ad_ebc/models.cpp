#include "drivers/adkoyo/drv_ad_ebc/models.h"

#include "drivers/kit/text/text_cursor.h"

namespace nx::ebc {

int ModelIndex(std::u16string_view name) {
  const std::u16string upper = kit::UpperAscii(name);
  for (int i = 0; i < kModelCount; ++i) {
    if (kit::UpperAscii(kModelNames[static_cast<std::size_t>(i)]) == upper) return i;
  }
  return -1;
}

std::u16string_view CurrentModelName(std::u16string_view name) {
  if (kit::UpperAscii(name) == u"GS3 DRIVE") return kModelNames[kGs3];
  return name;
}

}  // namespace nx::ebc
