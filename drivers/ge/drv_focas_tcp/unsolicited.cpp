/*
 * Answers reads of slave devices from the last message each CNC sent, so a read never waits for
 * the network. A read on the tick finds or creates the device's session and asks its worker to
 * connect; the connect yields a message number, and a notification with that number makes the
 * window's thread read the data into the session's copy for later reads. One lock guards the
 * session lists and the copies, while the workers share their handle, number and flags as atomics.
 * Start must have succeeded before the first read, because a session takes the window handle when
 * it is created.
 */
#include "drivers/ge/drv_focas_tcp/unsolicited.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "common/contract/channel.h"
#include "common/contract/device.h"
#include "common/contract/tag.h"
#include "drivers/ge/drv_focas_tcp/device_prop.h"
#include "drivers/ge/drv_focas_tcp/scan_tags.h"
#include "drivers/ge/drv_focas_tcp/server_monitor.h"
#include "drivers/ge/drv_focas_tcp/strings.h"
#include "drivers/vallib_3/scan/scan_tag.h"
#include "drivers/vallib_3/services.h"
#include "platform/sync/kernel_api.h"
#include "platform/sync/kernel_object.h"
#include "platform/sync/message_queue.h"
#include "platform/sync/scoped_lock.h"
#include "platform/text/ansi.h"

namespace nx::focas_tcp {
namespace {

using Lock = nx::sync::ScopedLock<CCriticalSection>;

// How long a stop waits for a thread that may be inside a library call.
constexpr DWORD kStopBoundMs = 10000;
constexpr DWORD kWindowBoundMs = 5000;
// Room for the longest dotted address, such as 255.255.255.255.
constexpr std::size_t kMaxAddressBytes = 15;

std::u16string Wide(const WCHAR* text) { return text != nullptr ? std::u16string(text) : std::u16string(); }

// Returns at once when there is no thread or it ends within the bound. Otherwise it logs and gives
// the thread up, so a stop cannot hang on a library call.
void JoinBounded(nx::sync::OwnedThread& thread, const WCHAR* what) {
  if (!thread.Owned() || thread.Join(kStopBoundMs)) return;
  FwLogFormatted(u"The %s of a Focas channel did not end within %d ms and was let go.", what,
                 static_cast<int>(kStopBoundMs));
  thread.JoinOrRetire(0);
}

}  // namespace

// One slave device's session. Its worker connects and disconnects; the copy of the data is
// guarded by the server's lock.
struct CFocasUnsolicitedServer::CFocasSlaveSession {
  CFocasSlaveSession(const CFocasLibrary& focas, std::u16string device, std::weak_ptr<SessionLink> deviceLink,
                     const DeviceSettings& s, SlaveTarget t, HWND w, int channelSlot, UnderChannelSlot operation)
      : library(focas),
        name(std::move(device)),
        link(std::move(deviceLink)),
        settings(s),
        target(std::move(t)),
        window(w),
        slot(channelSlot),
        underSlot(std::move(operation)),
        data(s) {}
  // Runs only after the worker has let go of its shared pointer, so no wait is still using these
  // events.
  ~CFocasSlaveSession() {
    CloseHandle(stop);
    CloseHandle(connect);
    CloseHandle(disconnect);
  }
  CFocasSlaveSession(const CFocasSlaveSession&) = delete;
  CFocasSlaveSession& operator=(const CFocasSlaveSession&) = delete;

  // Reads call this on each tick while the device is not connected. The flag lets one request
  // through, and the rest are dropped until that attempt has ended.
  void RequestConnect() {
    if (connecting.exchange(true)) return;
    SetEvent(connect);
  }

  static void Run(const std::shared_ptr<CFocasSlaveSession>& session) {
    // When several events are set, the wait reports the lowest index, so a stop goes ahead of a
    // waiting connect.
    const HANDLE events[] = {session->stop, session->connect, session->disconnect};
    for (;;) {
      const DWORD woken = WaitForMultipleObjects(3, events, FALSE, INFINITE);
      if (woken == WAIT_OBJECT_0 + 1) {
        session->Connect();
        session->connecting = false;
      } else if (woken == WAIT_OBJECT_0 + 2) {
        session->Disconnect();
      } else {
        // A stop and a failed wait both end here, so the CNC session is closed before the thread
        // goes.
        session->Disconnect();
        return;
      }
    }
  }

