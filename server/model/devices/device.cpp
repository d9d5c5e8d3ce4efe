// CDevice: the record, its defaults, its copies and its settings with what each setter does
// beyond storing.
#include "common/contract/device.h"

#include "common/contract/channel.h"
#include "common/contract/custom_prop.h"
#include "common/contract/driver_info.h"
#include "common/contract/tag_group.h"
#include "server/model/driver_host/driver.h"
#include "server/model/driver_host/server_messages.h"
#include "server/model/records/record_lock.h"
#include "server/model/records/record_tags.h"
#include "server/model/records/record_texts.h"
#include "server/model/tags/internal_tag.h"
#include "server/model/tags/tag_group_table.h"
#include "server/model/tags/tag_table.h"

using nx::model::RecordLock;
namespace model = nx::model;

// Builds a new device with its driver's defaults. A device cannot be created without a driver:
// null throws -1, as does a driver that promises device properties but makes none.
CDevice::CDevice(CDriver* driver) : CTableObj(kRecordDevice, true, kDeviceRecordVersion), m_driver(driver) {
  if (driver == nullptr) throw -1;
  m_autoTagAction = driver->GetDriverInfo().DefaultAutoDBAction;
  // Done before MakeTables: a throwing constructor never reaches the destructor, so tables made
  // earlier would not be freed by a throw here.
  if (HasDriverFlag(kDriverFlagDeviceProperties)) {
    m_customProp = driver->CreateCustomProp(this, nullptr);
    if (m_customProp == nullptr) throw -1;
  }
  MakeTables();
  // The system group must exist and be in m_internalGroups before CreateInternalTags, which adds
  // its tags to this group.
  m_internalTagGroup = new CTagGroup(true, true);
  m_internalTagGroup->SetName(model::InternalName(model::kGroupSystem));
  m_internalGroups->Add(m_internalTagGroup);
  CreateInternalTags(driver);
}

// Copies settings, tags and groups. Client tags and the error and demotion state are not taken
// from the source. Unlike the other constructor it accepts a null driver; the copy then has no
// custom properties and an empty system group.
CDevice::CDevice(CDevice& source, CDriver* driver) : CTableObj(source), m_driver(driver) {
  {
    RecordLock lock(source);
    m_model = source.m_model;
    m_numericId = source.m_numericId;
    m_idFormat = source.m_idFormat;
    m_idText = source.m_idText;
    m_encapsulationIP = source.m_encapsulationIP;
    m_encapsulationPort = source.m_encapsulationPort;
    m_encapsulationProtocol = source.m_encapsulationProtocol;
    m_attempts = source.m_attempts;
    m_requestTimeout = source.m_requestTimeout;
    m_connectTimeout = source.m_connectTimeout;
    m_interRequestDelay = source.m_interRequestDelay;
    m_autoTagStartup = source.m_autoTagStartup;
    m_autoTagAction = source.m_autoTagAction;
    m_autoTagGroupName = source.m_autoTagGroupName;
    m_autoTagAllowSubgroups = source.m_autoTagAllowSubgroups;
    m_demotionEnabled = source.m_demotionEnabled;
    m_discardWrites = source.m_discardWrites;
    m_demoteAfter = source.m_demoteAfter;
    m_demoteForMs = source.m_demoteForMs;
  }
  if (driver != nullptr && HasDriverFlag(kDriverFlagDeviceProperties)) {
    // The driver makes the copy's properties from the source's, so each device has its own object
    // to delete.
    m_customProp = driver->CreateCustomProp(this, source.m_customProp);
  }
  MakeTables();
  *m_tags = *source.m_tags;
  *m_tagGroups = *source.m_tagGroups;
  *m_internalGroups = *source.m_internalGroups;
  // These pointers are shortcuts into m_internalGroups. They are looked up again by name because
  // the source's pointers lead to the source's groups. A group that is missing leaves its pointer
  // null.
  m_internalTagGroup = static_cast<CTagGroup*>(m_internalGroups->Find(model::InternalName(model::kGroupSystem)));
  m_hintGroup = static_cast<CTagGroup*>(m_internalGroups->Find(model::InternalName(model::kGroupHints)));
  m_modelTagGroup = static_cast<CTagGroup*>(m_internalGroups->Find(model::InternalName(model::kGroupModelTags)));

  // The copy's internal tags are its own and show its fresh run-time state.
  if (m_internalTagGroup != nullptr) {
    // The copied tags carry the source's values. They are dropped and built again from this
    // device's members, which is why the settings above must be copied first.
    m_internalTagGroup->GetTagTable()->DeleteAll();
    if (driver != nullptr) CreateInternalTags(driver);
  }
}

