/*
 * Holds the settings of one device, moves them to and from XML and feeds the performance counters.
 * Loading and saving part by model: Logix models use a "Logix" element with the import settings in
 * a "Database" below it, the others a "Gateway" element. The getters read through Inspect and the
 * setters write through Change, which refuses some fields while the object is in use. Counts go to
 * the device, its channel and the driver together, and only after the device's own statistics have
 * started.
 */
#include "drivers/ab_pccc/cipnet/settings/device_prop.h"

#include "common/contract/channel.h"
#include "common/contract/device.h"
#include "common/tables/table_obj.h"
#include "common/xml/xml_file.h"
#include "drivers/ab_pccc/cipnet/settings/channel_prop.h"
#include "drivers/ab_pccc/cipnet/settings/device_record.h"
#include "drivers/ab_pccc/cipnet/settings/device_summary.h"
#include "drivers/ab_pccc/cipnet/settings/models.h"
#include "drivers/ab_pccc/cipnet/strings.h"
#include "drivers/ab_pccc/common/slc_module_list.h"
#include "platform/win/clock.h"

namespace nx::cipnet {
namespace {

using S = LogixDeviceSettings;

constexpr kit::PropRules kRules{.xmlStart = kit::LoadStart::Current};
constexpr int kShortNameLength = 31;
constexpr int kNameLength = 256;

// The type is checked before the cast. Any other owner gives null, so users of m_device have to
// test it.
CDevice* DeviceOf(CTableObj* owner) {
  return owner != nullptr && owner->GetType() == kRecordDevice ? static_cast<CDevice*>(owner) : nullptr;
}

// Protocol and tag hierarchy are read from the registry at each call, so a new device starts with
// the hierarchy that SetTagHierarchy last stored there.
S NewSettings(const DriverServices& services) {
  S s;
  s.protocol = services.ReadDword(kRegistryDefaultProtocolType, kPhysicalNonBlocking);
  s.tagHierarchy = services.ReadDword(kRegistryTagHierarchy, kExpanded);
  return s;
}

// The elements of a Logix device's database import below "Database".
bool ReadDatabase(CXmlFile* xml, void* logix, const WCHAR* prefix, const S& defaults, S& s) {
  // The import settings go back to their defaults before anything is read, so that elements
  // missing from the XML don't leave older values in s.
  s.importMethod = defaults.importMethod;
  s.importFile = defaults.importFile;
  // The statistics bit shares this word but is no import setting: it keeps its value from s, while
  // all other bits take their defaults.
  s.options = (s.options & kPerformanceStatistics) | (defaults.options & ~kPerformanceStatistics);
  s.tagHierarchy = defaults.tagHierarchy;
  s.elementLimit = defaults.elementLimit;
  void* database = xml->GetElement(logix, prefix, u"Database", false);
  // A missing "Database" is no error; the defaults set above then stand.
  if (database == nullptr) return true;
  const DeviceSchema* schema = &ImportDeviceXmlSchema();
  // The name of the element tells the import method. "ImportDevice" is tried first, and only
  // without it does "ImportFile" switch both the schema and the method.
  void* import = xml->GetElement(database, prefix, u"ImportDevice", false);
  if (import == nullptr) {
    import = xml->GetElement(database, prefix, u"ImportFile", false);
    schema = &ImportFileXmlSchema();
    if (import != nullptr) s.importMethod = kImportFromFile;
  }
  if (import != nullptr) {
    kit::ReadXml(xml, import, prefix, *schema, defaults, s);
    XmlFirstInt32 limit = 0;
    if (xml->ReadElement(import, prefix, u"LimitArraySize", true, limit) != nullptr) {
      // One number carries the limit and its switch: 500 sets a limit of 500 and turns the option
      // on, while 0 stores 0 and leaves the option as it was.
      s.elementLimit = static_cast<std::uint32_t>(limit);
      if (limit != 0) s.options |= kArrayLimitImposed;
    }
    xml->ReleaseElement(import);
  }
  xml->ReleaseElement(database);
  return true;
}

bool WriteDatabase(CXmlFile* xml, void* logix, const WCHAR* prefix, const S& s) {
  void* database = xml->WriteElement(logix, prefix, u"Database", false, u"");
  if (database == nullptr) return false;
  const bool fromFile = s.importMethod == kImportFromFile;
  void* import = xml->WriteElement(database, prefix, fromFile ? u"ImportFile" : u"ImportDevice", false, u"");
  // The counterpart of the reading side: with the option off, 0 is written in place of the stored
  // limit.
  const XmlFirstInt32 limit{s.Option(kArrayLimitImposed) ? static_cast<std::int32_t>(s.elementLimit) : 0};
  // LimitArraySize stands between the hierarchy and the descriptions of a file import.
  const DeviceSchema& schema = fromFile ? ImportFileXmlSchema() : ImportDeviceXmlSchema();
  // The number of schema fields that go before LimitArraySize. These counts must follow any change
  // to the leading fields of either schema, or the element ends up in another place.
  const std::size_t beforeLimit = fromFile ? 3 : 2;
  const DeviceSchema head{schema.fields.first(beforeLimit), schema.version};
  const DeviceSchema tail{schema.fields.subspan(beforeLimit), schema.version};
  // The chain stops at the first write that fails, but both elements are still released below.
  const bool ok = import != nullptr && kit::WriteXml(xml, import, prefix, head, s, 0) &&
                  xml->WriteElement(import, prefix, u"LimitArraySize", true, limit) != nullptr &&
                  kit::WriteXml(xml, import, prefix, tail, s, 0);
  if (import != nullptr) xml->ReleaseElement(import);
  xml->ReleaseElement(database);
  return ok;
}

}  // namespace

CLogixDeviceProp::CLogixDeviceProp(CTableObj* owner, CLogixDeviceProp* source, const DriverServices& services)
    : SchemaProp(owner, DeviceRecordSchema(), kRules, NewSettings(services)),
      m_services(services),
      m_device(DeviceOf(owner)) {
  // The settings of the source replace the registry defaults that the base was given.
  if (source != nullptr) CopyFrom(*source);
}

CLogixDeviceProp::~CLogixDeviceProp() {
  // The report needs counters that have started and the option still switched on at the end.
  if (m_device == nullptr || !m_statistics.Started() || !Get().Option(kPerformanceStatistics)) return;
  CTableObj* channel = m_device->GetParent();
  CString title;
  // A device without a parent is reported with an empty channel name.
  title.Format(u"DEVICE %s:%s STATISTICS", channel != nullptr ? channel->GetName() : u"", m_device->GetName());
  for (const std::u16string& line :
       m_statistics.Report(PerformanceStatistics::Level::Device, static_cast<const WCHAR*>(title))) {
    m_services.Log(line.c_str());
  }
}

// Gives -1 for an owner that is not a device and for a device without a model; loading and saving
// XML both fail then.
int CLogixDeviceProp::Model() const {
  return m_device != nullptr && m_device->GetModel() != nullptr ? ModelIndex(m_device->GetModel()) : -1;
}

S CLogixDeviceProp::NewRecord() const { return NewSettings(m_services); }
// The -1 of a missing model is turned into 0, so the result is never negative.
int CLogixDeviceProp::Variant() const { return Model() < 0 ? 0 : Model(); }

void CLogixDeviceProp::FixUpRecord(S& s, WORD version) {
  // Records older than kVersion take the hierarchy from the registry, in place of whatever loading
  // left in s.
  if (version < kVersion) s.tagHierarchy = m_services.ReadDword(kRegistryTagHierarchy, kExpanded);
}

bool CLogixDeviceProp::LoadXmlPart(CXmlFile* xml, void* element, const WCHAR* prefix, S& s) {
  const int model = Model();
  if (model < 0) return false;
  const S defaults = NewRecord();
  if (IsLogixModel(model)) {
    void* logix = xml->GetElement(element, prefix, u"Logix", false);
    if (logix == nullptr) return false;
    kit::ReadXml(xml, logix, prefix, LogixXmlSchema(), defaults, s);
    // The size read from the XML may be any number, so it is passed through UsableArrayBlockSize
    // before it is kept.
    s.arrayBlockSize = UsableArrayBlockSize(s.arrayBlockSize);
    const bool ok = ReadDatabase(xml, logix, prefix, defaults, s);
    xml->ReleaseElement(logix);
    return ok;
  }
  void* gateway = xml->GetElement(element, prefix, u"Gateway", false);
  if (gateway == nullptr) return false;
  kit::ReadXml(xml, gateway, prefix, GatewayXmlSchema(), defaults, s);
  // Only modular SLC models have a module list. For the others the load succeeds once the
  // "Gateway" element is found.
  const bool ok =
      !IsSlcModularModel(model) || ab_pccc::ReadSlcModuleList(xml, gateway, prefix, strings::kSlcTexts, s.slots);
  xml->ReleaseElement(gateway);
  return ok;
}

bool CLogixDeviceProp::SaveXmlPart(CXmlFile* xml, void* element, const WCHAR* prefix, const S& s) {
  const int model = Model();
  // Values above the last protocol or hierarchy stop the save before any element is written.
  if (model < 0 || s.protocol > kPhysicalBlocking || s.tagHierarchy > kExpanded) return false;
  if (IsLogixModel(model)) {
    void* logix = xml->WriteElement(element, prefix, u"Logix", false, u"");
    const bool ok = logix != nullptr && kit::WriteXml(xml, logix, prefix, LogixXmlSchema(), s, model) &&
                    WriteDatabase(xml, logix, prefix, s);
    if (logix != nullptr) xml->ReleaseElement(logix);
    return ok;
  }
  void* gateway = xml->WriteElement(element, prefix, u"Gateway", false, u"");
  // As with Logix, the element is released whether or not the writes below it succeeded.
  const bool ok =
      gateway != nullptr && kit::WriteXml(xml, gateway, prefix, GatewayXmlSchema(), s, model) &&
      (!IsSlcModularModel(model) || ab_pccc::WriteSlcModuleList(xml, gateway, prefix, strings::kSlcTexts, s.slots));
  if (gateway != nullptr) xml->ReleaseElement(gateway);
  return ok;
}

void CLogixDeviceProp::AppendSummaryPart(CString& text, const S& s) { AppendDeviceSummary(text, Model(), s); }

// The common way of all setters. With lockedInUse set, a change made while the object is in use is
// dropped and the caller is not told; this holds for the watchdog, the array block size, the
// request size and the slot table.
template <class T>
void CLogixDeviceProp::Change(T S::*member, T value, bool lockedInUse) {
  if (lockedInUse && IsInUse()) return;
  ChangeMember(member, value);
}

// Changes a single bit and writes the whole word back, so the other options in it stay: 0b101 with
// bit 0b010 turned on becomes 0b111.
void CLogixDeviceProp::ChangeOption(std::uint32_t S::*word, std::uint32_t bit, bool on) {
  const std::uint32_t now = Inspect([&](const S& s) { return s.*word; });
  Change(word, on ? now | bit : now & ~bit);
}

int CLogixDeviceProp::GetLogixPort() {
  return Inspect([](const S& s) { return static_cast<int>(s.logixPort); });
}
void CLogixDeviceProp::SetLogixPort(int port) { Change(&S::logixPort, static_cast<std::uint16_t>(port)); }
int CLogixDeviceProp::GetGatewayPort() {
  return Inspect([](const S& s) { return static_cast<int>(s.gatewayPort); });
}
void CLogixDeviceProp::SetGatewayPort(int port) { Change(&S::gatewayPort, static_cast<std::uint16_t>(port)); }
// Both ports are stored side by side, and the model decides which one counts. A device without a
// model is tested with index -1.
int CLogixDeviceProp::GetPort() { return IsLogixModel(Model()) ? GetLogixPort() : GetGatewayPort(); }

int CLogixDeviceProp::GetInactivityWatchdog() {
  return Inspect([](const S& s) { return static_cast<int>(s.watchdog); });
}
void CLogixDeviceProp::SetInactivityWatchdog(int seconds) {
  Change(&S::watchdog, static_cast<std::uint32_t>(seconds), true);
}
int CLogixDeviceProp::GetArrayBlockSize() {
  return Inspect([](const S& s) { return static_cast<int>(s.arrayBlockSize); });
}
void CLogixDeviceProp::SetArrayBlockSize(int elements) {
  Change(&S::arrayBlockSize, static_cast<std::uint32_t>(elements), true);
}
int CLogixDeviceProp::GetTransportProtocol() {
  return Inspect([](const S& s) { return static_cast<int>(s.transport); });
}
void CLogixDeviceProp::SetTransportProtocol(int transport) {
  Change(&S::transport, static_cast<std::uint32_t>(transport));
}
int CLogixDeviceProp::GetDefaultDataType() {
  return Inspect([](const S& s) { return static_cast<int>(s.defaultType); });
}
void CLogixDeviceProp::SetDefaultDataType(int type) { Change(&S::defaultType, static_cast<std::int32_t>(type)); }

bool CLogixDeviceProp::IsPerformanceStatisticsEnabled() {
  return Inspect([](const S& s) { return s.Option(kPerformanceStatistics); });
}
void CLogixDeviceProp::SetPerformanceStatisticsEnabled(bool enabled) {
  // The old state has to be read before the change. Only the step from off to on clears the
  // counters; switching on what is already on keeps the running counts.
  const bool was = IsPerformanceStatisticsEnabled();
  ChangeOption(&S::options, kPerformanceStatistics, enabled);
  if (enabled && !was) ResetStatistics();
}

int CLogixDeviceProp::GetProtocolType() {
  return Inspect([](const S& s) { return static_cast<int>(s.protocol); });
}
void CLogixDeviceProp::SetProtocolType(int protocol) {
  const int was = GetProtocolType();
  // Setting the same protocol again must leave the upload request as it is.
  if (protocol == was) return;
  Change(&S::protocol, static_cast<std::uint32_t>(protocol));
  // The request follows the protocol being left: a change from symbolic to a physical one sets it,
  // and a change between the two physical ones clears it.
  m_uploadRequested.store(was == kSymbolic);
}

int CLogixDeviceProp::GetImportMethod() {
  return Inspect([](const S& s) { return static_cast<int>(s.importMethod); });
}
void CLogixDeviceProp::SetImportMethod(int method) { Change(&S::importMethod, static_cast<std::uint32_t>(method)); }
CString CLogixDeviceProp::GetImportFileName() {
  return Inspect([](const S& s) { return s.importFile; });
}
void CLogixDeviceProp::SetImportFileName(const CString& name) { Change(&S::importFile, name); }
int CLogixDeviceProp::GetArrayElementCountLimit() {
  return Inspect([](const S& s) { return static_cast<int>(s.elementLimit); });
}
void CLogixDeviceProp::SetArrayElementCountLimit(int limit) {
  Change(&S::elementLimit, static_cast<std::uint32_t>(limit));
}
bool CLogixDeviceProp::IsArrayLimitImposed() {
  return Inspect([](const S& s) { return s.Option(kArrayLimitImposed); });
}
void CLogixDeviceProp::SetArrayLimitImposed(bool imposed) { ChangeOption(&S::options, kArrayLimitImposed, imposed); }
bool CLogixDeviceProp::GetDisplayDescriptions() {
  return Inspect([](const S& s) { return s.Option(kDisplayDescriptions); });
}
void CLogixDeviceProp::SetDisplayDescriptions(bool display) {
  ChangeOption(&S::options, kDisplayDescriptions, display);
}
bool CLogixDeviceProp::GetLimitNameLength() {
  return Inspect([](const S& s) { return s.Option(kLimitNameLength); });
}
void CLogixDeviceProp::SetLimitNameLength(bool limit) { ChangeOption(&S::options, kLimitNameLength, limit); }
int CLogixDeviceProp::GetTagHierarchy() {
  return Inspect([](const S& s) { return static_cast<int>(s.tagHierarchy); });
}
void CLogixDeviceProp::SetTagHierarchy(int hierarchy) {
  Change(&S::tagHierarchy, static_cast<std::uint32_t>(hierarchy));
  // The choice is also stored for the whole driver, where NewSettings picks it up for the next
  // device and FixUpRecord for older records.
  m_services.WriteDword(kRegistryTagHierarchy, static_cast<DWORD>(hierarchy));
}

int CLogixDeviceProp::GetRequestSize() {
  return Inspect([](const S& s) { return static_cast<int>(s.requestSize); });
}
void CLogixDeviceProp::SetRequestSize(int bytes) { Change(&S::requestSize, static_cast<std::uint32_t>(bytes), true); }
bool CLogixDeviceProp::GetBlockWriteFunctionFiles() {
  return Inspect([](const S& s) { return (s.functionFileOptions & kBlockWriteFunctionFiles) != 0; });
}
void CLogixDeviceProp::SetBlockWriteFunctionFiles(bool block) {
  ChangeOption(&S::functionFileOptions, kBlockWriteFunctionFiles, block);
}
pccc::SlcSlotTable CLogixDeviceProp::GetSlotTable() {
  return Inspect([](const S& s) { return s.slots; });
}
void CLogixDeviceProp::SetSlotTable(const pccc::SlcSlotTable& slots) { Change(&S::slots, slots, true); }
pccc::SlotWord CLogixDeviceProp::FindSlotForWord(int word, bool input) {
  // The search runs on a copy of the table, taken out through Inspect.
  return pccc::FindSlotForWord(GetSlotTable(), input, word);
}

int CLogixDeviceProp::GetTimeoutMultiplierCode(std::uint32_t rpiMicroseconds) {
  // The watchdog is in seconds and the packet interval in microseconds; both are handed on without
  // conversion.
  return TimeoutMultiplierCode(static_cast<std::uint32_t>(GetInactivityWatchdog()), rpiMicroseconds);
}
// Names are held to 31 characters with the option on and to 256 otherwise.
int CLogixDeviceProp::GetMaxNameLength() { return GetLimitNameLength() ? kShortNameLength : kNameLength; }

PerformanceStatistics* CLogixDeviceProp::ChannelStatistics() {
  CTableObj* channel = m_device != nullptr ? m_device->GetParent() : nullptr;
  // The record type is checked before the static cast, and the dynamic cast gives null for a
  // missing property or one of another class. Callers must expect null.
  auto* prop = channel != nullptr && channel->GetType() == kRecordChannel
                   ? dynamic_cast<CLogixChannelProp*>(static_cast<CChannel*>(channel)->GetCustomProp())
                   : nullptr;
  return prop != nullptr ? &prop->Statistics() : nullptr;
}

template <class Operation>
void CLogixDeviceProp::ForEachLevel(Operation&& operation) {
  // The device's counters open the gate for all three levels: until they start, nothing is counted
  // for the channel or the driver either.
  if (!m_statistics.Started()) return;
  operation(m_statistics);
  if (PerformanceStatistics* channel = ChannelStatistics()) operation(*channel);
  operation(DriverStatistics());
}

void CLogixDeviceProp::StartStatistics(DWORD tick) {
  if (!IsPerformanceStatisticsEnabled()) return;
  PerformanceStatistics* channel = ChannelStatistics();
  // Channel and driver counters are shared with other devices, so a running set is not started
  // again. The device's own come last, because once they run, ForEachLevel passes counts to the
  // upper levels as well.
  if (channel != nullptr && !channel->Started()) channel->Start(tick);
  if (!DriverStatistics().Started()) DriverStatistics().Start(tick);
  m_statistics.Start(tick);
}

void CLogixDeviceProp::UpdateStatisticsTime() {
  // The tick is taken once, so that all levels are brought up to the same moment.
  const DWORD now = GetTickCount();
  ForEachLevel([now](PerformanceStatistics& s) { s.UpdateTime(now); });
}

void CLogixDeviceProp::AddTurnaroundTime(DWORD milliseconds) {
  // Turnaround times are added for the device alone and do not go up to the channel or the driver.
  if (m_statistics.Started()) m_statistics.AddTurnaround(milliseconds);
}

void CLogixDeviceProp::CountRead(ReadKind kind) {
  ForEachLevel([kind](PerformanceStatistics& s) { s.CountRead(kind); });
}
void CLogixDeviceProp::CountPacketSent() {
  ForEachLevel([](PerformanceStatistics& s) { s.CountPacketSent(); });
}
void CLogixDeviceProp::CountPacketReceived() {
  ForEachLevel([](PerformanceStatistics& s) { s.CountPacketReceived(); });
}
// Clears the device's counters only; those of the channel and the driver go on.
void CLogixDeviceProp::ResetStatistics() { m_statistics.Reset(GetTickCount()); }

std::optional<double> CLogixDeviceProp::ReadStatistic(int id) { return m_statistics.Value(id); }

void CLogixDeviceProp::WriteStatisticReset(bool value) {
  // Writing false does nothing, so only a true value acts as the reset.
  if (value) ResetStatistics();
}

}  // namespace nx::cipnet