  void Connect() {
    // A reconnect arrives with the old handle still open; it is closed first, or it would be
    // overwritten and never freed.
    if (handle != 0) Disconnect();
    const ConnectOutcome outcome = ConnectSlave(library, target, settings, window, slot);
    const UINT failure = ConnectErrorMessage(outcome);
    if (failure == 0) {
      // The number is stored before the handle, because ReadMessage takes a nonzero handle to mean
      // that the number is valid.
      message = outcome.message;
      handle = outcome.handle;
    }
    // Only the first failure of a row is logged; a successful connect clears the flag, so the next
    // failure is logged again.
    const bool report = failure != 0 && !errorReported;
    errorReported = failure != 0;
    // The device's error state is set on the tick by its next request: the worker never
    // touches the device, which may be gone by the time a connect ends.
    errorState = failure != 0 ? 1 : 0;
    underSlot([&] {
      if (failure == 0) {
        FwLogMessage(strings::kUnsolicitedStarted, name.c_str());
      } else if (report) {
        // Result 5 while writing the parameters says little by itself, so the detail is logged:
        // code 5 with detail 12 logs 12.
        const int code = outcome.code == 5 && outcome.step == ConnectStep::Parameters ? outcome.detail : outcome.code;
        FwLogMessage(failure, name.c_str(), code);
      }
    });
  }

  void Disconnect() {
    reconnectPending = false;
    // The exchange hands the handle to one caller only, so it is closed once even if disconnects
    // overlap.
    const USHORT open = handle.exchange(0);
    message = -1;
    if (open != 0) DisconnectSlave(library, open);
  }

