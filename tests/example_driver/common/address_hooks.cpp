#include "tests/example_driver/common/address_hooks.h"

#include "common/contract/device.h"
#include "common/contract/tag.h"
#include "drivers/vallib_3/driver_hooks.h"
#include "drivers/vallib_3/scan/scan_tag.h"
#include "drivers/vallib_3/tag_address_log.h"
#include "platform/mfc/cstring_view.h"
#include "tests/example_driver/common/addresses.h"
#include "tests/example_driver/common/register_tags.h"

namespace nx::example {

int CheckTagAddress(CString& address, int& dataType, int& access) {
  RegisterAddress parsed;
  const int code = CheckAddress(ViewOf(address), dataType, access, parsed);
  if (code == kAddressValid) address = CString(NormalForm(parsed).c_str());
  return code;
}

int ParseRegisterTag(CScanTag* record) {
  int dataType = record->dataType;
  int access = record->access;
  const CString address(record->tag->GetAddress());
  RegisterAddress parsed;
  if (CheckAddress(ViewOf(address), dataType, access, parsed) != kAddressValid) {
    LogTagAddressNotValid(*record, address);
    return 0;
  }
  record->dataType = static_cast<DATATYPE>(dataType);
  PlaceTag(*record, parsed, record->device->GetDriverNum());
  return 1;
}

}  // namespace nx::example
