// drv_ParseTagAddress of the DirectLOGIC drivers whose address check takes the model, the text
// and the data type: the tag's address checked on its device's model, a bad one logged with
// message 2003 and refused, a good one's data type and fields placed in the record.
#pragma once

#include <string_view>

#include "common/contract/device.h"
#include "common/contract/tag.h"
#include "drivers/adkoyo/common/serial_driver_block.h"
#include "drivers/vallib_3/driver_hooks.h"
#include "drivers/vallib_3/scan/scan_tag.h"
#include "drivers/vallib_3/tag_address_log.h"
#include "platform/mfc/cstring_view.h"

namespace nx::adkoyo {

template <typename Address, int (*Check)(int, std::u16string_view, int&, Address&),
          void (*Place)(CScanTag&, const Address&, int)>
int ParseTagAddressOnModel(CScanTag* record, int model) {
  int dataType = record->dataType;
  const CString address(record->tag->GetAddress());
  Address parsed;
  if (Check(model, ViewOf(address), dataType, parsed) != kAddressValid) {
    LogTagAddressNotValid(*record, address);
    return 0;
  }
  record->dataType = static_cast<DATATYPE>(dataType);
  Place(*record, parsed, record->device->GetDriverNum());
  return 1;
}

}  // namespace nx::adkoyo
