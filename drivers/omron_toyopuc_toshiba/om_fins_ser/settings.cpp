#include "drivers/omron_toyopuc_toshiba/om_fins_ser/settings.h"

#include <array>

#include "drivers/omron_toyopuc_toshiba/common/fins_serial/request_size_setting.h"
#include "drivers/omron_toyopuc_toshiba/common/hostlink/monitor_switch_setting.h"
#include "drivers/omron_toyopuc_toshiba/om_fins_ser/strings.h"

namespace nx::omron::fins_ser {
namespace {

using kit::Field;
using D = DeviceSettings;

constexpr auto kDeviceFields = std::to_array<Field<D>>({
    RequestSizeField(&D::requestSize, kMaxRequestSize, strings::kSummaryRequestSize),
    MonitorSwitchField(&D::switchToMonitorMode, strings::kSummaryMonitorSwitchOn, strings::kSummaryMonitorSwitchOff),
});

constexpr kit::Schema<D> kDeviceSchema{.fields = kDeviceFields, .version = CFinsSerDeviceProp::kVersion};

}  // namespace

CFinsSerDeviceProp::CFinsSerDeviceProp(CTableObj* owner, CFinsSerDeviceProp* source)
    : SchemaProp(owner, kDeviceSchema, kit::PropRules{}, source != nullptr ? source->Get() : D{}) {}

DeviceSettings DeviceSettingsOf(CCustomProp* prop) {
  auto* settings = dynamic_cast<CFinsSerDeviceProp*>(prop);
  return settings != nullptr ? settings->Get() : D{};
}

}  // namespace nx::omron::fins_ser
