/*
 * Ties the Toshiba address check to the model of a tag's device. Both hooks look up the model
 * index, bind it with the driver into a checker and pass that to the shared address helpers, one
 * for an address being typed and one for a stored tag.
 */
#include "drivers/omron_toyopuc_toshiba/common/toshiba/address_hooks.h"

#include "common/contract/device.h"
#include "drivers/omron_toyopuc_toshiba/common/toshiba/addresses.h"
#include "drivers/omron_toyopuc_toshiba/common/toshiba/tag_fields.h"
#include "drivers/vallib_3/tag_address_hooks.h"

namespace nx::toshiba {
namespace {

// A null device, a null model name and an unknown model all give index 0.
std::size_t ModelOfDevice(ToshibaDriver driver, CDevice* device) {
  const WCHAR* model = device != nullptr ? device->GetModel() : nullptr;
  return model != nullptr ? ModelIndexOf(driver, model).value_or(0) : 0;
}

// Captures by value, because the closure outlives this function's parameters.
auto CheckerOf(ToshibaDriver driver, std::size_t model) {
  return [driver, model](std::u16string_view text, int& type, int& access, ToshibaAddress& parsed) {
    return CheckToshibaAddress(driver, model, text, type, access, parsed);
  };
}

}  // namespace

int CheckAddressOfDevice(ToshibaDriver driver, CDevice* device, CString& address, int& dataType, int& access) {
  // The returned pointer is good only as long as `parsed` lives.
  return CheckTypedAddress<ToshibaAddress>(address, dataType, access, CheckerOf(driver, ModelOfDevice(driver, device)),
                                           [](const ToshibaAddress& parsed) { return parsed.text.c_str(); });
}

int ParseTagOfDevice(ToshibaDriver driver, CScanTag* record) {
  const std::size_t model = ModelOfDevice(driver, record->device);
  return ParseStoredAddress<ToshibaAddress>(*record, CheckerOf(driver, model),
                                            [model](CScanTag& tag, const ToshibaAddress& parsed, int number) {
                                              PlaceToshibaTag(tag, parsed, model, number);
                                            });
}

}  // namespace nx::toshiba
