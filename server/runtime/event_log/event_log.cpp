#include "server/runtime/event_log/event_log.h"

#include <utility>

#include "platform/files/file.h"
#include "platform/text/compare.h"
#include "server/model/driver_host/server_strings.h"
#include "server/runtime/event_log/event_log_texts.h"
#include "server/runtime/settings/settings_category_list.h"

namespace nx::eventlog {
namespace {

using LogLock = std::unique_lock<EventLogMutex>;

LogLock TakeLock(EventLogMutex& lock) {
  LogLock held(lock, std::defer_lock);
  (void)held.try_lock_for(CEventLogFile::kLockWait);
  return held;
}

CString ServerName() { return nx::model::host::ServerText(kTextServerName); }

}  // namespace

CString FilterPathOf(const CString& logPath) {
  CString path = logPath;
  // A log path without ".log" would give the log's own path: the filter file goes beside it.
  if (path.Replace(u".log", u".flt") == 0) path += u".flt";
  return path;
}

CEventLog::CEventLog(nx::settings::CSettingsCategoryList& categories, int editionCode)
    : m_settings(editionCode), m_categories(categories) {
  m_settings.BindLog([this] { return GetRecordCount(); }, [this] { ApplySettings(); });
}

CEventLog::~CEventLog() { Close(); }

void CEventLog::SetUserNameSource(UserNameSource source) {
  auto lock = TakeLock(m_lock);
  if (lock) m_userName = std::move(source);
}

bool CEventLog::Open() {
  m_categories.Register(&m_settings);
  auto lock = TakeLock(m_lock);
  if (!lock) return false;
  m_full = false;
  m_logToFile = m_settings.createLogFile;
  m_main.SetMaxEvents(static_cast<DWORD>(m_settings.maximumEvents), false);
  m_logPath = m_settings.logFilePath;
  m_filterPath = FilterPathOf(m_logPath);
  m_main.SetMedium(m_logPath, !m_logToFile, 0);
  m_main.SetTextCopy(CEventLogTextCopy::PathFor(m_logPath));
  if (!m_main.Open()) return false;
  if (m_settings.whenFull == 1 && m_main.RawCount() >= static_cast<DWORD>(m_settings.maximumEvents)) m_full = true;
  RebuildFiltered();
  MarkChanged();
  m_open = true;
  if (!m_main.SetAsidePath().IsEmpty()) {
    CString text;
    text.Format(nx::model::host::ServerText(kMsgLogFileSetAside), m_logPath, m_main.SetAsidePath());
    AddEvent(kEventError, u"", text, nullptr);
  }
  return true;
}

void CEventLog::Close() {
  auto lock = TakeLock(m_lock);
  if (!lock || !m_open) return;
  const bool filtered = IsFilterActive();
  m_main.Close();
  if (filtered) m_filtered.Close();
  const CString newPath = m_settings.logFilePath;
  if (m_settings.createLogFile &&
      nx::text::CompareNoCase(static_cast<const WCHAR*>(newPath), static_cast<const WCHAR*>(m_logPath)) != 0) {
    if (MoveFile(m_logPath, newPath)) {
      MoveFile(CEventLogTextCopy::PathFor(m_logPath), CEventLogTextCopy::PathFor(newPath));
      if (filtered) MoveFile(m_filterPath, FilterPathOf(newPath));
    } else {
      m_settings.logFilePath = m_logPath;
    }
  }
  m_settings.Save();
  m_open = false;
}

bool CEventLog::MoveFile(const CString& from, const CString& to) {
  try {
    CFile::Rename(from, to);
  } catch (...) {
    return false;
  }
  return true;
}

bool CEventLog::IsFilterActive() const {
  return !m_settings.logInformation || !m_settings.logWarnings || !m_settings.logErrors;
}

bool CEventLog::IsExcluded(DWORD type) const {
  switch (type) {
    case kEventInformation:
      return !m_settings.logInformation;
    case kEventWarning:
      return !m_settings.logWarnings;
    case kEventError:
      return !m_settings.logErrors;
    default:
      return false;
  }
}

bool CEventLog::AddEvent(DWORD type, const WCHAR* user, const WCHAR* message, const WCHAR* source) {
  auto lock = TakeLock(m_lock);
  if (!lock || !m_open || m_full) return false;
  CEventRecord record;
  record.user = user;
  const DWORD count = m_main.RawCount();
  const auto maximum = static_cast<DWORD>(m_settings.maximumEvents);
  if (count >= maximum && m_settings.whenFull == 1) {
    if (count > maximum) return false;
    m_full = true;
    record.type = kEventError;
    record.message = nx::model::host::ServerText(kMsgLogFull);
    record.source = ServerName();
  } else {
    record.type = type;
    record.message = message;
    record.source = source != nullptr ? CString(source) : ServerName();
  }
  AppendLocked(record);
  return true;
}

void CEventLog::AppendLocked(CEventRecord& record) {
  record.time.SetNow();
  m_main.Append(record);
  if (IsFilterActive() && (m_full || !IsExcluded(record.type))) m_filtered.Append(record);
  MarkChanged();
}

void CEventLog::AddEvent(int eventType, const WCHAR* text, const WCHAR* source) {
  UserNameSource userName;
  {
    auto lock = TakeLock(m_lock);
    if (!lock) return;
    userName = m_userName;
  }
  const CString user = userName ? userName() : CString();
  AddEvent(static_cast<DWORD>(eventType), user, text, source);
}

void CEventLog::Clear() {
  auto lock = TakeLock(m_lock);
  if (!lock) return;
  m_full = false;
  m_main.Clear();
  if (IsFilterActive()) m_filtered.Clear();
  MarkChanged();
}

DWORD CEventLog::GetRecordCount() {
  auto lock = TakeLock(m_lock);
  return lock ? ShownStore().VisibleCount() : 0;
}

bool CEventLog::GetRecord(DWORD index, CEventRecord& record, bool bypassCache) {
  auto lock = TakeLock(m_lock);
  return lock && ShownStore().GetRecord(index, record, bypassCache, true);
}

bool CEventLog::RebuildFiltered() {
  const bool active = IsFilterActive();
  m_main.SetCacheSize(active ? 0 : m_settings.cacheSize);
  m_filtered.SetMedium(m_filterPath, false, m_settings.cacheSize);
  m_filtered.Close();
  // Only an event log is deleted here: another file at that path is the filtered store's
  // to set aside when it opens.
  if (IsEventLogFile(m_filterPath)) {
    try {
      CFile::Remove(m_filterPath);
    } catch (...) {
    }
  }
  if (!active) return true;
  if (!m_filtered.Open()) return false;
  m_filtered.SetMaxEvents(static_cast<DWORD>(m_settings.maximumEvents), true);
  CEventRecord record;
  const DWORD visible = m_main.VisibleCount();
  for (DWORD index = 0; index < visible; ++index) {
    if (m_main.GetRecord(index, record, true, true) && !IsExcluded(record.type)) m_filtered.Append(record);
  }
  return true;
}

void CEventLog::ApplySettings() {
  auto lock = TakeLock(m_lock);
  if (!lock) return;
  auto storeLock = m_main.Hold();
  if (!storeLock) return;
  const auto maximum = static_cast<DWORD>(m_settings.maximumEvents);
  m_main.SetMaxEvents(maximum, true);
  m_main.SetCacheSize(m_settings.cacheSize);
  if (IsFilterActive()) m_filtered.SetMaxEvents(maximum, true);
  m_full = m_settings.whenFull == 1 && m_main.RawCount() >= maximum;
  if (m_settings.createLogFile != m_logToFile) {
    m_logToFile = m_settings.createLogFile;
    m_main.SetMedium(m_logPath, !m_logToFile, m_settings.cacheSize);
    m_main.SwitchMedium(!m_logToFile);
  }
  if (m_settings.filterChanged) {
    m_settings.filterChanged = false;
    RebuildFiltered();
  }
  MarkChanged();
}

bool CEventLog::CopySelectionAsText(const std::vector<DWORD>& indices, CFile& out) {
  CEventLogFile* store = nullptr;
  {
    auto lock = TakeLock(m_lock);
    if (!lock) return false;
    store = &ShownStore();
  }
  return store->WriteSelectionAsText(indices, out);
}

bool CEventLog::ExportText(const WCHAR* path) { return m_main.ExportText(path); }

}  // namespace nx::eventlog
