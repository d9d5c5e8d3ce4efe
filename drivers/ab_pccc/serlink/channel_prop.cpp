#include "drivers/ab_pccc/serlink/channel_prop.h"

#include <array>

namespace nx::serlink {
namespace {

using S = Df1ChannelSettings;
using kit::Field;
using kit::Member;
using kit::RecordKind;

// Records before version 3 hold no station number, before 2 no poll delay, before 4 no
// station filter: those keep their defaults.
constexpr auto kFields = std::to_array<Field<S>>({
    Member(&S::stationNumber).InRecord(RecordKind::Dword, 0, 3).Clamped(0, 255).WhileInUse(),
    Member(&S::protocol).InRecord(RecordKind::Dword, 1),
    Member(&S::slavePollDelayMs).InRecord(RecordKind::Dword, 2, 2).Clamped(0, 5000),
    Member(&S::onlyAcceptOwnStation).InRecord(RecordKind::Dword, 3, 4).WhileInUse(),
});

constexpr kit::Schema<S> kSchema{kFields, CDf1ChannelProp::kVersion, u"DF1_Channel_Prop"};
constexpr kit::PropRules kRules{};

}  // namespace

Df1Protocol ProtocolOf(const Df1ChannelSettings& settings) {
  switch (settings.protocol) {
    case 0:
      return Df1Protocol::FullDuplex;
    case 1:
      return Df1Protocol::HalfDuplex;
    case 3:
      return Df1Protocol::Kf2Kf3HalfDuplex;
    default:
      return Df1Protocol::RadioModem;
  }
}

CDf1ChannelProp::CDf1ChannelProp(CTableObj* owner, CDf1ChannelProp* source) : SchemaProp(owner, kSchema, kRules, S{}) {
  if (source != nullptr) Copy(*source);
}

Df1ChannelSettings ChannelSettingsOf(CCustomProp* prop) {
  auto* own = dynamic_cast<CDf1ChannelProp*>(prop);
  return own != nullptr ? own->Get() : Df1ChannelSettings{};
}

}  // namespace nx::serlink
