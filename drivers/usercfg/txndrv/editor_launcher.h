// The driver's side of the editor hand-over: one launcher per driver process runs the
// transaction editor on a device's profile and takes the profile the editor hands back.
//
// A run writes the device swap file (the header and the profile, from the file's start),
// writes the global swap file, starts the watcher thread, starts the editor from an argument
// vector (the swap path and the server instance) and waits, its messages pumped, for the
// editor's GUI_CLOSED or its end (a crashed editor ends the run at once). A line the editor
// prints on its output is the address of its page, which the server's page opens in a new
// tab. The watcher answers the editor's ARE_CLEAR_TO_UPDATE by the device's reference count,
// and on DB_UPDATE_READY reads the device swap file into the profile (only once a scratch
// read found it whole, so a bad file leaves the profile as it was) and the global swap file
// into the global data; GOT_DB_UPDATE is set in either case, so the editor never hangs.
//
// The swap files and the events live as long as the launcher and are its user's and server
// instance's only (tools/txnedit/model/editor_exchange.h). The watcher ends on its stop event;
// a watcher that has not ended after kWatcherStopMs is let go, logged.
#pragma once

#include <atomic>
#include <memory>
#include <string>

#include "platform/sync/named_objects.h"
#include "platform/sync/owned_thread.h"
#include "tools/txnedit/model/device_profile.h"

namespace nx::ui {
class ChildProcess;
}

namespace nx::txndrv {

inline constexpr DWORD kWatcherStopMs = 2500;

struct EditorPlaces {
  std::u16string program;  // the editor program
  nx::sync::NamedObjectScope scope;
};

// The driver's: "utilities/txnedit" below the folder above the driver module's folder, and
// this server instance's scope.
EditorPlaces DriverEditorPlaces();

class CTxnEditorLauncher {
 public:
  // Makes the events and the swap files; a device swap file that cannot be made is logged
  // (2506) and every later run ends at once (2545).
  explicit CTxnEditorLauncher(EditorPlaces places);
  // Ends a run in progress, deletes the swap files and unlinks the events.
  ~CTxnEditorLauncher();
  CTxnEditorLauncher(const CTxnEditorLauncher&) = delete;
  CTxnEditorLauncher& operator=(const CTxnEditorLauncher&) = delete;

  // The whole editor run on the profile (the device's own, of its settings object): blocks
  // the calling user-interface thread, pumping its messages, until the editor closes or
  // ends. True when the editor handed a new profile over and it was read. A call while a run
  // is in progress starts no second editor and waits for that run's end.
  bool RunEditor(const std::shared_ptr<txn::CTxnDeviceProfile>& profile);
  // When a run is in progress: tells the editor's link to stop waiting (SHUTDOWN) and lets
  // the editor go.
  void EndEditorRun();

 private:
  struct Exchange;

  bool StartEditor();
  void WaitForEditor();
  void StopWatcher();

  std::shared_ptr<Exchange> m_exchange;  // shared with the watcher thread
  const std::u16string m_program;
  nx::sync::OwnedThread m_watcher;
  std::unique_ptr<nx::ui::ChildProcess> m_editor;
  std::atomic<bool> m_running = false;
};

// The driver's one launcher, made on first use and ended with the driver module.
CTxnEditorLauncher& EditorLauncher();

}  // namespace nx::txndrv
