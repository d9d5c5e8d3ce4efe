// The editor's end of the hand-over with the driver (tools/txnedit/model/editor_exchange.h):
// the device swap file the driver named on the command line, the events of the server
// instance, and a waiting thread that notes the driver's SHUTDOWN (the driver unloading); the
// window stays open then, and a later hand-over finds no driver.
#pragma once

#include <atomic>
#include <memory>
#include <string>

#include "platform/files/file.h"
#include "platform/sync/named_objects.h"
#include "platform/sync/owned_thread.h"
#include "platform/sync/sync_objects.h"

namespace nx::txnedit {

inline constexpr DWORD kClearanceWaitMs = 5000;

enum class Clearance { kClear, kRefused, kNoAnswer };

class CTxnEditorLink {
 public:
  CTxnEditorLink(std::u16string deviceSwapPath, nx::sync::NamedObjectScope scope);
  // Stops the waiting thread and joins it.
  ~CTxnEditorLink();
  CTxnEditorLink(const CTxnEditorLink&) = delete;
  CTxnEditorLink& operator=(const CTxnEditorLink&) = delete;

  // Opens the existing device swap file (this user's only) for reading and writing; false
  // when it is open already or cannot be opened (an editor started by hand).
  bool OpenSwapFile();
  CFile* SwapFile() { return m_swapOpen ? &m_swapFile : nullptr; }

  // Asks whether a profile may be handed over: ARE_CLEAR_TO_UPDATE, then up to 5000 ms for
  // CLEAR_TO_UPDATE or NOT_CLEAR_TO_UPDATE.
  Clearance AskClearToUpdate();
  void SignalUpdateReady();
  void SignalClosed();
  bool DriverEnded() const { return m_driverEnded; }
  const nx::sync::NamedObjectScope& Scope() const { return m_scope; }

 private:
  std::unique_ptr<nx::sync::NamedEvent> Open(const char16_t* name) const;

  const std::u16string m_swapPath;
  const nx::sync::NamedObjectScope m_scope;
  std::unique_ptr<nx::sync::NamedEvent> m_areClear;
  std::unique_ptr<nx::sync::NamedEvent> m_clear;
  std::unique_ptr<nx::sync::NamedEvent> m_notClear;
  std::unique_ptr<nx::sync::NamedEvent> m_updateReady;
  std::unique_ptr<nx::sync::NamedEvent> m_closed;
  std::unique_ptr<nx::sync::NamedEvent> m_shutdown;
  CEvent m_stop;  // ends the waiting thread with the link
  std::atomic<bool> m_driverEnded = false;
  CFile m_swapFile;
  bool m_swapOpen = false;
  nx::sync::OwnedThread m_waiter;
};

}  // namespace nx::txnedit
