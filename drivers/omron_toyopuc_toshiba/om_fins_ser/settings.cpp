#include "drivers/omron_toyopuc_toshiba/om_fins_ser/settings.h"

#include <array>

#include "drivers/omron_toyopuc_toshiba/om_fins_ser/strings.h"

namespace nx::omron::fins_ser {
namespace {

using kit::Absent;
using kit::Field;
using kit::Member;
using kit::RecordKind;
using kit::XmlKind;
using D = DeviceSettings;

constexpr auto kDeviceFields = std::to_array<Field<D>>({
    Member(&D::requestSize)
        .InRecord(RecordKind::Word, 0)
        .InXml(XmlKind::Number, nullptr, u"RequestSize")
        .AtMost(kMaxRequestSize)
        .WhenAbsent(Absent::Default, Absent::Default)
        .Format(strings::kSummaryRequestSize),
    Member(&D::switchToMonitorMode)
        .InXml(XmlKind::Bool, nullptr, u"SwitchToMonitorMode")
        .WhenAbsent(Absent::Default, Absent::Default)
        .WhileInUse()
        .Choice(strings::kSummaryMonitorSwitchOn, strings::kSummaryMonitorSwitchOff),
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
