#include "drivers/ti505/cpnet/device_prop.h"

#include <algorithm>
#include <array>

#include "drivers/ti505/cpnet/strings.h"

namespace nx::ti505 {
namespace {

using S = EthernetDeviceSettings;
using kit::Absent;
using kit::Choices;
using kit::Field;
using kit::Member;
using kit::RecordKind;
using kit::Spelling;
using kit::XmlKind;

constexpr const WCHAR* kCommunications = u"Communications";
constexpr const WCHAR* kAddressing = u"AddressingOptions";
constexpr WORD kBitsSince = 1;
constexpr WORD kFormSince = 2;
constexpr WORD kTi565Since = 3;
// What unknown text of a choice reads as: the load then fails.
constexpr std::int64_t kUnknownChoice = -1;

constexpr auto kTransports = std::to_array<Spelling>({
    {static_cast<std::int64_t>(EthernetTransport::Udp), {u"UDP"}},
    {static_cast<std::int64_t>(EthernetTransport::Tcp), {u"TCP/IP"}},
});
constexpr auto kForms = std::to_array<Spelling>({
    {static_cast<std::int64_t>(CampForm::Plain), {u"CAMP"}},
    {static_cast<std::int64_t>(CampForm::Packed), {u"CAMP+Packed Task Code"}},
});

constexpr auto kFields = std::to_array<Field<S>>({
    Member(&S::port)
        .InRecord(RecordKind::Word, 0)
        .InXml(XmlKind::Number, kCommunications, u"Port")
        .WhenAbsent(Absent::Default, Absent::Default),
    Member(&S::protocol)
        .InRecord(RecordKind::Dword, 2)
        .InXml(XmlKind::Choice, kCommunications, u"Protocol")
        .OneOf(Choices{kTransports, kUnknownChoice})
        .WhenAbsent(Absent::Default, Absent::Default),
    Member(&S::requestSize)
        .InRecord(RecordKind::Word, 1)
        .InXml(XmlKind::Number, kCommunications, u"RequestSize")
        .AtMost(kMaxRequestSize)
        .WhenAbsent(Absent::Default, Absent::Default),
    Member(&S::ti505Protocol)
        .InRecord(RecordKind::Dword, 6, kFormSince)
        .InXml(XmlKind::Choice, kCommunications, u"TI505Protocol")
        .OneOf(Choices{kForms, kUnknownChoice})
        .WhenAbsent(Absent::Default, Absent::Default)
        .WhileInUse(),
    Member(&S::ti565)
        .InRecord(RecordKind::Flag, 7, kTi565Since)
        .InXml(XmlKind::Bool, kCommunications, u"TI565")
        .WhenAbsent(Absent::Default, Absent::Default),
    Member(&S::bitAddressingZeroBased)
        .InRecord(RecordKind::Dword, 5, kBitsSince)
        .InXml(XmlKind::Bool, kAddressing, u"BitAddressingZeroBased")
        .WhenAbsent(Absent::Default, Absent::Default),
    Member(&S::bitOrderLsb)
        .InRecord(RecordKind::Dword, 3, kBitsSince)
        .InXml(XmlKind::Bool, kAddressing, u"BitOrderLSB")
        .WhenAbsent(Absent::Default, Absent::Default),
    Member(&S::loopAlarmBitOrderLsb)
        .InRecord(RecordKind::Dword, 4, kBitsSince)
        .InXml(XmlKind::Bool, kAddressing, u"LoopAlarmBitOrderLSB")
        .WhenAbsent(Absent::Default, Absent::Default),
});

// A record from before the request form was kept asked in plain CAMP.
void FixUp(S& settings, WORD version) {
  if (version < kFormSince) settings.ti505Protocol = static_cast<std::int32_t>(CampForm::Plain);
}

constexpr kit::Schema<S> kSchema{.fields = kFields, .version = C505EthernetDeviceProp::kVersion, .fixUp = FixUp};

CString Loaded(UINT id) {
  CString text;
  text.LoadString(id);
  return text;
}

void AppendLine(CString& text, UINT id, int value) {
  CString line;
  line.Format(Loaded(id), value);
  text += line;
}

void AppendLine(CString& text, UINT id, const CString& value) {
  CString line;
  line.Format(Loaded(id), static_cast<const WCHAR*>(value));
  text += line;
}

CString BitOrderText(std::int32_t lsb) { return Loaded(lsb != 0 ? strings::kBitOneIsLsb : strings::kBitOneIsMsb); }

}  // namespace

EthernetAddressOptions EthernetDeviceSettings::AddressOptions(int model) const {
  EthernetAddressOptions options;
  options.words = {bitAddressingZeroBased != 0 ? 1 : 0, bitOrderLsb != 0};
  options.loopAlarmLsb = loopAlarmBitOrderLsb != 0;
  options.requestSize = requestSize;
  options.model = model;
  return options;
}

C505EthernetDeviceProp::C505EthernetDeviceProp(CTableObj* owner, C505EthernetDeviceProp* source)
    : SchemaProp(owner, kSchema, kit::PropRules{}, source != nullptr ? source->Get() : S{}) {}

template <class T>
void C505EthernetDeviceProp::SetFixedInUse(T S::*member, T value) {
  if (!IsInUse()) ChangeMember(member, value);
}

void C505EthernetDeviceProp::SetPort(int value) {
  SetFixedInUse(&S::port, static_cast<std::uint16_t>(std::clamp(value, 0, 0xFFFF)));
}
void C505EthernetDeviceProp::SetRequestSize(int value) {
  SetFixedInUse(&S::requestSize, static_cast<std::uint16_t>(std::clamp<int>(value, 0, kMaxRequestSize)));
}
void C505EthernetDeviceProp::SetProtocol(int value) { SetFixedInUse(&S::protocol, value != 0 ? 1 : 0); }
void C505EthernetDeviceProp::SetTI565(int value) { SetFixedInUse(&S::ti565, value != 0); }

bool C505EthernetDeviceProp::LoadXmlPart(CXmlFile*, void*, const WCHAR*, S& settings) {
  return settings.protocol != kUnknownChoice && settings.ti505Protocol != kUnknownChoice;
}

void C505EthernetDeviceProp::AppendSummaryPart(CString& text, const S& settings) {
  AppendLine(text, strings::kSummaryPort, settings.port);
  AppendLine(text, strings::kSummaryProtocol,
             CString(settings.Transport() == EthernetTransport::Tcp ? u"TCP/IP" : u"UDP"));
  AppendLine(text, strings::kSummaryRequestSize, settings.requestSize);
  AppendLine(text, strings::kSummaryWordBitOrder, BitOrderText(settings.bitOrderLsb));
  AppendLine(text, strings::kSummaryLoopAlarmBitOrder, BitOrderText(settings.loopAlarmBitOrderLsb));
  AppendLine(text, strings::kSummaryBitBase, settings.bitAddressingZeroBased != 0 ? 1 : 0);
  AppendLine(text, strings::kSummaryCampProtocol,
             CString(settings.Form() == CampForm::Packed ? u"CAMP+Packed Task Code" : u"CAMP"));
  text += Loaded(settings.ti565 ? strings::kTi565Supported : strings::kTi565NotSupported);
}

EthernetDeviceSettings EthernetSettingsOf(CCustomProp* prop) {
  auto* settings = dynamic_cast<C505EthernetDeviceProp*>(prop);
  return settings != nullptr ? settings->Get() : S{};
}

}  // namespace nx::ti505
