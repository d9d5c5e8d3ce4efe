/*
 * Describes how the channel's settings are stored and limited, and adds them to the summary text.
 * SchemaProp works from the schema and rules given here, so a new stored setting needs an entry in
 * kFields.
 */
#include "drivers/bacnet/drv_bacnet_ip/channel_prop.h"

#include "drivers/bacnet/drv_bacnet_ip/strings.h"
#include "drivers/bacnet/drv_bacnet_ip/summary_text.h"

namespace nx::bacnet {
namespace {

using S = BacnetChannelSettings;
using kit::RecordKind;

// Clamped takes the lowest and highest value allowed. Network number 65535 is left out because
// BACnet uses it for the global broadcast.
constexpr auto kFields = std::to_array<kit::Field<S>>({
    kit::Member(&S::udpPort).InRecord(RecordKind::Word, 0).Clamped(1, 65535),
    kit::Member(&S::networkNumber).InRecord(RecordKind::Word, 1).Clamped(1, 65534),
    kit::Member(&S::foreignDevice).InRecord(RecordKind::Dword, 2, 1),
    kit::Member(&S::bbmdAddress).InRecord(RecordKind::Dword, 3, 1),
    kit::Member(&S::timeToLive).InRecord(RecordKind::Word, 4, 1).Clamped(10, 3600),
});

constexpr kit::Schema<S> kSchema{.fields = kFields, .version = CBacnetChannelProp::kVersion};
// Binary only: an XML project reads nothing into the record and writes nothing of it.
constexpr kit::PropRules kRules{.xmlStart = kit::LoadStart::Current, .inUse = kit::InUse::Refuse};

}  // namespace

// Starts from the default settings, which stay when there is no source to copy.
CBacnetChannelProp::CBacnetChannelProp(CTableObj* owner, CBacnetChannelProp* source)
    : SchemaProp(owner, kSchema, kRules, S{}) {
  if (source != nullptr) Copy(*source);
}

void CBacnetChannelProp::AppendSummaryPart(CString& text, const S& s) {
  SummaryText summary(text);
  summary.Line(strings::kSummaryPort, s.udpPort, s.udpPort)
      .Line(strings::kSummaryNetworkNumber, s.networkNumber)
      .Choice(s.foreignDevice, strings::kSummaryForeignYes, strings::kSummaryForeignNo);
  // The BBMD address and time to live only matter to a foreign device, so the summary omits them
  // otherwise.
  if (s.foreignDevice) {
    summary.Address(strings::kSummaryBbmdAddress, s.bbmdAddress).Line(strings::kSummaryTimeToLive, s.timeToLive);
  }
}

}  // namespace nx::bacnet
