#include "drivers/omron_toyopuc_toshiba/toyo_pc3_eth/device_prop.h"

#include <array>

#include "drivers/omron_toyopuc_toshiba/toyo_pc3_eth/strings.h"

namespace nx::toyopuc::eth {
namespace {

using S = DeviceSettings;
using kit::Absent;
using kit::Field;
using kit::Member;
using kit::RecordKind;
using kit::XmlKind;

constexpr auto kFields = std::to_array<Field<S>>({
    Member(&S::port)
        .InRecord(RecordKind::Dword, 0)
        .InXml(XmlKind::Number, nullptr, u"Port")
        .WhenAbsent(Absent::Default, Absent::Default)
        .Format(strings::kSummaryPort),
});

constexpr kit::Schema<S> kSchema{.fields = kFields, .version = CToyopucDeviceProp::kVersion};

}  // namespace

CToyopucDeviceProp::CToyopucDeviceProp(CTableObj* owner, CToyopucDeviceProp* source)
    : SchemaProp(owner, kSchema, kit::PropRules{.inUse = kit::InUse::Ignore}, source != nullptr ? source->Get() : S{}) {
}

DeviceSettings DeviceSettingsOf(CCustomProp* prop) {
  auto* settings = dynamic_cast<CToyopucDeviceProp*>(prop);
  return settings != nullptr ? settings->Get() : S{};
}

}  // namespace nx::toyopuc::eth
