/*
 * Keeps one device's ADS settings in a schema-driven record and ties three runtime objects to
 * them: the compatibility map, the symbol file watcher and the offline symbol model. Successful
 * loads and copies end in AfterLoad, which brings the map and the watcher up for the stored
 * options; the setters do this for their own field. When the symbol file changes, the watcher
 * calls back and the model may be emptied, and ParseSymbolFile fills it again. The model and the
 * watcher have a mutex each, while the map pointer and the runtime marks are atomics.
 */
#include "drivers/twincat_optilogic/adsdrv/settings/device_settings.h"

#include <array>
#include <filesystem>
#include <mutex>
#include <new>
#include <stdexcept>
#include <string>
#include <utility>

#include "common/contract/device.h"
#include "common/xml/xml_file.h"
#include "drivers/kit/settings/xml_elements.h"
#include "drivers/twincat_optilogic/adsdrv/settings/models.h"
#include "drivers/twincat_optilogic/adsdrv/strings.h"
#include "drivers/twincat_optilogic/adsdrv/symbols/tpy_reader.h"
#include "drivers/vallib_3/services.h"
#include "platform/mfc/cstring_view.h"
#include "platform/paths/paths.h"

namespace nx::adsdrv {
namespace {

using nx::kit::Absent;
using nx::kit::Member;
using nx::kit::RecordKind;
using nx::kit::Spelling;
using nx::kit::XmlKind;
namespace elements = nx::kit::xml_elements;

// The type names the XML holds the default type as.
constexpr std::array<Spelling, 14> kTypeNames{{
    {DATATYPE_DEFAULT, {u"Default"}},
    {DATATYPE_STRING, {u"String"}},
    {DATATYPE_BOOLEAN, {u"Boolean"}},
    {DATATYPE_CHAR, {u"Char"}},
    {DATATYPE_BYTE, {u"Byte"}},
    {DATATYPE_SHORT, {u"Short"}},
    {DATATYPE_WORD, {u"Word"}},
    {DATATYPE_LONG, {u"Long"}},
    {DATATYPE_DWORD, {u"DWord"}},
    {DATATYPE_FLOAT, {u"Float"}},
    {DATATYPE_DOUBLE, {u"Double"}},
    {DATATYPE_BCD, {u"BCD"}},
    {DATATYPE_LBCD, {u"LBCD"}},
    {DATATYPE_DATE, {u"Date"}},
}};

// The "Database" and "BeckhoffCompatible" groups are the class's own part of the XML: which
// elements the first holds depends on the import method and the model.
constexpr std::array kFields{
    Member(&AdsSettings::port)
        .InRecord(RecordKind::Word, 0)
        .InXml(XmlKind::Number, u"Communications", u"Port")
        .WhenAbsent(Absent::Default, Absent::Default)
        .Clamped(0, 0xFFFF)
        .Heading(strings::kLineBreak)
        .Format(strings::kSummaryPort),
    Member(&AdsSettings::defaultType)
        .InRecord(RecordKind::Dword, 1)
        .InXml(XmlKind::Choice, u"Options", u"DefaultType")
        .OneOf({kTypeNames, DATATYPE_WORD})
        .WhenAbsent(Absent::Default, Absent::Default)
        .Heading(strings::kLineBreak)
        .Format(strings::kSummaryDefaultType),
    Member(&AdsSettings::importMethod).InRecord(RecordKind::Dword, 2).Clamped(kImportOnline, kImportOffline),
    Member(&AdsSettings::symbolFile).InRecord(RecordKind::Text, 3),
    Member(&AdsSettings::respectOpcProperties).InRecord(RecordKind::Dword, 4, 1),
    Member(&AdsSettings::onlyOpcVariables).InRecord(RecordKind::Dword, 5, 1),
    Member(&AdsSettings::filterString).InRecord(RecordKind::Text, 6, 1),
    Member(&AdsSettings::autoSync).InRecord(RecordKind::Dword, 7, 2),
};

// The numbers given to InRecord place the fields in the binary record; they do not follow the
// member order of AdsSettings, where autoSync is declared before symbolFile but has place 7
// against 3.
constexpr nx::kit::Schema<AdsSettings> kSchema{kFields, CAdsDeviceSettings::kVersion};

// One hook shared by the settings of all devices; null until SetReleaseFlush installs it.
std::atomic<CAdsDeviceSettings::ReleaseFlush> g_releaseFlush{nullptr};

CString Text(UINT id) {
  CString text;
  text.LoadString(id);
  return text;
}

// The format must hold exactly one %s, since a text pointer is the only argument passed. The line
// end comes from the format itself.
void AppendLine(CString& text, UINT format, const WCHAR* value) {
  CString line;
  line.Format(Text(format), value);
  text += line;
}

CString YesNo(bool on) { return Text(on ? strings::kYes : strings::kNo); }

// True only when the parent exists, the element was read and its value is true, so a missing
// element counts as off.
bool ReadFlag(IXmlFile* xml, void* parent, const WCHAR* prefix, const WCHAR* name) {
  bool on = false;
  return parent != nullptr && xml->ReadElement(parent, prefix, name, true, on) != nullptr && on;
}

}  // namespace

// The members are already initialised when Copy runs in the body, so it can make the map and start
// a watcher for the new object.
CAdsDeviceSettings::CAdsDeviceSettings(CTableObj* device, CAdsDeviceSettings* source)
    : SchemaProp(device, kSchema, nx::kit::PropRules{.inUse = nx::kit::InUse::Ignore}, AdsSettings{}) {
  if (source != nullptr) Copy(*source);
}

// The base copies the record first, because AfterLoad reads the stored options to decide on the
// map and the watcher. Another kind of property, or the object itself, stops before the runtime
// marks. The pending release count is left out on purpose: with it at 0, the destructor of a copy
// does not call the flush hook.
void CAdsDeviceSettings::Copy(const CCustomProp& other) {
  SchemaProp::Copy(other);
  const auto* source = dynamic_cast<const CAdsDeviceSettings*>(&other);
  if (source == nullptr || source == this) return;
  m_appliedTimeout.store(source->GetAppliedTimeout());
  m_runtimeErrorReported.store(source->IsRuntimeErrorReported());
  m_modelGeneration.store(source->GetModelGeneration());
  AfterLoad();
}

CAdsDeviceSettings::~CAdsDeviceSettings() {
  // The flush comes first, while the settings it receives are still whole. The hook is loaded
  // once, so the pointer tested is the pointer called.
  if (const ReleaseFlush flush = g_releaseFlush.load(); flush != nullptr && GetPendingReleases() != 0) flush(*this);
  // The watcher goes before the model and the map, since its callback works on this object.
  RestartWatcher(false);
  ClearSymbols();
  delete m_map.load();
}

void CAdsDeviceSettings::SetReleaseFlush(ReleaseFlush flush) { g_releaseFlush.store(flush); }

// Falls back to 0 for a missing owner, an owner that is not a device and an unknown model name, so
// callers never see the -1 of the name lookup. The record type is tested before the static_cast,
// which checks nothing itself.
int CAdsDeviceSettings::ModelIndex() const {
  CTableObj* owner = GetOwner();
  const WCHAR* model =
      owner != nullptr && owner->GetType() == kRecordDevice ? static_cast<CDevice*>(owner)->GetModel() : nullptr;
  // Qualified because the member of the same name hides the free function.
  const int index = model != nullptr ? nx::adsdrv::ModelIndex(model) : -1;
  return index < 0 ? kModelTwinCatPlc : index;
}

bool CAdsDeviceSettings::IsBcBx() const { return ModelIndex() == kModelBcBx; }

AdsSettings CAdsDeviceSettings::NewRecord() const {
  AdsSettings settings;
  if (IsBcBx()) settings.port = kDefaultBcBxPort;
  return settings;
}

// A failed load returns before AfterLoad and leaves the map and the watcher as they were.
bool CAdsDeviceSettings::Load(CXmlFile* xml, void* element, const WCHAR* prefix) {
  if (!SchemaProp::Load(xml, element, prefix)) return false;
  AfterLoad();
  return true;
}

int CAdsDeviceSettings::Load(CFile* file) {
  const int loaded = SchemaProp::Load(file);
  AfterLoad();
  return loaded;
}

// The defaults are set first, so elements that are absent leave a complete record. ImportDevice
// wins over ImportFile on a TwinCAT PLC; a BC/BX controller ignores it and stays Offline. For
// example, a BC/BX document with both elements and AutoSyncSymbolFile true gives importMethod 1
// and autoSync 1, whereas a TwinCAT PLC gives 0 and 0 for the same document.
bool CAdsDeviceSettings::LoadXmlPart(CXmlFile* xml, void* element, const WCHAR* prefix, AdsSettings& settings) {
  const bool bcBx = IsBcBx();
  settings.importMethod = bcBx ? kImportOffline : kImportOnline;
  settings.symbolFile = u"*.tpy";
  settings.autoSync = 0;
  void* database = elements::Child(xml, element, prefix, u"Database");
  void* importFile = elements::Child(xml, database, prefix, u"ImportFile");
  if (database != nullptr && !bcBx && elements::Child(xml, database, prefix, u"ImportDevice") != nullptr) {
    settings.importMethod = kImportOnline;
  } else if (importFile != nullptr) {
    settings.importMethod = kImportOffline;
    elements::ReadText(xml, importFile, prefix, u"FileName", settings.symbolFile);
    settings.autoSync = ReadFlag(xml, importFile, prefix, u"AutoSyncSymbolFile") ? 1 : 0;
  }
  void* compatible = elements::Child(xml, element, prefix, u"BeckhoffCompatible");
  settings.respectOpcProperties = ReadFlag(xml, compatible, prefix, u"Properties") ? 1 : 0;
  settings.onlyOpcVariables = ReadFlag(xml, compatible, prefix, u"Filter") ? 1 : 0;
  settings.filterString.Empty();
  elements::ReadText(xml, compatible, prefix, u"FilterString", settings.filterString);
  return true;
}

// The import method is stored as the choice of child element, not as a value. Online writes
// ImportDevice alone, so the file name and auto-sync are not in the XML and come back as "*.tpy"
// and off.
bool CAdsDeviceSettings::SaveXmlPart(CXmlFile* xml, void* element, const WCHAR* prefix, const AdsSettings& settings) {
  void* database = elements::Open(xml, element, prefix, u"Database");
  if (settings.importMethod == kImportOnline) {
    if (!elements::Mark(xml, database, prefix, u"ImportDevice")) return false;
  } else {
    void* importFile = elements::Open(xml, database, prefix, u"ImportFile");
    if (!elements::WriteText(xml, importFile, prefix, u"FileName", settings.symbolFile) ||
        xml->WriteElement(importFile, prefix, u"AutoSyncSymbolFile", true, settings.autoSync != 0) == nullptr) {
      return false;
    }
  }
  void* compatible = elements::Open(xml, element, prefix, u"BeckhoffCompatible");
  return compatible != nullptr &&
         xml->WriteElement(compatible, prefix, u"Properties", true, settings.respectOpcProperties != 0) != nullptr &&
         xml->WriteElement(compatible, prefix, u"Filter", true, settings.onlyOpcVariables != 0) != nullptr &&
         elements::WriteText(xml, compatible, prefix, u"FilterString", settings.filterString);
}

// Shows just the settings that matter in the current mode: the file name when Offline, auto-sync
// only for a BC/BX controller within that, and the filter only when the import is limited to OPC
// variables.
void CAdsDeviceSettings::AppendSummaryPart(CString& text, const AdsSettings& settings) {
  text += Text(strings::kLineBreak);
  const bool offline = settings.importMethod == kImportOffline;
  AppendLine(text, strings::kSummaryImportType, Text(offline ? strings::kOffline : strings::kOnline));
  if (offline) {
    AppendLine(text, strings::kSummaryFileName, settings.symbolFile);
    if (IsBcBx()) AppendLine(text, strings::kSummaryAutoSync, YesNo(settings.autoSync != 0));
  }
  text += Text(strings::kLineBreak);
  AppendLine(text, strings::kSummaryRespectOpc, YesNo(settings.respectOpcProperties != 0));
  AppendLine(text, strings::kSummaryOnlyOpc, YesNo(settings.onlyOpcVariables != 0));
  text += Text(strings::kLineBreak);
  if (settings.onlyOpcVariables != 0) AppendLine(text, strings::kSummaryFilterString, settings.filterString);
}

// Works on one snapshot of the record, so both decisions rest on the same state.
void CAdsDeviceSettings::AfterLoad() {
  const AdsSettings settings = Stored();
  if (settings.respectOpcProperties != 0 || settings.onlyOpcVariables != 0) ResetCompatibilityMap();
  if (IsBcBx() && settings.autoSync != 0) RestartWatcher(true);
}

void CAdsDeviceSettings::SetPort(WORD port) {
  Modify([&](AdsSettings& s) { s.port = port; });
  SetModified(true);
}

void CAdsDeviceSettings::SetDefaultType(DATATYPE type) {
  ChangeMember(&AdsSettings::defaultType, static_cast<std::int32_t>(type));
}

void CAdsDeviceSettings::SetImportMethod(std::uint32_t method) { ChangeMember(&AdsSettings::importMethod, method); }

void CAdsDeviceSettings::SetSymbolFile(const CString& name) {
  if (GetSymbolFile() == name) return;
  const bool watch = IsBcBx() && GetAutoSync();
  // The old watcher stops before the name changes and the new one starts after it, because
  // RestartWatcher takes the name from the stored record.
  if (watch) RestartWatcher(false);
  ChangeMember(&AdsSettings::symbolFile, name);
  if (watch) RestartWatcher(true);
}

void CAdsDeviceSettings::SetAutoSync(bool on) {
  // Stored before the watcher starts, so a change reported at once already finds auto-sync on in
  // OnSymbolFileChanged.
  ChangeMember(&AdsSettings::autoSync, std::uint32_t{on ? 1u : 0u});
  RestartWatcher(on);
}

void CAdsDeviceSettings::SetRespectOpcProperties(bool on) {
  // Setting the option on again when it is already on does not empty the map.
  if (ChangeMember(&AdsSettings::respectOpcProperties, std::uint32_t{on ? 1u : 0u}) && on) ResetCompatibilityMap();
}

void CAdsDeviceSettings::SetOnlyOpcVariables(bool on) {
  if (ChangeMember(&AdsSettings::onlyOpcVariables, std::uint32_t{on ? 1u : 0u}) && on) ResetCompatibilityMap();
}

void CAdsDeviceSettings::SetFilterString(const CString& filter) { ChangeMember(&AdsSettings::filterString, filter); }

void CAdsDeviceSettings::ResetCompatibilityMap() {
  // An existing map is emptied rather than replaced, because GetCompatibilityMap hands out the raw
  // pointer and another thread may still hold it.
  if (CompatibilityMap* map = m_map.load(); map != nullptr) {
    map->Clear();
    return;
  }
  auto* made = new (std::nothrow) CompatibilityMap;
  if (made == nullptr) {
    FwLogMessage(strings::kCompatibilityMapFailed, static_cast<const WCHAR*>(DeviceName()));
    return;
  }
  // Published only once constructed, so other threads see either null or a complete map.
  m_map.store(made);
}

void CAdsDeviceSettings::RestartWatcher(bool watch) {
  std::unique_ptr<CSymbolFileWatcher> gone;
  {
    std::lock_guard lock(m_watcherMutex);
    // Only the move is done under the lock; destroying the old watcher and building the new one
    // happen outside it, so IsWatching does not wait for either.
    gone = std::move(m_watcher);
  }
  // Ends the old watcher before a new one starts; otherwise it would live on until the function
  // returns.
  gone.reset();
  if (!watch) return;
  const CString file = GetSymbolFile();
  std::unique_ptr<CSymbolFileWatcher> started;
  try {
    // The explicit cast is needed because SymbolFileListener is a private base, and make_unique
    // could not convert the pointer from outside the class.
    started =
        std::make_unique<CSymbolFileWatcher>(static_cast<SymbolFileListener*>(this), std::u16string(ViewOf(file)));
  } catch (const std::bad_alloc&) {
    return;
  } catch (const std::exception&) {
    FwLogMessage(strings::kWatcherFailed, static_cast<const WCHAR*>(file), static_cast<const WCHAR*>(DeviceName()));
    return;
  }
  std::lock_guard lock(m_watcherMutex);
  m_watcher = std::move(started);
}

bool CAdsDeviceSettings::IsWatching() {
  std::lock_guard lock(m_watcherMutex);
  return m_watcher != nullptr;
}

// Does not read the file itself: with auto-sync on it drops the model, and GetModel returns null
// until the file is parsed again. The flag is read once so that the action and the logged message
// agree.
void CAdsDeviceSettings::OnSymbolFileChanged() {
  const bool reflect = GetAutoSync();
  if (reflect) ClearSymbols();
  FwLogMessage(reflect ? strings::kFileChangedReflected : strings::kFileChangedNotReflected,
               static_cast<const WCHAR*>(GetSymbolFile()), static_cast<const WCHAR*>(DeviceName()));
}

CString CAdsDeviceSettings::DeviceName() const {
  CString name;
  if (CTableObj* owner = GetOwner(); owner != nullptr) owner->GetQualifiedName(name);
  return name;
}

// The lock covers just the copy of the pointer. A published model is replaced or dropped but not
// altered, so readers use it without a lock.
std::shared_ptr<const OfflineSymbolModel> CAdsDeviceSettings::GetModel() const {
  std::lock_guard lock(m_modelMutex);
  return m_model;
}

std::size_t CAdsDeviceSettings::GetSymbolCount() const {
  const std::shared_ptr<const OfflineSymbolModel> model = GetModel();
  return model != nullptr ? model->symbols.size() : 0;
}

void CAdsDeviceSettings::ClearSymbols() {
  // Declared before the lock and therefore destroyed after it, so freeing a large model does not
  // happen under the mutex.
  std::shared_ptr<const OfflineSymbolModel> gone;
  std::lock_guard lock(m_modelMutex);
  gone = std::exchange(m_model, nullptr);
}

bool CAdsDeviceSettings::ParseSymbolFile(IXmlFile& xml, CString& error) {
  auto model = std::make_shared<OfflineSymbolModel>();
  // A named local, because the view passed to ReadSymbolFile needs the text to outlive the call.
  const CString filter = GetFilterString();
  const bool read = ReadSymbolFile(xml, ViewOf(filter), *model, error);
  // Published whenever symbols were found, even if reading failed later, while the generation
  // counts successful reads only. A file that breaks after 40 symbols leaves a model of 40, an
  // unchanged generation and a false result; a valid file with none raises the generation and
  // leaves m_model as it was.
  if (!model->symbols.empty()) {
    std::lock_guard lock(m_modelMutex);
    m_model = std::move(model);
  }
  if (read) ++m_modelGeneration;
  return read;
}

bool CAdsDeviceSettings::ReloadSymbolFile(CString& reason) {
  const CString file = GetSymbolFile();
  const std::u16string path(ViewOf(file));
  std::error_code ignored;
  // The error_code overload reports trouble as false instead of throwing. The default name "*.tpy"
  // normally ends here too, as it names no real file. The model is untouched on this return and
  // the next.
  if (!std::filesystem::is_regular_file(nx::paths::ToOs(path), ignored)) {
    reason.Format(Text(strings::kUnableToOpenFile), static_cast<const WCHAR*>(file));
    return false;
  }
  CXmlFile xml;
  CString description;
  if (!xml.Open(file, IXmlFile::modeRead, &description)) {
    reason.Format(Text(strings::kXmlParseError), static_cast<const WCHAR*>(description));
    return false;
  }
  return ParseSymbolFile(xml, reason);
}

DATATYPE DefaultDataTypeOf(CDevice* device) {
  auto* settings = device != nullptr ? dynamic_cast<CAdsDeviceSettings*>(device->GetCustomProp()) : nullptr;
  return settings != nullptr ? settings->GetDefaultType() : DATATYPE_WORD;
}

}  // namespace nx::adsdrv