// m_internalTagGroup, m_hintGroup and m_modelTagGroup are not deleted here: they point into
// m_internalGroups, which owns them. The driver is not the device's to delete.
CDevice::~CDevice() {
  delete m_customProp;
  delete m_internalGroups;
  delete m_tagGroups;
  delete m_clientTags;
  delete m_tags;
}

// Shared by both constructors, which call it before they fill or copy any table. Each table gets
// this device as its owner.
void CDevice::MakeTables() {
  m_tags = new CTagTable(true);
  m_tags->SetOwner(this);
  // Runtime tags come and go with clients: they never make the project modified.
  m_clientTags = new CTagTable(false);
  m_clientTags->SetOwner(this);
  m_tagGroups = new CTagGroupTable(false);
  m_tagGroups->SetOwner(this);
  m_internalGroups = new CTagGroupTable(true);
  m_internalGroups->SetOwner(this);
}

// True if at least one bit of `flag` is set, so a mask of two flags means either of them. Without
// a driver the answer is false for every flag.
bool CDevice::HasDriverFlag(DWORD flag) const { return m_driver != nullptr && (m_driver->GetFlags() & flag) != 0; }

// Null while the device is in no table, or when its parent is some other kind of record. The type
// check has to come before the cast. Callers must handle null.
CChannel* CDevice::GetChannel() {
  CTableObj* parent = GetParent();
  return parent != nullptr && parent->GetType() == kRecordChannel ? static_cast<CChannel*>(parent) : nullptr;
}

// Looks the current model name up in the driver. The lock keeps m_model from changing during the
// search. The result may be null, and the write checks then refuse a new value.
CModelInfo* CDevice::FindModelRecord() {
  if (m_driver == nullptr) return nullptr;
  RecordLock lock(*this);
  return m_driver->FindModel(m_model);
}

// Shows a new value in the system tag with this name id. The setters call it under the record
// lock, next to the change of the member, so that tag and member stay in step.
void CDevice::UpdateTag(UINT nameId, const VARIANT& value) {
  model::UpdateInternalTag(m_internalTagGroup, nameId, value);
}

// ---- model and ID ----

const WCHAR* CDevice::GetModel() {
  // The pointer leads into m_model's own text: use it before the model is changed again.
  RecordLock lock(*this);
  return m_model;
}

// Changes the model, and for a device that is already in a table checks its tags again, because
// the new model may not accept the same addresses.
void CDevice::SetModel(const WCHAR* model) {
  const CString text(model);
  RecordLock lock(*this);
  // Case does not count: setting "ABC" over "abc" changes nothing and does not mark the project
  // modified.
  if (text.CompareNoCase(m_model) == 0) return;
  // Referenced tags were checked against the model: it may not change under them.
  if (GetRefCount() != 0) throw -1;
  // Stored before the validation below, so that the tags are checked against the new model.
  m_model = text;
  SetModified(true);
  if (IsInTable()) {
    InitializeHints();
    m_tags->ValidateTags();
    m_tagGroups->ValidateTags();
  }
}

// Sets the numeric ID and leaves the text ID alone. The ID tag is a string, so 12 is shown as
// "12".
void CDevice::SetId(int id) {
  RecordLock lock(*this);
  if (id == m_numericId) return;
  CString text;
  text.Format(u"%d", id);
  UpdateTag(model::kTagDeviceId, model::TextValue(text));
  m_numericId = id;
  SetModified(true);
}

// Sets the text ID and leaves the numeric one alone. Both forms share one ID tag, which shows
// whichever was set last.
void CDevice::SetId(const WCHAR* id) {
  const CString text(id);
  RecordLock lock(*this);
  if (text == m_idText) return;
  UpdateTag(model::kTagDeviceId, model::TextValue(text));
  m_idText = text;
  SetModified(true);
}

const WCHAR* CDevice::GetStringId() {
  RecordLock lock(*this);
  return m_idText;
}

int CDevice::GetIntId() {
  RecordLock lock(*this);
  return m_numericId;
}

// No internal tag shows the format, so there is none to update.
void CDevice::SetIdFormat(int format) {
  if (format == m_idFormat) return;
  m_idFormat = format;
  SetModified(true);
}

// ---- encapsulation ----

