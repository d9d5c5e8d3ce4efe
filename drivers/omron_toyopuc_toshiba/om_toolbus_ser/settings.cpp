/*
 * Describes the request size once as a schema field, from which the kit's base class handles
 * storing, loading and summarising it. DeviceSettingsOf is the way in for code that holds just a
 * generic property pointer.
 */
#include "drivers/omron_toyopuc_toshiba/om_toolbus_ser/settings.h"

#include <array>

#include "drivers/omron_toyopuc_toshiba/common/fins_serial/request_size_setting.h"
#include "drivers/omron_toyopuc_toshiba/om_toolbus_ser/strings.h"

namespace nx::omron::toolbus {
namespace {

using kit::Field;
using D = DeviceSettings;

constexpr auto kDeviceFields = std::to_array<Field<D>>({
    RequestSizeField(&D::requestSize, kMaxRequestSize, strings::kSummaryRequestSize),
});

constexpr kit::Schema<D> kDeviceSchema{.fields = kDeviceFields, .version = CToolbusDeviceProp::kVersion};

}  // namespace

// With a source its settings are copied; without one the object starts at the default of 128.
CToolbusDeviceProp::CToolbusDeviceProp(CTableObj* owner, CToolbusDeviceProp* source)
    : SchemaProp(owner, kDeviceSchema, kit::PropRules{}, source != nullptr ? source->Get() : D{}) {}

DeviceSettings DeviceSettingsOf(CCustomProp* prop) {
  // The cast gives null both for a null pointer and for another driver's property object, so
  // either case falls back to the defaults.
  auto* settings = dynamic_cast<CToolbusDeviceProp*>(prop);
  return settings != nullptr ? settings->Get() : D{};
}

}  // namespace nx::omron::toolbus
