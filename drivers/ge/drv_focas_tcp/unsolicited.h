// A channel's unsolicited side: one thread owns the channel's notification window (class
// "__GEFWUNSOLHDNWND_CLASS__"), which receives message 0x8000 + channel slot with the kind
// of event as wParam, and waits for its stop and attach events or for messages. Each slave
// device has a session whose own thread connects and disconnects it through the library; a
// message's data areas are read on the window's thread into the session's copy, which the
// device's tags and blocks are answered from on the tick. A session lives as long as its
// device's settings object (SessionLink): once the device is deleted its session disconnects
// and ends; a device whose settings changed gets a new session with them.
//
// Every wait of these threads is stoppable and their joins are bounded; a thread that overran
// its bound in a library call is let go with what it uses, and logged.
#pragma once

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "drivers/ge/drv_focas_tcp/channel.h"
#include "drivers/ge/drv_focas_tcp/slave_session.h"
#include "platform/sync/critical_section.h"
#include "platform/sync/owned_thread.h"

class CChannel;
class CDevice;
class CScanTag;

namespace nx::focas_tcp {

inline constexpr UINT kNotifyBase = 0x8000;

// Results of a kind-0 notification.
inline constexpr LRESULT kMessageStored = 0;
inline constexpr LRESULT kMessageReadFailed = 16;
inline constexpr LRESULT kMessageDropped = 17;

class CFocasServerMonitor;

// Runs an operation under the channel's slot while the slot still holds the channel.
using UnderChannelSlot = std::function<void(const std::function<void()>& operation)>;

class CFocasUnsolicitedServer {
 public:
  // `slot`: the channel's slot number, which names its notifications.
  CFocasUnsolicitedServer(const CFocasLibrary& library, CChannel* channel, int slot, UnderChannelSlot underSlot);
  ~CFocasUnsolicitedServer();
  CFocasUnsolicitedServer(const CFocasUnsolicitedServer&) = delete;
  CFocasUnsolicitedServer& operator=(const CFocasUnsolicitedServer&) = delete;

  // Starts the unsolicited thread and registers its window with the driver's message server
  // monitor; false when either cannot be done.
  bool Start();
  // On the tick: answers a slave device's request from its session's copy, and asks the
  // unsolicited thread to attach the device when its session is not connected.
  void ServeRead(CScanTag* record);
  // On the tick: stops the sessions of devices that are gone (the last settings object of the
  // device destroyed), and joins those that have ended.
  void DropSessionsOfDeletedDevices();
  // Marks every session for reconnection.
  void RequestReconnectAll();
  // The window's handling of one notification (on the unsolicited thread).
  LRESULT OnNotify(INT_PTR kind, LPARAM argument);

 private:
  struct CFocasSlaveSession;

  void Run();
  void AttachPending();
  // Asks the session's thread to stop (it disconnects first); it is joined once it has ended.
  void Retire(std::shared_ptr<CFocasSlaveSession> session);
  LRESULT ReadMessage(SHORT number);

  const CFocasLibrary& m_library;
  CChannel* const m_channel;
  const int m_slot;
  const UnderChannelSlot m_underSlot;
  HANDLE m_stop;
  HANDLE m_attach;
  CCriticalSection m_lock;
  std::map<CDevice*, std::shared_ptr<CFocasSlaveSession>> m_sessions;  // guarded by m_lock
  std::vector<CDevice*> m_toAttach;                                    // guarded by m_lock
  std::vector<std::shared_ptr<CFocasSlaveSession>> m_retired;          // guarded by m_lock
  std::vector<std::vector<BYTE>> m_receive;                            // the unsolicited thread's own
  std::atomic<HWND> m_window{nullptr};
  std::shared_ptr<CFocasServerMonitor> m_monitor;  // the driver's one, shared by the channels
  nx::sync::OwnedThread m_thread;
};

}  // namespace nx::focas_tcp