  // Held by reference, so the library must outlive the session and its worker.
  const CFocasLibrary& library;
  const std::u16string name;
  const std::weak_ptr<SessionLink> link;  // expired once the device is gone
  const DeviceSettings settings;
  const SlaveTarget target;
  const HWND window;
  const int slot;
  const UnderChannelSlot underSlot;
  // These events reset themselves when a wait returns, so each one set wakes the worker once.
  HANDLE stop = CreateEvent(nullptr, FALSE, FALSE, nullptr);
  HANDLE connect = CreateEvent(nullptr, FALSE, FALSE, nullptr);
  HANDLE disconnect = CreateEvent(nullptr, FALSE, FALSE, nullptr);
  std::atomic<USHORT> handle{0};
  std::atomic<SHORT> message{-1};
  std::atomic<bool> connecting{false};
  std::atomic<bool> reconnectPending{false};
  std::atomic<int> errorState{-1};  // the last connect's outcome for the device (1 failed), -1 when taken
  bool errorReported = false;       // the worker's own
  SlaveData data;                   // guarded by the server's lock
  nx::sync::OwnedThread thread;
};

// The stop event stays set once signalled. The receive buffers are allocated here once and used
// again for each message.
CFocasUnsolicitedServer::CFocasUnsolicitedServer(const CFocasLibrary& library, CChannel* channel, int slot,
                                                 UnderChannelSlot underSlot)
    : m_library(library),
      m_channel(channel),
      m_slot(slot),
      m_underSlot(std::move(underSlot)),
      m_stop(CreateEvent(nullptr, TRUE, FALSE, nullptr)),
      m_attach(CreateEvent(nullptr, FALSE, FALSE, nullptr)),
      m_lock(nx::sync::LockLevel::kDriverRequestList),
      m_receive(focas::kUnsolicitedAreas, std::vector<BYTE>(focas::kUnsolicitedAreaBytes)) {}

CFocasUnsolicitedServer::~CFocasUnsolicitedServer() {
  std::vector<std::shared_ptr<CFocasSlaveSession>> sessions;
  {
    // The sessions are moved out under the lock but joined after it is released, because the
    // window's thread needs the lock to finish a message.
    Lock lock(m_lock);
    for (auto& [device, session] : m_sessions) sessions.push_back(std::move(session));
    m_sessions.clear();
    for (auto& session : m_retired) sessions.push_back(std::move(session));
    m_retired.clear();
  }
  // Every worker is told to stop before the first join, so they disconnect side by side and not
  // one after another.
  for (auto& session : sessions) SetEvent(session->stop);
  for (auto& session : sessions) JoinBounded(session->thread, u"session thread");
  // The monitor must forget the window before the thread that destroys it is stopped.
  if (m_monitor != nullptr) m_monitor->RegisterWindow(m_slot, nullptr);
  SetEvent(m_stop);
  JoinBounded(m_thread, u"unsolicited thread");
  CloseHandle(m_stop);
  CloseHandle(m_attach);
}

bool CFocasUnsolicitedServer::Start() {
  m_monitor = CFocasServerMonitor::Acquire();
  if (m_monitor == nullptr) return false;
  HANDLE ready = CreateEvent(nullptr, TRUE, FALSE, nullptr);
  const bool started = m_thread.Start([this, ready] {
    // Made on this thread because a window's messages go to the thread that created it. While it
    // is being created m_window is still null, so messages from that time are answered with 0.
    m_window = nx::sync::CreateMessageWindow([this](HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
      // Only this channel's message reaches this server; any other goes unhandled.
      if (message != kNotifyBase + static_cast<UINT>(m_slot) || window != m_window.load()) return LRESULT{0};
      return OnNotify(static_cast<INT_PTR>(wParam), lParam);
    });
    SetEvent(ready);
    Run();
  });
  const bool windowMade = started && WaitForSingleObject(ready, kWindowBoundMs) == WAIT_OBJECT_0;
  CloseHandle(ready);
  // Nothing is undone here on failure; the destructor stops the thread if it did start.
  if (!windowMade || m_window.load() == nullptr) return false;
  m_monitor->RegisterWindow(m_slot, m_window.load());
  return true;
}

void CFocasUnsolicitedServer::Run() {
  const HANDLE events[] = {m_stop, m_attach};
  for (;;) {
    // With two events, the result WAIT_OBJECT_0 + 2 means messages in the queue. They are all
    // drained, since the wait wakes only for new input.
    const DWORD woken = MsgWaitForMultipleObjects(2, events, FALSE, INFINITE, QS_ALLINPUT);
    if (woken == WAIT_OBJECT_0 + 2) {
      MSG message{};
      while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
    } else if (woken != WAIT_OBJECT_0 + 1) {
      break;
    }
  }
  // Only the thread that made a window can destroy it. Clearing m_window first makes the handler
  // ignore messages sent during the destruction.
  nx::sync::DestroyMessageWindow(m_window.exchange(nullptr));
}

// The caller holds m_lock. The session moves to the retired list, so the tick does not wait for
// its disconnect.
void CFocasUnsolicitedServer::Retire(std::shared_ptr<CFocasSlaveSession> session) {
  SetEvent(session->stop);
  m_retired.push_back(std::move(session));
}

void CFocasUnsolicitedServer::DropSessionsOfDeletedDevices() {
  Lock lock(m_lock);
  for (auto it = m_sessions.begin(); it != m_sessions.end();) {
    if (it->second->link.expired()) {
      Retire(std::move(it->second));
      it = m_sessions.erase(it);
    } else {
      ++it;
    }
  }
  // Only threads that have already ended are joined, so this costs the tick no waiting.
  std::erase_if(m_retired, [](const std::shared_ptr<CFocasSlaveSession>& session) {
    return session->thread.Ended() && session->thread.Join(0);
  });
}

void CFocasUnsolicitedServer::ServeRead(CScanTag* record) {
  CDevice* device = record->device;
  const DeviceSettings settings = DeviceSettingsOf(device);
  const std::shared_ptr<SessionLink> link = SessionLinkOf(device);
  // Held to the end of the read, so a new message cannot change the copy between the range check
  // and the last byte taken.
  Lock lock(m_lock);
  auto found = m_sessions.find(device);
  // A session made for another device at the same place, or with settings the device no
  // longer has, goes; the device gets a session of its own.
  if (found != m_sessions.end() && (found->second->link.lock() != link || !(found->second->settings == settings))) {
    Retire(std::move(found->second));
    m_sessions.erase(found);
    found = m_sessions.end();
  }
  if (found == m_sessions.end()) {
    SlaveTarget target;
    target.cncAddress = text::Utf16ToAnsi(Wide(device->GetStringId())).substr(0, kMaxAddressBytes);
    target.port = static_cast<USHORT>(settings.port);
    target.connectTimeoutSeconds = device->GetConnectTimeout();
    // Milliseconds become whole seconds, rounded down but at least 1: 2500 gives 2 and 500 gives
    // 1.
    target.requestTimeoutSeconds = std::max(device->GetRequestTimeout() / 1000, 1);
    DWORD adapter = 0;
    if (m_channel != nullptr) m_channel->GetNetworkAdapterInfo(&adapter);
    target.host = SlaveHostAddress(adapter);
    CString name;
    record->GetDeviceName(name);
    auto session = std::make_shared<CFocasSlaveSession>(m_library, Wide(name), link, settings, std::move(target),
                                                        m_window.load(), m_slot, m_underSlot);
    // The thread's own shared pointer keeps the session alive until the worker returns, even after
    // the lists have dropped it.
    if (!session->thread.Start([session] { CFocasSlaveSession::Run(session); })) {
      // The session was not added to the map, so the next read tries again from the start.
      FwLogMessage(strings::kNoSlaveResources, static_cast<const WCHAR*>(name));
      FwTagInvalidate(record, nullptr, nullptr);
      return;
    }
    found = m_sessions.emplace(device, std::move(session)).first;
  }
  CFocasSlaveSession& session = *found->second;
  // Taking the outcome resets it to -1, so the device's state is set once for each finished
  // connect and left alone otherwise.
  if (const int failed = session.errorState.exchange(-1); failed >= 0) device->SetErrorState(failed != 0);
  // The read goes on without waiting for the connect. A disconnect leaves the copy as it is, so
  // the last message's values are still served meanwhile.
  if (session.handle == 0 || session.reconnectPending) session.RequestConnect();

  const FocasTagFields& f = FieldsOf(*record);
  const int first = FirstOfRequest(*record);
  const int size = record->flags.blockRecord || record->dataType == DATATYPE_STRING || record->flags.isArray
                       ? std::max(record->dataSize, 1)
                       : 1;
  const BYTE* place = session.data.Valid() ? session.data.GetDataPointer(f.dataArea, first) : nullptr;
  // An area is one unbroken run, so checking the first and last byte covers the whole request: in
  // 100 to 199, ten bytes from 195 would end at 204 and are refused.
  if (place != nullptr && session.data.GetDataPointer(f.dataArea, first + size - 1) == nullptr) place = nullptr;
  if (place == nullptr) {
    if (record->flags.blockRecord) {
      FwReadFailed(record, false, false);
    } else {
      FwTagInvalidate(record, nullptr, nullptr);
    }
    return;
  }
  if (record->flags.blockRecord || record->flags.isArray) {
    if (auto* data = static_cast<BYTE*>(FwGetTagData(record))) std::memcpy(data, place, static_cast<std::size_t>(size));
    FwReadSucceeded(record, false);
  } else if (record->dataType == DATATYPE_STRING) {
    const auto* begin = reinterpret_cast<const char*>(place);
    // The text ends at the first zero byte, or after size bytes when there is none; the
    // std::string adds the terminator the setter needs.
    record->value.SetStringA(std::string(begin, std::find(begin, begin + size, '\0')).c_str());
    FwTagUpdate(record, false, nullptr, nullptr);
  } else {
    DecodeScanTagValue(*record, place);
    FwTagUpdate(record, false, nullptr, nullptr);
  }
}

void CFocasUnsolicitedServer::RequestReconnectAll() {
  // Only marks the sessions; the connect is requested by the next read of each device.
  Lock lock(m_lock);
  for (auto& [device, session] : m_sessions) session->reconnectPending = true;
}

// Kind 0 brings data, with the message number as its argument. Kinds 2 and -2 also ask the monitor
// for a launch before the sessions are marked, and unknown kinds are answered with 0.
LRESULT CFocasUnsolicitedServer::OnNotify(INT_PTR kind, LPARAM argument) {
  switch (kind) {
    case 0:
      return ReadMessage(static_cast<SHORT>(argument));
    case 1:
      FwLogMessage(strings::kPowerUp);
      return 0;
    case 2:
      m_monitor->RequestLaunch();
      RequestReconnectAll();
      return 0;
    case -1:
      FwLogMessage(strings::kPowerDown);
      RequestReconnectAll();
      return 0;
    case -2:
      FwLogMessage(strings::kServerShutdown);
      m_monitor->RequestLaunch();
      RequestReconnectAll();
      return 0;
    case -3:
      FwLogMessage(strings::kSocketError);
      RequestReconnectAll();
      return 0;
    default:
      return 0;
  }
}

LRESULT CFocasUnsolicitedServer::ReadMessage(SHORT number) {
  Lock lock(m_lock);
  // The message number alone tells which device a message belongs to. Sessions without a handle
  // are passed over, as their number is not valid.
  const auto owner = std::find_if(m_sessions.begin(), m_sessions.end(), [&](const auto& entry) {
    return entry.second->handle != 0 && entry.second->message == number;
  });
  if (owner == m_sessions.end()) return kMessageDropped;
  focas::UnsolicitedMessage descriptor{};
  for (int i = 0; i < focas::kUnsolicitedAreas; ++i) descriptor.areas[i].buffer = m_receive[i].data();
  // Read into the shared buffers first, so a failed read leaves the session's copy with the values
  // of the message before.
  if (m_library.RdUnsolicMsg(number, &descriptor) != 0) return kMessageReadFailed;
  return owner->second->data.StoreMessage(descriptor) ? kMessageStored : kMessageDropped;
}

}  // namespace nx::focas_tcp
