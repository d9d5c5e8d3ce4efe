#include "drivers/clients/opclink/settings.h"

#include <array>

#include "common/contract/channel.h"
#include "common/contract/device.h"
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

// Loads start from a new record; a record loaded while the owner is referenced is read and
// dropped, so that a running connection keeps its settings.
constexpr nx::kit::PropRules kRules{};

}  // namespace

COpcChannelProp::COpcChannelProp(CTableObj* owner, const COpcChannelProp* source)
    : SchemaProp(owner, kChannelSchema, kRules, ChannelSettings{}) {
  if (source != nullptr) Copy(*source);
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
