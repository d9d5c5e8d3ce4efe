#include "drivers/siemens/drv_s7_tcp/models.h"

#include "drivers/kit/text/text_cursor.h"

namespace nx::s7tcp {

int ModelIndex(std::u16string_view name) {
  const std::u16string upper = kit::UpperAscii(name);
  for (int i = 0; i < kModelCount; ++i) {
    if (kit::UpperAscii(kModelNames[static_cast<std::size_t>(i)]) == upper) return i;
  }
  return -1;
}

std::u16string_view ModelName(int model) {
  return model >= 0 && model < kModelCount ? kModelNames[static_cast<std::size_t>(model)] : std::u16string_view{};
}

bool IsNetLinkModel(int model) { return model == kNetLinkS7300 || model == kNetLinkS7400; }
bool IsDirectS7300Or400(int model) { return model == kS7300 || model == kS7400; }

bool FamilyAccepts(ModelFamily family, int model) {
  if (model < 0 || model >= kModelCount) return false;
  switch (family) {
    case ModelFamily::All:
      return true;
    case ModelFamily::DirectS7300Or400:
      return IsDirectS7300Or400(model);
    case ModelFamily::S7300Or400:
      return model != kS7200;
    case ModelFamily::S7200:
      return model == kS7200;
  }
  return false;
}

}  // namespace nx::s7tcp
