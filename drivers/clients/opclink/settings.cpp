#include "drivers/clients/opclink/settings.h"

#include <array>
#include <initializer_list>
#include <utility>

#include "common/contract/channel.h"
#include "common/contract/device.h"
#include "drivers/clients/opclink/strings.h"
#include "platform/text/compare.h"

namespace nx::opclink {
namespace {

using nx::kit::Absent;
using nx::kit::Member;
using nx::kit::RecordKind;
using nx::kit::XmlKind;

using C = ChannelSettings;
using D = DeviceSettings;

// Every element absent, or its whole group, reads as the default of a new record.
constexpr Absent kDefault = Absent::Default;

constexpr std::array kChannelFields{
    Member(&C::progId)
        .InRecord(RecordKind::Text, 0)
        .InXml(XmlKind::Text, u"OPCServer", u"ProgID")
        .WhenAbsent(kDefault, kDefault),
    Member(&C::remoteMachineName)
        .InRecord(RecordKind::Text, 1)
        .InXml(XmlKind::Text, u"OPCServer", u"RemoteMachineName")
        .WhenAbsent(kDefault, kDefault),
    Member(&C::connectionType)
        .InRecord(RecordKind::Dword, 2)
        .InXml(XmlKind::Number, u"OPCServer", u"ConnectionType")
        .WhenAbsent(kDefault, kDefault),
    Member(&C::connectionRetryIntervalS)
        .InRecord(RecordKind::Dword, 3)
        .InXml(XmlKind::Number, u"Connection", u"ConnectionRetryInterval")
        .WhenAbsent(kDefault, kDefault),
    Member(&C::integrityPollIntervalS)
        .InRecord(RecordKind::Dword, 4)
        .InXml(XmlKind::Number, u"Connection", u"IntegrityPollInterval")
        .WhenAbsent(kDefault, kDefault),
};

// The record keeps the watchdog's item ID before its switch; the XML the switch first.
constexpr std::array kDeviceFields{
    Member(&D::name)
        .InRecord(RecordKind::Text, 0)
        .InXml(XmlKind::Text, u"OPCGroup", u"Name")
        .WhenAbsent(kDefault, kDefault),
    Member(&D::updateMode)
        .InRecord(RecordKind::Dword, 1)
        .InXml(XmlKind::Number, u"OPCGroup", u"UpdateMode")
        .WhenAbsent(kDefault, kDefault),
    Member(&D::updateRateMs)
        .InRecord(RecordKind::Dword, 2)
        .InXml(XmlKind::Number, u"OPCGroup", u"UpdateRate")
        .WhenAbsent(kDefault, kDefault),
    nx::kit::SingleMember<&D::deadband>()
        .InRecord(RecordKind::Dword, 3)
        .InXml(XmlKind::Single, u"OPCGroup", u"Deadband")
        .WhenAbsent(kDefault, kDefault),
    Member(&D::languageId)
        .InRecord(RecordKind::Dword, 4)
        .InXml(XmlKind::Number, u"OPCGroup", u"LanguageID")
        .WhenAbsent(kDefault, kDefault),
    Member(&D::maxItemsPerRead)
        .InRecord(RecordKind::Dword, 5)
        .InXml(XmlKind::Number, u"CommunicationsParameters", u"MaxItemsPerRead")
        .WhenAbsent(kDefault, kDefault),
    Member(&D::maxItemsPerWrite)
        .InRecord(RecordKind::Dword, 6)
        .InXml(XmlKind::Number, u"CommunicationsParameters", u"MaxItemsPerWrite")
        .WhenAbsent(kDefault, kDefault),
    Member(&D::readTimeoutMs)
        .InRecord(RecordKind::Dword, 7)
        .InXml(XmlKind::Number, u"CommunicationsParameters", u"ReadTimeout")
        .WhenAbsent(kDefault, kDefault),
    Member(&D::writeTimeoutMs)
        .InRecord(RecordKind::Dword, 8)
        .InXml(XmlKind::Number, u"CommunicationsParameters", u"WriteTimeout")
        .WhenAbsent(kDefault, kDefault),
    Member(&D::watchdogEnabled)
        .InRecord(RecordKind::Dword, 10)
        .InXml(XmlKind::Number, u"Watchdog", u"Enabled")
        .WhenAbsent(kDefault, kDefault),
    Member(&D::watchdogItemId)
        .InRecord(RecordKind::Text, 9)
        .InXml(XmlKind::Text, u"Watchdog", u"ItemID")
        .WhenAbsent(kDefault, kDefault),
    Member(&D::watchdogPeriods)
        .InRecord(RecordKind::Dword, 11)
        .InXml(XmlKind::Number, u"Watchdog", u"UpdatePeriods")
        .WhenAbsent(kDefault, kDefault),
};

constexpr nx::kit::Schema<C> kChannelSchema{kChannelFields, COpcChannelProp::kVersion};
constexpr nx::kit::Schema<D> kDeviceSchema{kDeviceFields, COpcDeviceProp::kVersion};

// The text of the string, formatted with the value.
template <typename Value>
CString Line(UINT id, Value value) {
  CString format;
  format.LoadString(id);
  CString line;
  line.Format(format, value);
  return line;
}

// The spelling of a choice; empty for a value that has none.
CString Spelling(std::uint32_t value, std::initializer_list<std::pair<std::uint32_t, UINT>> choices) {
  CString text;
  for (const auto& [choice, id] : choices) {
    if (choice == value) text.LoadString(id);
  }
  return text;
}

// Loads start from a new record; a record loaded while the owner is referenced is read and
// dropped, so that a running connection keeps its settings.
constexpr nx::kit::PropRules kRules{};

}  // namespace

COpcChannelProp::COpcChannelProp(CTableObj* owner, const COpcChannelProp* source)
    : SchemaProp(owner, kChannelSchema, kRules, ChannelSettings{}) {
  if (source != nullptr) Copy(*source);
}

void COpcChannelProp::AppendSummaryPart(CString& text, const ChannelSettings& s) {
  const CString type = Spelling(s.connectionType, {{kContextInProc, strings::kContextInProc},
                                                   {kContextLocal, strings::kContextLocal},
                                                   {kContextAny, strings::kContextAny}});
  text += Line(strings::kSummaryProgId, static_cast<const WCHAR*>(s.progId));
  text += Line(strings::kSummaryMachine, static_cast<const WCHAR*>(s.remoteMachineName));
  text += Line(strings::kSummaryConnectionType, static_cast<const WCHAR*>(type));
  text += Line(strings::kSummaryRetry, static_cast<int>(s.connectionRetryIntervalS));
  text += Line(strings::kSummaryStatus, static_cast<int>(s.integrityPollIntervalS));
}

COpcDeviceProp::COpcDeviceProp(CTableObj* owner, const COpcDeviceProp* source)
    : SchemaProp(owner, kDeviceSchema, kRules, DeviceSettings{}) {
  if (source != nullptr) Copy(*source);
}

void COpcDeviceProp::Copy(const CCustomProp& other) {
  SchemaProp::Copy(other);
  auto* source = const_cast<COpcDeviceProp*>(dynamic_cast<const COpcDeviceProp*>(&other));
  if (source == nullptr || source == this) return;
  std::vector<ImportItem> items;
  bool pending = false;
  {
    nx::kit::PropLock lock(*source);
    items = source->m_import;
    pending = source->m_importPending;
  }
  nx::kit::PropLock lock(*this);
  m_import = std::move(items);
  m_importPending = pending;
}

void COpcDeviceProp::AppendSummaryPart(CString& text, const DeviceSettings& s) {
  const CString mode =
      Spelling(s.updateMode, {{kModeException, strings::kModeException}, {kModePoll, strings::kModePoll}});
  text += Line(strings::kSummaryGroupName, static_cast<const WCHAR*>(s.name));
  text += Line(strings::kSummaryUpdateMode, static_cast<const WCHAR*>(mode));
  text += Line(strings::kSummaryUpdateRate, static_cast<int>(s.updateRateMs));
  text += Line(strings::kSummaryDeadband, static_cast<double>(s.deadband));
  text += Line(strings::kSummaryLanguage, static_cast<int>(s.languageId));
  text += Line(strings::kSummaryMaxRead, static_cast<int>(s.maxItemsPerRead));
  text += Line(strings::kSummaryMaxWrite, static_cast<int>(s.maxItemsPerWrite));
  text += Line(strings::kSummaryReadTimeout, static_cast<int>(s.readTimeoutMs));
  text += Line(strings::kSummaryWriteTimeout, static_cast<int>(s.writeTimeoutMs));
  CString enabled;
  enabled.LoadString(s.watchdogEnabled ? strings::kSummaryWatchdogOn : strings::kSummaryWatchdogOff);
  text += enabled;
  text += Line(strings::kSummaryWatchdogItem, static_cast<const WCHAR*>(s.watchdogItemId));
  text += Line(strings::kSummaryWatchdogPeriods, static_cast<int>(s.watchdogPeriods));
}

void COpcDeviceProp::AddImportItem(const ImportItem& item) {
  nx::kit::PropLock lock(*this);
  for (ImportItem& held : m_import) {
    if (held.itemId.CompareNoCase(item.itemId) == 0) {
      held = item;
      return;
    }
  }
  m_import.push_back(item);
}

std::vector<ImportItem> COpcDeviceProp::ImportItems() {
  nx::kit::PropLock lock(*this);
  return m_import;
}

void COpcDeviceProp::ClearImportItems() {
  nx::kit::PropLock lock(*this);
  m_import.clear();
}

bool COpcDeviceProp::IsImportPending() {
  nx::kit::PropLock lock(*this);
  return m_importPending;
}

void COpcDeviceProp::SetImportPending(bool pending) {
  nx::kit::PropLock lock(*this);
  m_importPending = pending;
}

ChannelSettings ChannelSettingsOf(CChannel* channel) {
  // A channel of this driver only ever holds the settings object this driver made for it.
  auto* prop = channel != nullptr ? static_cast<COpcChannelProp*>(channel->GetCustomProp()) : nullptr;
  return prop != nullptr ? prop->Get() : ChannelSettings{};
}

COpcDeviceProp* DevicePropOf(CDevice* device) {
  return device != nullptr ? static_cast<COpcDeviceProp*>(device->GetCustomProp()) : nullptr;
}

DeviceSettings DeviceSettingsOf(CDevice* device) {
  COpcDeviceProp* prop = DevicePropOf(device);
  return prop != nullptr ? prop->Get() : DeviceSettings{};
}

}  // namespace nx::opclink
