#include "drivers/siemens/drv_s7_ppi/channel_prop.h"

#include <array>

#include "drivers/siemens/drv_s7_ppi/strings.h"

namespace nx::s7ppi {
namespace {

using S = PpiChannelSettings;
using kit::Field;
using kit::Member;
using kit::RecordKind;
using kit::XmlKind;

constexpr auto kFields = std::to_array<Field<S>>({
    Member(&S::masterId)
        .InRecord(RecordKind::Dword, 0)
        .InXml(XmlKind::Number, nullptr, u"MasterID")
        .Clamped(0, kMaxStation)
        .Format(strings::kMasterIdSummary),
});

constexpr kit::Schema<S> kSchema{kFields, CPpiChannelProp::kVersion};
constexpr kit::PropRules kRules{};

}  // namespace

CPpiChannelProp::CPpiChannelProp(CTableObj* owner, CPpiChannelProp* source) : SchemaProp(owner, kSchema, kRules, S{}) {
  if (source != nullptr) Copy(*source);
}

PpiChannelSettings ChannelSettingsOf(CCustomProp* prop) {
  auto* own = dynamic_cast<CPpiChannelProp*>(prop);
  return own != nullptr ? own->Get() : PpiChannelSettings{};
}

}  // namespace nx::s7ppi
