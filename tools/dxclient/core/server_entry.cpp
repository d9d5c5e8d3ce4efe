/*
 * Builds, watches and tears down the connection of one server record. Connect has the object
 * created on a background thread, Attach collects its interfaces and registers the shutdown sink,
 * and a watchdog thread then polls the server. The sink and the watchdog only queue the record as
 * lost; the disconnecting is left to whoever serves that queue. Disconnect undoes all of it, and
 * its teardown is governed by m_connected, so that flag has to be set before a partly built
 * connection can be released.
 */
#include "tools/dxclient/core/server_entry.h"

#include <array>
#include <mutex>
#include <string>

#include "platform/com/apartment.h"
#include "platform/com/class_registry.h"
#include "platform/com/com_object.h"
#include "platform/com/connection_points.h"
#include "platform/com/task_memory.h"
#include "platform/opc/opc_common.h"
#include "platform/win/computer_name.h"
#include "tools/dxclient/core/client_texts.h"
#include "tools/dxclient/core/machine.h"
#include "tools/dxclient/core/monitor_callback.h"

namespace nx::dxclient {

using nx::com::ComPtr;

// Listens for the server's shutdown notice on behalf of its record. The record lets go of it
// when it disconnects; a notice that comes later finds no record.
class CServerShutdownSink final : public nx::com::ComObject<IOPCShutdown> {
 public:
  explicit CServerShutdownSink(COpcServerEntry& entry) : m_entry(&entry) {}

  HRESULT QueryInterface(REFIID iid, void** object) override {
    if (object == nullptr) return E_INVALIDARG;
    return nx::com::AnswerInterface(iid == IID_IUnknown || iid == IID_IOPCShutdown ? this : nullptr, object);
  }
  HRESULT ShutdownRequest(LPCWSTR) override {
    // Held through the call into the record, so Detach cannot return while a notice is still using
    // it.
    std::lock_guard lock(m_lock);
    if (m_entry != nullptr) m_entry->OnShutdownRequest();
    return S_OK;
  }
  void Detach() {
    std::lock_guard lock(m_lock);
    m_entry = nullptr;
  }

 private:
  nx::sync::OrderedMutex m_lock{nx::sync::LockLevel::kTool};
  COpcServerEntry* m_entry;
};

namespace {

// Creates the server object in an apartment of the calling thread: on this computer as a
// local server, then as an in-process one when it has no local registration; on another
// computer as a remote server there.
ComPtr<IUnknown> CreateServerObject(const CLSID& clsid, const CString& remoteMachine) {
  ComPtr<IUnknown> object;
  if (FAILED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))) return object;
  MULTI_QI asked{&IID_IUnknown, nullptr, S_OK};
  if (remoteMachine.IsEmpty()) {
    HRESULT made = CoCreateInstanceEx(clsid, nullptr, CLSCTX_LOCAL_SERVER, nullptr, 1, &asked);
    // Only a missing registration leads to the in-process attempt; any other failure leaves the
    // result null. The request is filled in afresh because the first call has written its outcome
    // into it.
    if (made == REGDB_E_CLASSNOTREG) {
      asked = MULTI_QI{&IID_IUnknown, nullptr, S_OK};
      made = CoCreateInstanceEx(clsid, nullptr, CLSCTX_INPROC_SERVER, nullptr, 1, &asked);
    }
    if (SUCCEEDED(made) && SUCCEEDED(asked.hr)) *object.Receive() = asked.pItf;
  } else {
    // COSERVERINFO takes a pointer to writable characters, hence the copy of the name.
    std::u16string name(static_cast<const WCHAR*>(remoteMachine));
    COSERVERINFO server{0, name.data(), nullptr, 0};
    if (SUCCEEDED(CoCreateInstanceEx(clsid, nullptr, CLSCTX_REMOTE_SERVER, &server, 1, &asked)) &&
        SUCCEEDED(asked.hr)) {
      *object.Receive() = asked.pItf;
    }
  }
  CoUninitialize();
  return object;
}

}  // namespace

COpcServerEntry::COpcServerEntry() : CTableObj(kRecordOpcServer, false, 0) {}

COpcServerEntry::COpcServerEntry(REFCLSID clsid) : COpcServerEntry() { m_clsid = clsid; }

// The watchdog and the shutdown sink both hold a plain pointer to the record, so a connected one
// must stop them before its members go.
COpcServerEntry::~COpcServerEntry() { Disconnect(false); }

void COpcServerEntry::SetContext(const ClientServices* services, CMachine* machine) {
  m_services = services;
  m_machine = machine;
}

