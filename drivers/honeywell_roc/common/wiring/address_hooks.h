// drv_IsAddressValid and drv_ParseTagAddress of a ROC driver, which both ROC drivers answer
// alike over their own address check: the check of the device's model, the text rewritten in
// its normal form, and a tag placed in the point block of its window.
#pragma once

#include <functional>
#include <string_view>

#include "drivers/honeywell_roc/common/roc/addresses.h"
#include "platform/mfc/cstring.h"

class CDevice;
class CScanTag;

namespace nx::roc::wiring {

struct AddressHooks {
  // The model's flags (or mask) of a device; -1 for none of the driver's.
  int (*modelOf)(CDevice* device) = nullptr;
  // What an address of a device of the model is checked against.
  AddressRules (*rulesFor)(int model) = nullptr;
  // The check of an address against the rules (roc::CheckAddress or a driver's own).
  int (*check)(const AddressRules& rules, std::u16string_view text, int& dataType, int& access,
               CheckedAddress& checked) = nullptr;
  int windowBytes = 0;
};

int IsAddressValid(const AddressHooks& hooks, CDevice* device, CString& address, int& dataType, int& access);
int ParseTagAddress(const AddressHooks& hooks, CScanTag* record);

}  // namespace nx::roc::wiring