void CDevice::SetEncapsulationIP(const WCHAR* address) {
  const CString text(address);
  RecordLock lock(*this);
  if (text == m_encapsulationIP) return;
  UpdateTag(model::kTagEncapsulationIP, model::TextValue(text));
  m_encapsulationIP = text;
  SetModified(true);
}

const WCHAR* CDevice::GetEncapsulationIP() {
  RecordLock lock(*this);
  return m_encapsulationIP;
}

void CDevice::SetEncapsulationPort(int port) {
  RecordLock lock(*this);
  if (port == m_encapsulationPort) return;
  UpdateTag(model::kTagEncapsulationPort, model::LongValue(port));
  m_encapsulationPort = port;
  SetModified(true);
}

int CDevice::GetEncapsulationPort() {
  RecordLock lock(*this);
  return m_encapsulationPort;
}

void CDevice::SetEncapsulationProtocol(ETHERNET_PROTOCOL protocol) {
  RecordLock lock(*this);
  if (protocol == m_encapsulationProtocol) return;
  // The tag shows the protocol as text while the member keeps the enum value.
  UpdateTag(model::kTagEncapsulationProtocol, model::ProtocolValue(protocol));
  m_encapsulationProtocol = protocol;
  SetModified(true);
}

ETHERNET_PROTOCOL CDevice::GetEncapsulationProtocol() {
  RecordLock lock(*this);
  return m_encapsulationProtocol;
}

// ---- timing ----

void CDevice::SetAttempts(int attempts) {
  RecordLock lock(*this);
  if (attempts == m_attempts) return;
  UpdateTag(model::kTagAttempts, model::LongValue(attempts));
  m_attempts = attempts;
  SetModified(true);
}

int CDevice::GetAttempts() {
  RecordLock lock(*this);
  return m_attempts;
}

void CDevice::SetRequestTimeout(int ms) {
  RecordLock lock(*this);
  if (ms == m_requestTimeout) return;
  UpdateTag(model::kTagRequestTimeout, model::LongValue(ms));
  m_requestTimeout = ms;
  SetModified(true);
}

int CDevice::GetRequestTimeout() {
  RecordLock lock(*this);
  return m_requestTimeout;
}

// In seconds, unlike the other timing settings here, which are in milliseconds.
void CDevice::SetConnectTimeout(int seconds) {
  RecordLock lock(*this);
  if (seconds == m_connectTimeout) return;
  UpdateTag(model::kTagConnectTimeout, model::LongValue(seconds));
  m_connectTimeout = seconds;
  SetModified(true);
}

int CDevice::GetConnectTimeout() {
  RecordLock lock(*this);
  return m_connectTimeout;
}

void CDevice::SetInterRequestDelayMS(int ms) {
  RecordLock lock(*this);
  if (ms == m_interRequestDelay) return;
  UpdateTag(model::kTagInterRequestDelay, model::LongValue(ms));
  m_interRequestDelay = ms;
  SetModified(true);
}

int CDevice::GetInterRequestDelayMS() {
  RecordLock lock(*this);
  return m_interRequestDelay;
}

// ---- auto-demotion settings ----

void CDevice::SetAutoDemotionEnabled(bool enabled) {
  {
    RecordLock lock(*this);
    if (enabled == m_demotionEnabled) return;
    UpdateTag(model::kTagAutoDemotionEnabled, model::BoolValue(enabled));
    m_demotionEnabled = enabled;
    SetModified(true);
  }
  // Comes after this method's own lock is released, since ending a period logs an event. An
  // unchanged value has returned before this point.
  if (!enabled) StopDemotionIfDemoted();
}

bool CDevice::GetAutoDemotionEnabled() {
  RecordLock lock(*this);
  return m_demotionEnabled;
}

// SetErrorState compares its failure count with this: with 3, the third counted failure starts a
// demotion period.
void CDevice::SetAutoDemotionCount(int failures) {
  RecordLock lock(*this);
  if (failures == m_demoteAfter) return;
  UpdateTag(model::kTagDemoteAfter, model::LongValue(failures));
  m_demoteAfter = failures;
  SetModified(true);
}

int CDevice::GetAutoDemotionCount() {
  RecordLock lock(*this);
  return m_demoteAfter;
}

// Takes effect on a running period too, because IsDemoted reads the interval each time it is
// asked. If 4000 ms have passed of 10000 and the interval drops to 3000, the next call to
// IsDemoted ends the period.
void CDevice::SetAutoDemotionIntervalMS(int ms) {
  RecordLock lock(*this);
  if (ms == m_demoteForMs) return;
  UpdateTag(model::kTagDemoteFor, model::LongValue(ms));
  m_demoteForMs = ms;
  SetModified(true);
}

