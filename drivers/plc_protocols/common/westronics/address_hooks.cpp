#include "drivers/plc_protocols/common/westronics/address_hooks.h"

#include <string_view>

#include "common/contract/tag.h"
#include "drivers/kit/values/element_type.h"
#include "drivers/vallib_3/driver_hooks.h"
#include "drivers/vallib_3/scan/scan_tag.h"
#include "drivers/vallib_3/tag_address_log.h"

namespace nx::westronics {

int ValidateAddress(Grammar grammar, const DeviceRules& rules, CString& address, int& dataType, int& access) {
  const CheckedAddress a = CheckAddress(std::u16string_view(static_cast<const WCHAR*>(address), address.GetLength()),
                                        grammar, rules, dataType, access);
  if (a.code == kAddressValid) {
    address = a.normal.c_str();
    dataType = a.dataType;
    access = a.access;
  }
  return a.code;
}

std::optional<CheckedAddress> CheckStoredAddress(Grammar grammar, const DeviceRules& rules, CScanTag& record) {
  const WCHAR* text = record.tag->GetAddress();
  CheckedAddress a =
      CheckAddress(text != nullptr ? text : u"", grammar, rules, kit::ScalarType(record.dataType), record.access);
  if (a.code != kAddressValid) {
    LogTagAddressNotValid(record, text);
    return std::nullopt;
  }
  return a;
}

}  // namespace nx::westronics
