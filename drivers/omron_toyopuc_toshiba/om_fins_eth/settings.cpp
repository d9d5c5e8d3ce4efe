#include "drivers/omron_toyopuc_toshiba/om_fins_eth/settings.h"

#include <algorithm>
#include <array>

#include "drivers/omron_toyopuc_toshiba/om_fins_eth/strings.h"
#include "drivers/vallib_3/services.h"

namespace nx::omron::fins_eth {
namespace {

using kit::Absent;
using kit::Field;
using kit::Member;
using kit::RecordKind;
using kit::XmlKind;
using C = ChannelSettings;
using D = DeviceSettings;

constexpr const WCHAR* kNetwork = u"NetworkConfiguration";
constexpr WORD kUnitSince = 2;

constexpr auto kChannelFields = std::to_array<Field<C>>({
    Member(&C::port)
        .InRecord(RecordKind::Word, 0)
        .InXml(XmlKind::Number, nullptr, u"Port")
        .WhenAbsent(Absent::Default, Absent::Default)
        .Format(strings::kSummaryPort),
});

constexpr kit::Schema<C> kChannelSchema{
    .fields = kChannelFields, .version = CFinsEthChannelProp::kVersion, .recordName = CFinsEthChannelProp::kRecordName};

// The protocol is an optional element: projects without it have UDP.
constexpr auto kDeviceFields = std::to_array<Field<D>>({
    kit::Dropped<D>().InRecord(RecordKind::Word, 0),
    Member(&D::requestSize)
        .InRecord(RecordKind::Word, 1)
        .InXml(XmlKind::Number, nullptr, u"RequestSize")
        .AtMost(kMaxRequestSize)
        .WhenAbsent(Absent::Default, Absent::Default)
        .Format(strings::kSummaryRequestSize),
    Member(&D::protocol)
        .InRecord(RecordKind::Dword, 2)
        .InXml(XmlKind::Number, nullptr, u"Protocol")
        .WhenAbsent(Absent::Default, Absent::Default),
    Member(&D::sourceNetwork)
        .InRecord(RecordKind::Byte, 3)
        .InXml(XmlKind::Number, kNetwork, u"SourceNetworkAddress")
        .WhenAbsent(Absent::Default, Absent::Default)
        .WhileInUse()
        .Format(strings::kSummarySourceNetwork),
    Member(&D::sourceNode)
        .InRecord(RecordKind::Byte, 4)
        .InXml(XmlKind::Number, kNetwork, u"SourceNodeNumber")
        .WhenAbsent(Absent::Default, Absent::Default)
        .WhileInUse()
        .Format(strings::kSummarySourceNode),
    Member(&D::destinationNetwork)
        .InRecord(RecordKind::Byte, 5)
        .InXml(XmlKind::Number, kNetwork, u"DestinationNetworkAddress")
        .WhenAbsent(Absent::Default, Absent::Default)
        .WhileInUse()
        .Format(strings::kSummaryDestinationNetwork),
    Member(&D::destinationNode)
        .InRecord(RecordKind::Byte, 6)
        .InXml(XmlKind::Number, kNetwork, u"DestinationNodeNumber")
        .WhenAbsent(Absent::Default, Absent::Default)
        .WhileInUse()
        .Format(strings::kSummaryDestinationNode),
    Member(&D::destinationUnit)
        .InRecord(RecordKind::Byte, 7, kUnitSince)
        .InXml(XmlKind::Number, kNetwork, u"DestinationUnitNumber")
        .WhenAbsent(Absent::Default, Absent::Default)
        .WhileInUse()
        .Format(strings::kSummaryDestinationUnit),
});

constexpr kit::Schema<D> kDeviceSchema{.fields = kDeviceFields, .version = CFinsEthDeviceProp::kVersion};

}  // namespace

CFinsEthChannelProp::CFinsEthChannelProp(CTableObj* owner, CFinsEthChannelProp* source)
    : SchemaProp(owner, kChannelSchema, kit::PropRules{.inUse = kit::InUse::Ignore},
                 source != nullptr ? source->Get() : C{}) {}

int CFinsEthChannelProp::Load(CFile* file) {
  const ULONGLONG start = file->GetPosition();
  const int loaded = SchemaProp::Load(file);
  if (file->GetPosition() == start) FwLogMessage(strings::kChannelFromBeta);
  return loaded;
}

void CFinsEthChannelProp::SetPort(int value) {
  ChangeMember(&C::port, static_cast<std::uint16_t>(std::clamp(value, 0, 0xFFFF)));
}

CFinsEthDeviceProp::CFinsEthDeviceProp(CTableObj* owner, CFinsEthDeviceProp* source)
    : SchemaProp(owner, kDeviceSchema, kit::PropRules{.recordStart = kit::LoadStart::Current},
                 source != nullptr ? source->Get() : D{}) {}

void CFinsEthDeviceProp::FixUpRecord(DeviceSettings&, WORD version) {
  if (version == 0) FwLogMessage(strings::kOlderProject);
}

ChannelSettings ChannelSettingsOf(CCustomProp* prop) {
  auto* settings = dynamic_cast<CFinsEthChannelProp*>(prop);
  return settings != nullptr ? settings->Get() : C{};
}

DeviceSettings DeviceSettingsOf(CCustomProp* prop) {
  auto* settings = dynamic_cast<CFinsEthDeviceProp*>(prop);
  return settings != nullptr ? settings->Get() : D{};
}

}  // namespace nx::omron::fins_eth
