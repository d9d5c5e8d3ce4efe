// Follows a symbol file on disk: every interval (1000 ms unless told) its thread looks at the
// file's last-write time and tells the listener when it moved forward. Several saves within
// one interval make one notice. A file that cannot be opened when the watch starts ends the
// watch at once.
//
// The thread waits on the installed tick; destroying the watcher wakes it and joins it within
// its interval. A notice in progress is let finish first: the listener takes only the locks it
// needs, and its owner holds none of them while it stops the watcher.
#pragma once

#include <condition_variable>
#include <memory>
#include <string>

#include "platform/sync/ordered_mutex.h"
#include "platform/sync/owned_thread.h"
#include "platform/win/types.h"

namespace nx::adsdrv {

class SymbolFileListener {
 public:
  // Called on the watcher's thread.
  virtual void OnSymbolFileChanged() = 0;

 protected:
  ~SymbolFileListener() = default;
};

inline constexpr DWORD kWatchIntervalMs = 1000;

class CSymbolFileWatcher {
 public:
  // Starts the watch on `path`; throws std::invalid_argument without a listener and
  // std::runtime_error when the thread cannot start.
  CSymbolFileWatcher(SymbolFileListener* listener, std::u16string path, DWORD intervalMs = kWatchIntervalMs);
  ~CSymbolFileWatcher();
  CSymbolFileWatcher(const CSymbolFileWatcher&) = delete;
  CSymbolFileWatcher& operator=(const CSymbolFileWatcher&) = delete;

  const std::u16string& Path() const { return m_path; }

 private:
  void Watch();
  bool WaitForStop();

  SymbolFileListener* m_listener;
  std::u16string m_path;
  DWORD m_intervalMs;
  nx::sync::OrderedMutex m_mutex{nx::sync::LockLevel::kDriverLeaf};
  std::condition_variable_any m_stopChanged;
  bool m_stop = false;  // under m_mutex
  nx::sync::OwnedThread m_thread;
};

}  // namespace nx::adsdrv