CString COpcServerEntry::GetItemUrl() const {
  auto* self = const_cast<COpcServerEntry*>(this);  // the table object's name accessor is not const
  const bool local = m_machine == nullptr || m_machine->IsLocal(true);
  const CString host = local ? CString(nx::win::ComputerName().c_str()) : CString(m_machine->GetName());
  std::array<OLECHAR, kGuidStringLength> clsid{};
  StringFromGUID2(m_clsid, clsid.data(), static_cast<int>(clsid.size()));
  CString url;
  url.Format(u"opcda://%s/%s/%s", static_cast<const WCHAR*>(host), self->GetName(), clsid.data());
  return url;
}

bool COpcServerEntry::Connect(bool automaticRetry, bool userRequest) {
  std::lock_guard lock(m_connectionLock);
  if (m_reconnectPending.exchange(false) && !userRequest) return true;
  // After the user has disconnected the server, calls that do not come from the user leave it as
  // it is and just report its state.
  if (!userRequest && m_userDisconnected.load()) return m_connected.load();
  m_userDisconnected.store(userRequest);
  if (automaticRetry && m_cancelled.load() && !userRequest) return false;
  m_cancelled.store(false);
  // An existing connection is dropped and built anew. On an unconnected record this only resets
  // flags and empties the two record lists.
  Disconnect(false);

  const CString remote = m_machine == nullptr || m_machine->IsLocal(false) ? CString() : CString(m_machine->GetName());
  const CLSID clsid = m_clsid;
  ComPtr<IUnknown> object;
  // The class ID and machine name are captured by value, so the creating thread reads nothing from
  // the record, even if the wait below ends without a result.
  if (m_connectCall.Start([clsid, remote] { return CreateServerObject(clsid, remote); })) {
    CString message;
    message.Format(static_cast<const WCHAR*>(ClientText(kTextConnecting)), static_cast<const WCHAR*>(GetItemUrl()));
    static const ClientServices kNoServices;
    std::optional<ComPtr<IUnknown>> made =
        m_connectCall.Wait(m_services != nullptr ? *m_services : kNoServices, message);
    // No value means the wait was given up and counts as cancelled, which keeps OnRetryServer from
    // queueing the server again. A null object is a plain failure: m_cancelled stays false and the
    // retries go on.
    if (made.has_value()) {
      object = std::move(*made);
    } else {
      m_cancelled.store(true);
    }
  }
  if (object) Attach(object.Get());
  if (m_server && !StartWatchdog()) {
    // Disconnect releases the interfaces only when the record counts as connected, so the flag is
    // raised just for this teardown.
    m_connected.store(true);
    Disconnect(false);
    return false;
  }
  m_connected.store(static_cast<bool>(m_server));
  // A user's connect to a DX server without the configuration interface is turned down with a
  // message, and Disconnect(true) then holds off automatic attempts. Calls not made by the user
  // keep such a connection, but without the monitor.
  if (userRequest && m_dxServer.load() && !m_configuration && m_connected.load()) {
    if (m_services != nullptr && m_services->showMessage) m_services->showMessage(ClientText(kTextNoConfiguration));
    Disconnect(true);
    m_connected.store(false);
  }
  if (m_connected.load() && m_configuration) StartMonitor();
  return m_connected.load();
}

// Of the interfaces asked for here, only IOPCServer decides whether Connect succeeds; the others
// may stay null. The shutdown notice is optional too: without it the watchdog alone notices a lost
// server.
void COpcServerEntry::Attach(IUnknown* object) {
  object->QueryInterface(IID_IConnectionPointContainer, m_shutdownContainer.ReceiveVoid());
  object->QueryInterface(IID_IOPCServer, m_server.ReceiveVoid());
  if (SUCCEEDED(object->QueryInterface(IID_IOPCBrowseServerAddressSpace, m_browse.ReceiveVoid())) && m_browse) {
    OPCNAMESPACETYPE organisation = OPC_NS_FLAT;
    m_hierarchical = SUCCEEDED(m_browse->QueryOrganization(&organisation)) && organisation == OPC_NS_HIERARCHIAL;
  }
  if (m_dxServer.load()) object->QueryInterface(IID_IOPCConfiguration, m_configuration.ReceiveVoid());
  if (!m_shutdownContainer) return;
  ComPtr<IConnectionPoint> point;
  if (FAILED(m_shutdownContainer->FindConnectionPoint(IID_IOPCShutdown, point.Receive())) || !point) return;
  m_shutdownSink = ComPtr<CServerShutdownSink>::Share(new CServerShutdownSink(*this));
  // A cookie of 0 stands for no registration, and Disconnect then skips Unadvise.
  if (FAILED(point->Advise(static_cast<IOPCShutdown*>(m_shutdownSink.Get()), &m_shutdownCookie))) m_shutdownCookie = 0;
}

