/*
 * Keeps an event log and a companion filter log, with an open, a full and a changed flag beside
 * them. AddEvent stamps an entry and appends it to the main log; a successful append raises the
 * changed flag, which the event view's timer tick reads and clears through TestAndClearChanged.
 * Entries are taken only between Open and Close and while the full flag is down.
 */
#include "plugins/tablogger/ui/event_store.h"

#include "platform/win/time.h"
#include "plugins/tablogger/runtime/messages.h"

namespace nx::tablogger {

bool CEventStore::Open(const CString& logPath) {
  std::lock_guard lock(m_lock);
  m_full = false;
  m_log.SetLimit(kLimit);
  if (!m_log.Open(logPath)) return false;
  CString filterPath = logPath;
  // The ending is compared without regard to case: "Events.LOG" gives "Events.flt", while
  // "events.txt" keeps its ending and gives "events.txt.flt".
  if (filterPath.Right(4).CompareNoCase(u".log") == 0) filterPath = filterPath.Left(filterPath.GetLength() - 4);
  filterPath += u".flt";
  m_filter.SetLimit(kLimit);
  m_filter.Open(filterPath);
  PurgeEventFiles();
  SetChanged();
  m_open = true;
  return true;
}

void CEventStore::Close() {
  std::lock_guard lock(m_lock);
  m_open = false;
  m_log.Close();
  m_filter.Close();
}

bool CEventStore::AddEvent(const WCHAR* source, const WCHAR* text, int level) {
  std::lock_guard lock(m_lock);
  if (m_full || !m_open) return false;
  EventEntry entry;
  GetLocalTime(&entry.time);
  entry.level = static_cast<DWORD>(level);
  entry.source =
      source != nullptr && *source != 0 ? CString(source) : CString(PlugInText(kTextConfiguratorTitle).c_str());
  entry.text = text != nullptr ? text : u"";
  if (!m_log.Append(entry)) return false;
  // Raised only once the append has succeeded, so a refused entry causes no refresh.
  m_changed = true;
  return true;
}

DWORD CEventStore::GetEventCount() {
  std::lock_guard lock(m_lock);
  return m_log.Count();
}

bool CEventStore::GetEvent(DWORD index, EventEntry& entry) {
  std::lock_guard lock(m_lock);
  return m_log.GetRecord(index, entry);
}

bool CEventStore::TestAndClearChanged() {
  std::lock_guard lock(m_lock);
  // Read and cleared under one hold of the lock, so a change marked by another thread cannot fall
  // between the two steps and be lost.
  const bool changed = m_changed;
  m_changed = false;
  return changed;
}

void CEventStore::SetChanged() {
  std::lock_guard lock(m_lock);
  m_changed = true;
}

bool CEventStore::ResetEvents() {
  std::lock_guard lock(m_lock);
  m_full = false;
  m_log.Reset();
  m_changed = true;
  return true;
}

bool CEventStore::CopyEvents(const std::vector<DWORD>& indices, CFile& out) {
  return m_log.WriteSelectionAsText(indices, out);
}

void CEventStore::PurgeEventFiles() {
  std::lock_guard lock(m_lock);
  m_log.Reset();
  m_filter.Close();
}

void CEventStore::SetFull(bool full) {
  std::lock_guard lock(m_lock);
  m_full = full;
}

bool CEventStore::IsFull() {
  std::lock_guard lock(m_lock);
  return m_full;
}

}  // namespace nx::tablogger
