/*
 * Answers the framework's two address questions through the function pointers in AddressHooks, so
 * that a driver supplies only its model lookup, rules, check and window size. Both paths use the
 * same check, made by CheckFor for the device's model.
 */
#include "drivers/honeywell_roc/common/wiring/address_hooks.h"

#include "drivers/honeywell_roc/common/roc/tag_fields.h"
#include "drivers/vallib_3/scan/scan_tag.h"
#include "drivers/vallib_3/tag_address_hooks.h"

namespace nx::roc::wiring {
namespace {

// The rules are built once and copied into the lambda, but `hooks` is held by reference and has to
// outlive it.
auto CheckFor(const AddressHooks& hooks, int model) {
  return [&hooks, rules = hooks.rulesFor(model)](std::u16string_view text, int& dataType, int& access,
                                                 CheckedAddress& checked) {
    return hooks.check(rules, text, dataType, access, checked);
  };
}

}  // namespace

int IsAddressValid(const AddressHooks& hooks, CDevice* device, CString& address, int& dataType, int& access) {
  return CheckTypedAddress<CheckedAddress>(address, dataType, access, CheckFor(hooks, hooks.modelOf(device)),
                                           [](const CheckedAddress& c) { return CanonicalText(c.text); });
}

int ParseTagAddress(const AddressHooks& hooks, CScanTag* record) {
  // Looked up once, so that the check and the placing use the same model.
  const int model = hooks.modelOf(record->device);
  return ParseStoredAddress<CheckedAddress>(
      *record, CheckFor(hooks, model), [&hooks, model](CScanTag& tag, const CheckedAddress& checked, int driverNumber) {
        PlaceTag(tag, checked, hooks.rulesFor(model), driverNumber, hooks.windowBytes);
      });
}

}  // namespace nx::roc::wiring
