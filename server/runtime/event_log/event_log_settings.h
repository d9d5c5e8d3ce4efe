// The "Event Log" settings category: where and how the event log keeps its events and
// which kinds the view shows. The event log registers it when it opens, reads the members
// under its own lock while running and saves the category when it closes.
#pragma once

#include <functional>
#include <utility>

#include "platform/mfc/cstring.h"
#include "platform/win/types.h"
#include "server/runtime/settings/settings_category.h"

namespace nx::eventlog {

class CEventLogSettings final : public nx::settings::CSettingsCategory {
 public:
  static constexpr int kMinMaximumEvents = 100;
  static constexpr int kMaxMaximumEvents = 30000;
  static constexpr int kDefaultMaximumEvents = 1000;
  static constexpr int kMaxCacheSize = 256;
  static constexpr int kDefaultCacheSize = 128;
  // The edition that keeps a short log in memory by default.
  static constexpr int kSmallEdition = 15;
  static constexpr int kSmallEditionMaximumEvents = 200;

  // `editionCode`: what the resource file's edition query answered.
  explicit CEventLogSettings(int editionCode = 0);

  CPropertyPage* CreatePropertyPage() override;

  // The program folder, the program's name and ".log".
  static CString DefaultLogPath();

  // What the page asks of the event log: the number of events shown, and to apply the
  // changed values. The event log binds both.
  void BindLog(std::function<DWORD()> shownEventCount, std::function<void()> apply);
  DWORD ShownEventCount() const { return m_shownEventCount ? m_shownEventCount() : 0; }
  void ApplyToLog() const {
    if (m_apply) m_apply();
  }
  // Whether the user in effect may switch the log file, the maximum and the full mode
  // (rights bit 5); the application binds it, and without it every user may.
  void SetLoggingRight(std::function<bool()> mayChangeLogging) { m_mayChangeLogging = std::move(mayChangeLogging); }
  bool MayChangeLogging() const { return !m_mayChangeLogging || m_mayChangeLogging(); }

  bool createLogFile = true;
  bool logInformation = true;
  bool logWarnings = true;
  bool logErrors = true;
  int maximumEvents = kDefaultMaximumEvents;
  // 0: keep logging, the oldest events drop out; 1: stop logging when full.
  int whenFull = 0;
  int cacheSize = kDefaultCacheSize;
  CString logFilePath;
  // Set by the page when a type switch changed; cleared when the log rebuilds its filter.
  bool filterChanged = false;

 private:
  void LoadKeys() override;
  void SaveKeys() override;
  int m_editionCode;
  std::function<DWORD()> m_shownEventCount;
  std::function<void()> m_apply;
  std::function<bool()> m_mayChangeLogging;
};

}  // namespace nx::eventlog
