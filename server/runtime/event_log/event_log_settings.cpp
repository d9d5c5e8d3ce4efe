/*
 * Loads and saves the event log's settings and replaces unusable values while loading. LoadKeys
 * fills the public members from the stored keys, with defaults that depend on the edition code,
 * and SaveKeys writes them back under the same names. Numbers outside their range fall back to a
 * default, and a log path that can be neither opened nor created gives way to the default path.
 * BindLog supplies the two callbacks through which the settings page reaches the running log.
 */
#include "server/runtime/event_log/event_log_settings.h"

#include <mutex>
#include <string>
#include <utility>

#include "platform/files/file.h"
#include "platform/paths/paths.h"
#include "server/runtime/event_log/event_log_settings_page.h"

namespace nx::eventlog {
namespace {

// LoadKeys and SaveKeys share these key names. Changing one makes the value stored under the old
// name unread, and the default takes its place.
constexpr const WCHAR* kCreateLogFile = u"Create Log File";
constexpr const WCHAR* kLogInformation = u"Log Information";
constexpr const WCHAR* kLogWarnings = u"Log Warnings";
constexpr const WCHAR* kLogErrors = u"Log Errors";
constexpr const WCHAR* kMaximumEvents = u"Maximum Events";
constexpr const WCHAR* kWhenFull = u"When Full";
constexpr const WCHAR* kCacheSize = u"Cache Size";
constexpr const WCHAR* kLogFilePath = u"Log File Path";

// An out-of-range value is replaced, not moved to the nearest bound: a stored maximum of 50000
// becomes 1000, not 30000. Both bounds are themselves allowed.
int InRangeOr(int value, int low, int high, int fallback) { return value >= low && value <= high ? value : fallback; }

// Tests by opening for reading, so a file that is there but cannot be opened counts as missing.
// Denying nothing to others lets the test work beside another program's open handle.
bool Exists(const CString& path) {
  CFile file;
  return file.Open(path, CFile::modeRead | CFile::shareDenyNone) != FALSE;
}

// Whether a log file could be made at the path. The probe file is removed only when this
// check made it and it is still empty, so a file that appeared meanwhile is left alone.
bool CanCreate(const CString& path) {
  CFile probe;
  // modeNoTruncate keeps the content of a file that already exists; modeCreate alone would empty
  // it.
  if (!probe.Open(path, CFile::modeReadWrite | CFile::modeCreate | CFile::modeNoTruncate | CFile::shareDenyNone)) {
    return false;
  }
  const bool empty = probe.GetLength() == 0;
  // The probe's own handle has to be closed before the path can be removed.
  probe.Abort();
  if (empty) {
    try {
      CFile::Remove(path);
    } catch (...) {
    }
  }
  return true;
}

}  // namespace

CEventLogSettings::CEventLogSettings(int editionCode) : CSettingsCategory(u"Event Log"), m_editionCode(editionCode) {}

void CEventLogSettings::BindLog(std::function<DWORD()> shownEventCount, std::function<void()> apply) {
  m_shownEventCount = std::move(shownEventCount);
  m_apply = std::move(apply);
}

CString CEventLogSettings::DefaultLogPath() {
  const std::u16string program = nx::paths::ProgramPath();
  const std::u16string_view name = nx::paths::WithoutExtension(nx::paths::FileName(program));
  const std::u16string path = nx::paths::Join(nx::paths::ProgramFolder(), std::u16string(name) + u".log");
  return CString(path.c_str());
}

void CEventLogSettings::LoadKeys() {
  // The edition only changes defaults: the small one starts without a log file and with a maximum
  // of 200. A stored value wins over both.
  const bool small = m_editionCode == kSmallEdition;
  createLogFile = ReadInt(kCreateLogFile, small ? 0 : 1) != 0;
  logInformation = ReadInt(kLogInformation, 1) != 0;
  logWarnings = ReadInt(kLogWarnings, 1) != 0;
  logErrors = ReadInt(kLogErrors, 1) != 0;
  maximumEvents = InRangeOr(ReadInt(kMaximumEvents, small ? kSmallEditionMaximumEvents : kDefaultMaximumEvents),
                            kMinMaximumEvents, kMaxMaximumEvents, kDefaultMaximumEvents);
  whenFull = InRangeOr(ReadInt(kWhenFull, 0), 0, 1, 0);
  cacheSize = InRangeOr(ReadInt(kCacheSize, kDefaultCacheSize), 0, kMaxCacheSize, kDefaultCacheSize);
  const CString defaultPath = DefaultLogPath();
  logFilePath = ReadString(kLogFilePath, defaultPath);
  // The order matters: CanCreate, which may briefly make a file, runs only for a path that is set
  // and could not be opened. The default path is taken without such a test.
  if (logFilePath.IsEmpty() || (!Exists(logFilePath) && !CanCreate(logFilePath))) logFilePath = defaultPath;
}

// Writes the members as they stand; the ranges are checked when LoadKeys reads them again.
void CEventLogSettings::SaveKeys() {
  WriteInt(kCreateLogFile, createLogFile ? 1 : 0);
  WriteInt(kLogInformation, logInformation ? 1 : 0);
  WriteInt(kLogWarnings, logWarnings ? 1 : 0);
  WriteInt(kLogErrors, logErrors ? 1 : 0);
  WriteInt(kMaximumEvents, maximumEvents);
  WriteInt(kWhenFull, whenFull);
  WriteInt(kCacheSize, cacheSize);
  WriteString(kLogFilePath, logFilePath);
}

}  // namespace nx::eventlog
