#include "drivers/modbus/drv_modbus_tcp/channel_prop.h"

#include <array>

#include "drivers/modbus/drv_modbus_tcp/strings.h"

namespace nx::modbus_tcp {
namespace {

using kit::Absent;
using kit::Member;
using kit::RecordKind;
using kit::XmlKind;
using S = ChannelSettings;

// Summary conditions: a socket for each device, or one for all.
constexpr std::uint32_t kEachDevice = 1;
constexpr std::uint32_t kShared = 2;

// The record: socket usage (version 0), the legacy time-out (2), the socket count (4). The
// count is not clamped where it comes in: a count below 1 stays (the channel then has no
// request workers), the rules bring a larger one down.
constexpr std::array kFields{
    Member(&S::useMultipleSockets)
        .InRecord(RecordKind::Flag, 0)
        .InXml(XmlKind::Bool, nullptr, u"UseMultipleSockets")
        .WhenAbsent(Absent::Default, Absent::Default)
        .Heading(strings::kSharedSocket)
        .SummaryWhen(kShared),
    Member(&S::legacyTimeoutS).InRecord(RecordKind::Dword, 1, 2),
    Member(&S::maxSocketsPerDevice)
        .InRecord(RecordKind::Dword, 2, 4)
        .InXml(XmlKind::Number, nullptr, u"MaxSocketsPerDevice")
        .WhenAbsent(Absent::Default, Absent::Default)
        .Format(strings::kSocketsPerDevice)
        .SummaryWhen(kEachDevice),
};

constexpr kit::Schema<S> kSchema{.fields = kFields,
                                 .version = CModbusEthernetChannelProp::kVersion,
                                 .recordName = u"drv_modbus_tcp_Channel_Prop",
                                 .fixUp = [](S& s, WORD) { s.Normalise(); },
                                 .unreadableNameRewinds = true};

// The XML loads over the settings the object has, so that the legacy time-out, which it does
// not hold, stays; every way in normalises the socket count.
constexpr kit::PropRules kPropRules{.xmlStart = kit::LoadStart::Current, .rulesOnSet = true, .rulesOnXmlLoad = true};

}  // namespace

CModbusEthernetChannelProp::CModbusEthernetChannelProp(CTableObj* owner, const CModbusEthernetChannelProp* source)
    : SchemaProp(owner, kSchema, kPropRules, ChannelSettings{}) {
  if (source != nullptr) Copy(*source);
}

ChannelSettings CModbusEthernetChannelProp::Rules(ChannelSettings settings) const {
  settings.Normalise();
  return settings;
}

std::uint32_t CModbusEthernetChannelProp::SummaryConditions(const ChannelSettings& settings) const {
  return settings.useMultipleSockets ? kEachDevice : kShared;
}

void CModbusEthernetChannelProp::AppendSummaryPart(CString& text, const ChannelSettings& /*settings*/) {
  DriverGlobals().AppendSettingsText(text);
}

bool CModbusEthernetChannelProp::IsMultipleSockets(int& max) {
  const ChannelSettings s = Get();
  max = s.maxSocketsPerDevice;
  return s.useMultipleSockets;
}

bool CModbusEthernetChannelProp::SetSocketUsage(bool multiple, int max) {
  ChannelSettings s = Get();
  s.useMultipleSockets = multiple;
  s.maxSocketsPerDevice = max;
  return Set(s);
}

DWORD CModbusEthernetChannelProp::GetLegacyTimeout() {
  return Inspect([](const S& s) { return s.legacyTimeoutS; });
}

void CModbusEthernetChannelProp::SetLocalAddress(DWORD address) {
  kit::PropLock lock(*this);
  m_localAddress = address;
}

DWORD CModbusEthernetChannelProp::GetLocalAddress() {
  kit::PropLock lock(*this);
  return m_localAddress;
}

DWORD CModbusEthernetChannelProp::GetGlobalPort() { return DriverGlobals().Get().port; }

bool CModbusEthernetChannelProp::SetGlobalPort(DWORD port) {
  kit::PropLock lock(*this);
  if (DriverGlobals().SetPort(port)) SetModified(true);
  return true;
}

ServerProtocol CModbusEthernetChannelProp::GetGlobalProtocol() { return DriverGlobals().Get().protocol; }

bool CModbusEthernetChannelProp::SetGlobalProtocol(ServerProtocol protocol) {
  kit::PropLock lock(*this);
  if (DriverGlobals().SetProtocol(protocol)) SetModified(true);
  return true;
}

bool CModbusEthernetChannelProp::IsGlobalChanged() { return DriverGlobals().IsChanged(); }

void CModbusEthernetChannelProp::SetGlobalChanged(bool changed) { DriverGlobals().SetChanged(changed); }

}  // namespace nx::modbus_tcp
