#include "drivers/omron_toyopuc_toshiba/common/fins/fins_tag_hooks.h"

#include "common/contract/device.h"
#include "common/contract/tag.h"
#include "drivers/kit/text/text_cursor.h"
#include "drivers/omron_toyopuc_toshiba/common/fins/fins_address.h"
#include "drivers/omron_toyopuc_toshiba/common/fins/fins_tag_fields.h"
#include "drivers/vallib_3/scan/scan_tag.h"
#include "drivers/vallib_3/tag_address_log.h"

namespace nx::omron {
namespace {

std::u16string_view TextOf(const CString& text) {
  return {static_cast<const WCHAR*>(text), static_cast<std::size_t>(text.GetLength())};
}

}  // namespace

int FinsModelOfDevice(const FinsDialect& dialect, CDevice* device) {
  return device != nullptr && device->GetModel() != nullptr ? FinsModelIndex(dialect, device->GetModel()) : -1;
}

int CheckFinsTagAddress(const FinsDialect& dialect, CDevice* device, std::uint32_t requestSize, CString& address,
                        int& dataType, int& access) {
  FinsAddress parsed;
  const std::u16string upper = kit::UpperAscii(TextOf(address));
  const int code =
      CheckFinsAddress(dialect, FinsModelOfDevice(dialect, device), upper, dataType, access, requestSize, parsed);
  if (code == kFinsValid) address = CString(FinsCanonicalForm(parsed).c_str());
  return code;
}

int ParseFinsTagAddress(const FinsDialect& dialect, CScanTag* record, std::uint32_t requestSize) {
  CDevice* device = record->device;
  int dataType = record->dataType;
  int access = record->access;
  const CString address(record->tag->GetAddress());
  FinsAddress parsed;
  if (CheckFinsAddress(dialect, FinsModelOfDevice(dialect, device), TextOf(address), dataType, access, requestSize,
                       parsed) != kFinsValid) {
    LogTagAddressNotValid(*record, address);
    return 0;
  }
  record->dataType = static_cast<DATATYPE>(dataType);
  PlaceFinsTag(*record, parsed, device->GetDriverNum());
  return 1;
}

}  // namespace nx::omron
