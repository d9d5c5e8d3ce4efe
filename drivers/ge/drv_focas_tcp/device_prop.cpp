#include "drivers/ge/drv_focas_tcp/device_prop.h"

#include <algorithm>
#include <cstdint>

#include "common/contract/channel.h"
#include "common/contract/device.h"
#include "common/tables/record_fields.h"
#include "drivers/ge/drv_focas_tcp/models.h"
#include "drivers/ge/drv_focas_tcp/strings.h"
#include "drivers/vallib_3/services.h"

namespace nx::focas_tcp {
namespace {

using kit::Absent;
using kit::Member;
using kit::RecordKind;
using kit::XmlKind;
using tables::records::Read;
using tables::records::Write;
using S = DeviceSettings;

constexpr const WCHAR* kCommunications = u"CommunicationsParameters";
constexpr const WCHAR* kTransferControl = u"UnsolicitedTransferControl";
constexpr const WCHAR* kAreaList = u"UnsolicitedDataAreaList";
constexpr const WCHAR* kAreaElement = u"UnsolicitedDataArea";

// The PMC area letters, their codes as values; an unknown letter reads as -1.
constexpr kit::Spelling kLetterSpellings[] = {
    {0, {u"G"}},
    {1, {u"F"}},
    {2, {u"Y"}},
    {3, {u"X"}},
    {4, {u"A"}},
    {5, {u"R"}},
    {
        6,
        {u"T"},
    },
    {7, {u"K"}},
    {8, {u"C"}},
    {9, {u"D"}},
    {10, {u"M"}},
    {11, {u"N"}},
    {12, {u"E"}},
};
constexpr kit::Choices kLetters{kLetterSpellings, -1};

// A 16-bit signed member as the table sees it.
template <auto M>
constexpr kit::Accessor<S> Signed16() {
  return {[](const S& s) { return static_cast<std::int64_t>(s.*M); },
          [](S& s, std::int64_t v) { s.*M = static_cast<std::int16_t>(v); }};
}

// The data areas in the record: their count, then type, start and end of each. A count above
// three fails the load.
void ReadAreas(CFile* file, WORD, S& s) {
  const std::uint16_t count = Read<std::uint16_t>(file);
  if (count > kMaxDataAreas) throw -1;
  s.areaCount = count;
  s.areas = {};
  for (std::uint16_t i = 0; i < count; ++i) {
    DataArea& area = s.areas[i];
    area.type = Read<std::int16_t>(file);
    area.start = Read<std::int16_t>(file);
    area.end = Read<std::int16_t>(file);
  }
}

void WriteAreas(CFile* file, const S& s) {
  const std::uint16_t count = std::min<std::uint16_t>(s.areaCount, kMaxDataAreas);
  Write<std::uint16_t>(file, count);
  for (std::uint16_t i = 0; i < count; ++i) {
    Write<std::int16_t>(file, s.areas[i].type);
    Write<std::int16_t>(file, s.areas[i].start);
    Write<std::int16_t>(file, s.areas[i].end);
  }
}

bool SameAreas(const S& a, const S& b) {
  if (a.areaCount != b.areaCount) return false;
  for (std::size_t i = 0; i < kMaxDataAreas; ++i) {
    if (a.areas[i].type != b.areas[i].type || a.areas[i].start != b.areas[i].start ||
        a.areas[i].end != b.areas[i].end) {
      return false;
    }
  }
  return true;
}

constexpr kit::RecordPart<S> kAreaPart{ReadAreas, WriteAreas, SameAreas, [](const S& from, S& to) {
                                         to.areaCount = from.areaCount;
                                         to.areas = from.areas;
                                       }};

// The record, the XML every device has and the summary of every device (a slave device's
// summary lines follow in AppendSummaryPart).
constexpr auto kFields = std::array{
    Member(&S::port)
        .InRecord(RecordKind::Dword, 0)
        .InXml(XmlKind::Number, kCommunications, u"TCPIPPort")
        .WhenAbsent(Absent::Default, Absent::Default)
        .WhileInUse()
        .Format(strings::kSummaryPort),
    Member(&S::maxRequestSize)
        .InRecord(RecordKind::Dword, 1)
        .InXml(XmlKind::Number, kCommunications, u"MaximumRequestSize")
        .WhenAbsent(Absent::Default, Absent::Default)
        .Format(strings::kSummaryRequestSize),
    Member(&S::slave)
        .InRecord(RecordKind::Dword, 2, 1)
        .InXml(XmlKind::Bool, kTransferControl, u"SlaveDevice")
        .WhenAbsent(Absent::Default, Absent::Default),
    Member(&S::serverPort).InRecord(RecordKind::Word, 3, 1),
    Member(Signed16<&S::memoryType>()).InRecord(RecordKind::Word, 4, 1),
    Member(&S::startAddress).InRecord(RecordKind::Word, 5, 1),
    Member(&S::retries).InRecord(RecordKind::Word, 6, 1),
    Member(&S::timeout).InRecord(RecordKind::Word, 7, 1),
    Member(&S::aliveTime).InRecord(RecordKind::Word, 8, 1),
    kit::Part<S>().InPart(&kAreaPart, 9, 1),
};
constexpr kit::Schema<S> kSchema{kFields, CFocasDeviceProp::kVersion};

// The elements of the transfer control that only a slave device reads and writes.
constexpr auto kSlaveFields = std::array{
    Member(&S::serverPort)
        .InXml(XmlKind::Number, nullptr, u"UnsolicitedMessageServerPort")
        .WhenAbsent(Absent::Default, Absent::Default),
    Member(Signed16<&S::memoryType>())
        .InXml(XmlKind::Choice, nullptr, u"TransferControlMemoryType")
        .OneOf(kLetters)
        .WhenAbsent(Absent::Default, Absent::Default),
    Member(&S::startAddress)
        .InXml(XmlKind::Number, nullptr, u"TransferControlStartAddress")
        .WhenAbsent(Absent::Default, Absent::Default),
    Member(&S::retries).InXml(XmlKind::Number, nullptr, u"MessageRetries").WhenAbsent(Absent::Default, Absent::Default),
    Member(&S::timeout).InXml(XmlKind::Number, nullptr, u"MessageTimeout").WhenAbsent(Absent::Default, Absent::Default),
    Member(&S::aliveTime)
        .InXml(XmlKind::Number, nullptr, u"MessageAliveTime")
        .WhenAbsent(Absent::Default, Absent::Default),
};
constexpr kit::Schema<S> kSlaveSchema{kSlaveFields, CFocasDeviceProp::kVersion};

// One data area element; an absent number stays -1 and fails the load.
struct AreaXml {
  std::int32_t number = -1;
  std::int32_t type = kAreaD;
  std::int32_t start = 0;
  std::int32_t end = 0;
};
constexpr auto kAreaFields = std::array{
    Member(&AreaXml::number).InXml(XmlKind::Number, nullptr, u"Area"),
    Member(&AreaXml::type)
        .InXml(XmlKind::Choice, nullptr, u"PMCAddressType")
        .OneOf(kLetters)
        .WhenAbsent(Absent::Default, Absent::Default),
    Member(&AreaXml::start)
        .InXml(XmlKind::Number, nullptr, u"StartAddress")
        .WhenAbsent(Absent::Default, Absent::Default),
    Member(&AreaXml::end).InXml(XmlKind::Number, nullptr, u"EndAddress").WhenAbsent(Absent::Default, Absent::Default),
};
constexpr kit::Schema<AreaXml> kAreaSchema{kAreaFields, 0};

CString ModuleText(UINT id) {
  CString text;
  text.LoadString(id);
  return text;
}

template <typename... Args>
void AppendLine(CString& text, UINT id, Args... args) {
  CString line;
  line.Format(ModuleText(id), args...);
  text += line;
}

// The channel's and the device's names for the load messages: the owner and its parent.
struct OwnerNames {
  const WCHAR* channel = u"";
  const WCHAR* device = u"";
};

OwnerNames NamesOf(CTableObj* owner) {
  OwnerNames names;
  if (owner == nullptr) return names;
  if (owner->GetName() != nullptr) names.device = owner->GetName();
  if (CTableObj* channel = owner->GetParent(); channel != nullptr && channel->GetName() != nullptr) {
    names.channel = channel->GetName();
  }
  return names;
}

}  // namespace

int DeviceSettings::MaxAreaSize(int number) {
  switch (number) {
    case 1:
      return 1430;
    case 2:
      return 1414;
    case 3:
      return 1398;
    default:
      return 0;
  }
}

CFocasDeviceProp::CFocasDeviceProp(CTableObj* owner, const CFocasDeviceProp* source)
    : SchemaProp(owner, kSchema, {}, DeviceSettings{}) {
  if (source == nullptr) return;
  Copy(*source);
  auto* from = const_cast<CFocasDeviceProp*>(source);
  SetPendingSlave(from->PendingSlave());
  std::shared_ptr<SessionLink> link;
  {
    kit::PropLock lock(*from);
    link = from->m_link;
  }
  kit::PropLock lock(*this);
  m_link = std::move(link);
}

std::shared_ptr<SessionLink> CFocasDeviceProp::Link() {
  kit::PropLock lock(*this);
  if (m_link == nullptr) m_link = std::make_shared<SessionLink>();
  return m_link;
}

void CFocasDeviceProp::SetPendingSlave(bool pending) {
  if (IsInUse()) return;
  kit::PropLock lock(*this);
  m_pendingSlave = pending;
}

bool CFocasDeviceProp::PendingSlave() {
  kit::PropLock lock(*this);
  return m_pendingSlave;
}

void CFocasDeviceProp::SetPort(std::uint32_t port) { ChangeMember(&S::port, port); }

AddressDevice CFocasDeviceProp::ForAddresses() {
  AddressDevice device = Inspect([](const S& s) {
    return AddressDevice{.slave = s.slave != 0,
                         .maxRequestSize = static_cast<int>(s.maxRequestSize),
                         .dataAreaCount = s.areaCount,
                         .dataAreas = s.areas};
  });
  // The owner of a device's settings is a device.
  auto* owner = static_cast<CDevice*>(GetOwner());
  const int model = owner != nullptr && owner->GetModel() != nullptr ? ModelIndex(owner->GetModel()) : -1;
  device.model = model < 0 ? kUnknownModel : static_cast<std::uint8_t>(model);
  return device;
}

bool CFocasDeviceProp::LoadXmlPart(CXmlFile* xml, void* element, const WCHAR* prefix, DeviceSettings& settings) {
  if (settings.slave == 0) return true;
  void* control = xml->GetElement(element, prefix, kTransferControl, false);
  kit::ReadXml(xml, control, prefix, kSlaveSchema, DeviceSettings{}, settings);
  void* list = xml->GetElement(element, prefix, kAreaList, false);
  if (list == nullptr) return true;
  settings.areaCount = 0;
  const OwnerNames names = NamesOf(GetOwner());
  for (void* entry = xml->GetElement(list, prefix, kAreaElement, false); entry != nullptr;
       entry = xml->GetNextElement(entry, false)) {
    AreaXml area;
    kit::ReadXml(xml, entry, prefix, kAreaSchema, AreaXml{}, area);
    // An area without its number, or with addresses no 16-bit field holds, is no area.
    if (area.number < 0 || area.start < INT16_MIN || area.end > INT16_MAX) return false;
    const int number = settings.areaCount + 1;
    if (area.number != number || number > kMaxDataAreas) {
      FwLogMessage(strings::kAreaOrder, names.channel, names.device);
      return false;
    }
    if (area.end < area.start) {
      FwLogMessage(strings::kAreaEndBeforeStart, names.channel, names.device, number);
      return false;
    }
    const int maximum = DeviceSettings::MaxAreaSize(number);
    if (std::int64_t{area.end} - area.start + 1 > maximum) {
      FwLogMessage(strings::kAreaTooLarge, names.channel, names.device, number, maximum);
      return false;
    }
    settings.areas[static_cast<std::size_t>(number - 1)] = {static_cast<std::int16_t>(area.type),
                                                            static_cast<std::int16_t>(area.start),
                                                            static_cast<std::int16_t>(area.end)};
    settings.areaCount = static_cast<std::uint16_t>(number);
  }
  return true;
}

bool CFocasDeviceProp::SaveXmlPart(CXmlFile* xml, void* element, const WCHAR* prefix, const DeviceSettings& settings) {
  if (settings.slave == 0) return true;
  void* control = xml->GetElement(element, prefix, kTransferControl, false);
  if (control == nullptr || !kit::WriteXml(xml, control, prefix, kSlaveSchema, settings, 0)) return false;
  void* list = xml->WriteElement(element, prefix, kAreaList, false, CString(u""));
  if (list == nullptr) return false;
  const int count = std::min<int>(settings.areaCount, kMaxDataAreas);
  for (int i = 0; i < count; ++i) {
    const DataArea& area = settings.areas[static_cast<std::size_t>(i)];
    void* entry = xml->WriteElement(list, prefix, kAreaElement, false, CString(u""));
    const AreaXml record{i + 1, area.type, area.start, area.end};
    if (entry == nullptr || !kit::WriteXml(xml, entry, prefix, kAreaSchema, record, 0)) return false;
  }
  return true;
}

void CFocasDeviceProp::AppendSummaryPart(CString& text, const DeviceSettings& settings) {
  if (settings.slave == 0) return;
  text += ModuleText(strings::kSummarySlave);
  AppendLine(text, strings::kSummaryServerPort, static_cast<int>(settings.serverPort));
  AppendLine(text, strings::kSummaryMemoryType, PmcTypeName(settings.memoryType));
  AppendLine(text, strings::kSummaryStartAddress, static_cast<int>(settings.startAddress));
  AppendLine(text, strings::kSummaryRetries, static_cast<int>(settings.retries));
  AppendLine(text, strings::kSummaryTimeout, static_cast<int>(settings.timeout));
  AppendLine(text, strings::kSummaryAliveTime, static_cast<int>(settings.aliveTime));
  AppendLine(text, strings::kSummaryAreaCount, static_cast<int>(settings.areaCount));
  const int count = std::min<int>(settings.areaCount, kMaxDataAreas);
  for (int i = 0; i < count; ++i) {
    const DataArea& area = settings.areas[static_cast<std::size_t>(i)];
    AppendLine(text, strings::kSummaryAreaType, i + 1, PmcTypeName(area.type));
    AppendLine(text, strings::kSummaryAreaStart, i + 1, static_cast<int>(area.start));
    AppendLine(text, strings::kSummaryAreaEnd, i + 1, static_cast<int>(area.end));
  }
}

DeviceSettings DeviceSettingsOf(CDevice* device) {
  if (device != nullptr) {
    if (auto* prop = dynamic_cast<CFocasDeviceProp*>(device->GetCustomProp())) return prop->Get();
  }
  return {};
}

std::shared_ptr<SessionLink> SessionLinkOf(CDevice* device) {
  if (device != nullptr) {
    if (auto* prop = dynamic_cast<CFocasDeviceProp*>(device->GetCustomProp())) return prop->Link();
  }
  return nullptr;
}

AddressDevice AddressDeviceOf(CDevice* device) {
  if (device != nullptr) {
    if (auto* prop = dynamic_cast<CFocasDeviceProp*>(device->GetCustomProp())) return prop->ForAddresses();
  }
  AddressDevice fallback;
  const int model = device != nullptr && device->GetModel() != nullptr ? ModelIndex(device->GetModel()) : -1;
  fallback.model = model < 0 ? kUnknownModel : static_cast<std::uint8_t>(model);
  return fallback;
}

}  // namespace nx::focas_tcp
