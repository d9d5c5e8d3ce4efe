/*
 * Describes both device settings once, as a table of fields that carries their place in the binary
 * record and the XML, their limits and their summary texts. The property class hands that table to
 * its SchemaProp base with the starting values, and DeviceSettingsOf gets the values back from a
 * general property pointer.
 */
#include "drivers/omron_toyopuc_toshiba/om_hostlink_ser/settings.h"

#include <array>

#include "drivers/omron_toyopuc_toshiba/common/hostlink/monitor_switch_setting.h"
#include "drivers/omron_toyopuc_toshiba/om_hostlink_ser/strings.h"

namespace nx::omron::hostlink {
namespace {

using kit::Absent;
using kit::Field;
using kit::Member;
using kit::RecordKind;
using kit::XmlKind;
using D = DeviceSettings;

constexpr auto kDeviceFields = std::to_array<Field<D>>({
    Member(&D::interCharacterDelay)
        .InRecord(RecordKind::Dword, 0)
        .InXml(XmlKind::Number, nullptr, u"InterCharacterDelay")
        .Clamped(0, kMaxCharacterDelayMs, kCharacterDelayStepMs)
        .WhenAbsent(Absent::Default, Absent::Default)
        .Format(strings::kSummaryDelay),
    MonitorSwitchField(&D::switchToMonitorMode, strings::kSummaryMonitorSwitchOn, strings::kSummaryMonitorSwitchOff),
});

constexpr kit::Schema<D> kDeviceSchema{.fields = kDeviceFields, .version = CHostLinkDeviceProps::kVersion};

}  // namespace

CHostLinkDeviceProps::CHostLinkDeviceProps(CTableObj* owner, CHostLinkDeviceProps* source)
    : SchemaProp(owner, kDeviceSchema, kit::PropRules{}, source != nullptr ? source->Get() : D{}) {}

// A null pointer or a property of another class gives the defaults, a delay of 0 and the switch
// on.
DeviceSettings DeviceSettingsOf(CCustomProp* prop) {
  auto* settings = dynamic_cast<CHostLinkDeviceProps*>(prop);
  return settings != nullptr ? settings->Get() : D{};
}

}  // namespace nx::omron::hostlink
