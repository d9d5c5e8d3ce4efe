// The settings categories the plug-in hosts own, each a section of the server's ini file:
// "OPC DX" and "FastDDE/SuiteLink" are loaded by their hosts; "Data Log" is never loaded and
// keeps its default.
#pragma once

#include <atomic>

#include "platform/win/types.h"

namespace nx::plugins {

// "OPC DX": "Enabled" (default 0).
class CDxSettings {
 public:
  void Load();
  void Save() const;
  bool IsEnabled() const { return m_enabled.load(); }
  void SetEnabled(bool enabled) { m_enabled.store(enabled); }

 private:
  std::atomic<bool> m_enabled{false};
};

// "FastDDE/SuiteLink": "Enabled" (default 1) and "Client Update (ms)" (20 to 32000, else
// 100).
class CIoServerSettings {
 public:
  static constexpr DWORD kDefaultClientUpdateMs = 100;
  static constexpr DWORD kMinClientUpdateMs = 20;
  static constexpr DWORD kMaxClientUpdateMs = 32000;

  void Load();
  void Save() const;
  bool IsEnabled() const { return m_enabled; }
  DWORD GetClientUpdateMs() const { return m_clientUpdateMs; }
  void SetEnabled(bool enabled) { m_enabled = enabled; }
  // False, changing nothing, outside the range.
  bool SetClientUpdateMs(DWORD milliseconds);

 private:
  bool m_enabled = true;
  DWORD m_clientUpdateMs = kDefaultClientUpdateMs;
};

// "Data Log": "Enabled", 1 from construction on.
class CTabloggerSettings {
 public:
  bool IsEnabled() const { return m_enabled.load(); }
  void SetEnabled(bool enabled) { m_enabled.store(enabled); }

 private:
  std::atomic<bool> m_enabled{true};
};

}  // namespace nx::plugins