bool COpcServerEntry::StartWatchdog() {
  {
    // StopWatchdog leaves the flag set, so without this reset the watchdog of a reconnected record
    // would end at its first wait.
    std::lock_guard lock(m_watchdogLock);
    m_watchdogStopping = false;
  }
  // The thread gets its own reference to the server and does not read m_server, which Disconnect
  // resets.
  return m_watchdog.Start([this, server = m_server] { WatchdogLoop(server); });
}

void COpcServerEntry::StopWatchdog() {
  if (!m_watchdog.Owned()) return;
  {
    std::lock_guard lock(m_watchdogLock);
    m_watchdogStopping = true;
  }
  m_watchdogChanged.notify_all();
  m_watchdog.Join(INFINITE);
}

void COpcServerEntry::WatchdogLoop(ComPtr<IOPCServer> server) {
  int quietIntervals = 0;
  std::unique_lock lock(m_watchdogLock);
  while (!nx::sync::WaitOnTick(m_watchdogChanged, lock, kWatchdogIntervalMs, [this] { return m_watchdogStopping; })) {
    // With intervals of 1000 ms and a limit of 5, the server is asked about every five seconds,
    // while a stop request is noticed during any interval.
    if (++quietIntervals < kWatchdogIntervals) continue;
    quietIntervals = 0;
    // GetStatus can block for long in a server that hangs; with the lock held, StopWatchdog could
    // not even set its flag.
    lock.unlock();
    const bool alive = IsAlive(server.Get());
    if (!alive) {
      // The thread queues the record and ends. Calling Disconnect from here would make the thread
      // join itself.
      QueueLost();
      return;
    }
    lock.lock();
  }
}

bool COpcServerEntry::IsAlive(IOPCServer* server) {
  if (m_shutdownRequested.load()) return true;  // the shutdown notice has queued the record already
  // A pending reconnection counts as not alive, so a bad status seen by the monitor also gets the
  // record queued as lost.
  if (m_reconnectPending.load() || !m_connected.load() || server == nullptr) return false;
  try {
    OPCSERVERSTATUS* status = nullptr;
    if (FAILED(server->GetStatus(&status))) return false;
    // The vendor text is a separate allocation that the caller owns, so it is freed before the
    // structure that points to it.
    if (status != nullptr) CoTaskMemFree(status->szVendorInfo);
    CoTaskMemFree(status);
    return true;
  } catch (...) {
    return false;
  }
}

void COpcServerEntry::OnShutdownRequest() {
  // Set before queueing, so that the watchdog sees the flag and does not queue the same record a
  // second time.
  m_shutdownRequested.store(true);
  QueueLost();
}

void COpcServerEntry::QueueLost() {
  if (m_services != nullptr && m_services->lostServers != nullptr) m_services->lostServers->Push(this);
}

void COpcServerEntry::Disconnect(bool userRequest) {
  m_userDisconnected.store(userRequest);
  m_cancelled.store(false);
  if (m_connected.load()) {
    // The monitor and the watchdog stop first, while the interfaces they work with are still held.
    StopMonitor();
    StopWatchdog();
    if (m_shutdownContainer) {
      if (m_shutdownCookie != 0) {
        ComPtr<IConnectionPoint> point;
        if (SUCCEEDED(m_shutdownContainer->FindConnectionPoint(IID_IOPCShutdown, point.Receive())) && point) {
          point->Unadvise(m_shutdownCookie);
        }
      }
      m_shutdownCookie = 0;
      // The server may keep its reference to the sink even after Unadvise, so the sink has to
      // forget the record explicitly.
      if (m_shutdownSink) m_shutdownSink->Detach();
      m_shutdownSink.Reset();
      m_shutdownContainer.Reset();
    }
    m_server.Reset();
    m_browse.Reset();
    m_configuration.Reset();
    m_connectCall.Finish();
    m_connected.store(false);
  }
  // From here on the steps also run for a record that was not connected. A leftover shutdown flag
  // would make IsAlive report every later connection as alive.
  m_shutdownRequested.store(false);
  m_sourceServers.DeleteAll();
  m_dxConnections.DeleteAll();
}

}  // namespace nx::dxclient
