// The driver-wide watch over the CNC vendor's unsolicited message server program, which sits
// between the CNC and the library's notifications. One monitor serves every channel that has
// slave devices: every 5,000 ms of the tick it looks whether the program runs; when it does
// not (and no launch is under way) it says so once per outage (2574) and sends each registered
// channel window the kind-2 notification, on which the channel asks for a launch and marks its
// sessions for reconnection. A launch starts the program up to 5 times, 1 s of the tick apart,
// until it runs (3501); when no start brings it up, 2575.
//
// The program is started from an argument vector (LaunchProgram, posix_spawn), from the path
// in the driver's registry value "UnsolicitedMessageServer"; without it "UMsgServ.exe" in the
// program folder, since the system folder the vendor installs it to has no counterpart here.
// Whether it runs is found by a process probe: a live process (not a zombie) whose name is the
// file name of that path, as the system keeps it (at most 15 bytes). A window-title test
// cannot stand in for it, because windows do not cross processes here.
//
// Every wait of the monitor's thread is stoppable; its messages to the channel windows are
// bounded; its destruction joins the thread with a bound and lets it go, logged, past it.
#pragma once

#include <memory>
#include <string>

#include "platform/sync/owned_thread.h"
#include "platform/win/types.h"

namespace nx::focas_tcp {

inline constexpr const WCHAR* kMessageServerValue = u"UnsolicitedMessageServer";
inline constexpr const WCHAR* kMessageServerFile = u"UMsgServ.exe";
inline constexpr int kMonitorSlots = 100;

// Whether a live process runs a file of this name (compared as the system keeps process names:
// the first 15 bytes).
bool IsProgramRunning(const std::string& fileName);

class CFocasServerMonitor {
 public:
  CFocasServerMonitor();
  ~CFocasServerMonitor();
  CFocasServerMonitor(const CFocasServerMonitor&) = delete;
  CFocasServerMonitor& operator=(const CFocasServerMonitor&) = delete;

  // The driver's one monitor, made (and its thread started) with the first channel that asks
  // and destroyed with the last owner; null when its thread cannot be started.
  static std::shared_ptr<CFocasServerMonitor> Acquire();

  // The channel window of a slot (null: none any more).
  void RegisterWindow(int slot, HWND window);
  // Asks for a launch unless one is pending.
  void RequestLaunch();

 private:
  // What the thread uses, kept by it too: a thread let go after its bound keeps it alive.
  struct State;

  std::shared_ptr<State> m_state;
  nx::sync::OwnedThread m_thread;
};

}  // namespace nx::focas_tcp