int CDevice::GetAutoDemotionIntervalMS() {
  RecordLock lock(*this);
  return m_demoteForMs;
}

void CDevice::SetAutoDemotionDiscardWrites(bool discard) {
  RecordLock lock(*this);
  if (discard == m_discardWrites) return;
  UpdateTag(model::kTagDiscardWrites, model::BoolValue(discard));
  m_discardWrites = discard;
  SetModified(true);
}

bool CDevice::GetAutoDemotionDiscardWrites() {
  RecordLock lock(*this);
  return m_discardWrites;
}

// ---- custom properties ----

CCustomProp* CDevice::GetCustomProp() {
  RecordLock lock(*this);
  return m_customProp;
}

void CDevice::SetCustomProp(CCustomProp* prop) {
  RecordLock lock(*this);
  m_customProp = prop;
}

// ---- switches ----

int CDevice::GetDriverNum() { return m_driverNum; }

bool CDevice::IsEnabled() {
  RecordLock lock(*this);
  return m_enabled;
}

// Changing and announcing are two steps so that WriteEnabledTag can use the same ones with its own
// event and a message to the main window in between.
void CDevice::SetEnabled(bool enabled) {
  if (ChangeEnabled(enabled)) AnnounceEnabledChange(enabled, model::kEvtDeviceEnabled);
}

// Returns true just when the state really changed. Callers announce on true, so setting the same
// state again logs nothing and does not notify the driver.
bool CDevice::ChangeEnabled(bool enabled) {
  RecordLock lock(*this);
  if (enabled == m_enabled) return false;
  UpdateTag(model::kTagEnabled, model::BoolValue(enabled));
  m_enabled = enabled;
  SetModified(true);
  return true;
}

// Called after ChangeEnabled has released the lock, so the log and the driver are not called while
// this change holds the record.
void CDevice::AnnounceEnabledChange(bool enabled, UINT eventId) {
  CString name;
  GetQualifiedName(name);
  LogEventById(eventId, static_cast<const WCHAR*>(model::SwitchText(enabled)), static_cast<const WCHAR*>(name));
  if (m_driver != nullptr) m_driver->OnDeviceEnableStateChanged(GetChannel(), this, enabled);
  // SetErrorState returns early for a disabled device, so a good report would no longer end its
  // period. It is ended here.
  if (!enabled) StopDemotionIfDemoted();
}

bool CDevice::IsSimulated() {
  RecordLock lock(*this);
  return m_simulated;
}

// The log entry follows after the lock's block and is written for real changes alone.
void CDevice::SetSimulated(bool simulated) {
  {
    RecordLock lock(*this);
    if (simulated == m_simulated) return;
    UpdateTag(model::kTagSimulated, model::BoolValue(simulated));
    m_simulated = simulated;
    SetModified(true);
  }
  CString name;
  GetQualifiedName(name);
  LogEventById(model::kEvtDeviceSimulation, static_cast<const WCHAR*>(model::SwitchText(simulated)),
               static_cast<const WCHAR*>(name));
}

// ---- automatic tag generation ----

void CDevice::SetAutoTagCreateOnStart(_tagAUTODBSTARTUP startup) {
  if (startup == m_autoTagStartup) return;
  m_autoTagStartup = startup;
  SetModified(true);
}

void CDevice::SetAutoTagCreateAction(_tagAUTODBACTION action) {
  if (action == m_autoTagAction) return;
  m_autoTagAction = action;
  SetModified(true);
}

void CDevice::SetAutoTagCreateAllowSubgroups(int allow) {
  if (allow == m_autoTagAllowSubgroups) return;
  m_autoTagAllowSubgroups = allow;
  SetModified(true);
}

void CDevice::SetAutoTagCreateGroupName(const WCHAR* name) {
  const CString text(name);
  if (text == m_autoTagGroupName) return;
  m_autoTagGroupName = text;
  SetModified(true);
}

// A run-time state, not a setting: it does not mark the project modified. WriteGenerateTagsTag
// reads the flag to avoid a second request while one is pending.
void CDevice::SetAutoTagCreatePending(bool pending) {
  m_autoTagPending = pending;
  UpdateTag(model::kTagGenerateTags, model::BoolValue(pending));
}
