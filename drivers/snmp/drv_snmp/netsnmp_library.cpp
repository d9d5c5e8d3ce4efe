#include "drivers/snmp/drv_snmp/netsnmp_library.h"

#include <fcntl.h>
#include <sys/select.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <map>
#include <memory>

#include "drivers/vallib_3/services.h"
#include "platform/paths/paths.h"
#include "platform/resources/library.h"
#include "platform/sync/critical_section.h"
#include "platform/sync/owned_thread.h"
#include "platform/sync/scoped_lock.h"
#include "platform/text/utf.h"

// Last: the library's headers define macros of their own.
#include "drivers/snmp/drv_snmp/netsnmp_calls.h"

namespace nx::snmp {
namespace {

using Lock = nx::sync::ScopedLock<CCriticalSection>;

// Library time-outs and retransmissions are run on every 100th pass of the receive thread.
constexpr int kPassesPerTimeoutRun = 100;
// The pause between passes, in which a stop ends the thread at once.
constexpr int kPassPauseMs = 10;
// The longest wait for the library's sockets in one pass, in seconds.
constexpr long kLongestSelectS = 1;
// The most reads of the library's ready sockets in one pass: each read takes one datagram of
// every ready socket, and a pass reads again while any is still ready, so that a burst is
// drained in the pass it arrives in; the bound lets a flood hold the lock (and the deliveries
// the channel table) only so long.
constexpr int kReadsPerPass = 64;

// Accepts every trap on the first handler list, so that none is refused before the driver's.
int AcceptTrap(netsnmp_pdu*, netsnmp_transport*, netsnmp_trapd_handler*) { return 1; }
int OnTrapReceived(netsnmp_pdu* pdu, netsnmp_transport* transport, netsnmp_trapd_handler*);

// The library's module, loaded at the first start and kept for the process: net-snmp cannot
// be unloaded cleanly (what it allocated stays held by its globals), and a later start takes
// the same module again. Its calls are bound at every start.
class CNetSnmpLibrary {
 public:
  // Binds every call of the module at `path`; throws NetSnmpFailure when it cannot be loaded
  // or lacks a call.
  explicit CNetSnmpLibrary(const std::u16string& path) {
    HMODULE module = Module(path);
    if (module == nullptr) throw NetSnmpFailure();
    bool bound = true;
#define NX_SNMP_BIND(name)                                                                 \
  m_calls.name = reinterpret_cast<decltype(m_calls.name)>(FindLinkedEntry(module, #name)); \
  bound = bound && m_calls.name != nullptr;
    NX_SNMP_CALLS(NX_SNMP_BIND)
#undef NX_SNMP_BIND
    if (!bound) throw NetSnmpFailure();
  }

  const NetSnmpCalls& Calls() const { return m_calls; }

 private:
  // The module loaded from `path`, once per path.
  static HMODULE Module(const std::u16string& path) {
    static std::map<std::u16string, HMODULE> loaded;
    HMODULE& module = loaded[path];
    if (module == nullptr) module = LoadLibrary(path.c_str());
    return module;
  }

  NetSnmpCalls m_calls;
};

// The driver-wide state of the library.
struct LibraryState {
  // Every call into the library, and the state below, under this lock; nothing is taken
  // under it (the address checks call in under the scan tag table).
  CCriticalSection lock{nx::sync::LockLevel::kDriverLeaf};
  std::unique_ptr<CNetSnmpLibrary> library;
  std::u16string folder;
  int initialisations = 0;
  std::atomic<std::uint64_t> passes{0};
  // What the callbacks reported, for the next delivery, and its receiver.
  std::vector<NetSnmpEvent> events;
  NetSnmpDelivery delivery;

  // The receive thread and the pipe that wakes it for a stop or a change of the library's
  // sockets. Started and stopped by drv_Start and drv_Stop only, which the framework never
  // runs at once; the pipe's ends are opened and closed under the lock.
  nx::sync::OwnedThread thread;
  std::atomic<bool> receiving{false};
  std::atomic<bool> stopping{false};
  int wake[2] = {-1, -1};
};

LibraryState& State() {
  static LibraryState state;
  return state;
}

// The driver's trap handler, called inside the library's read under the library lock: the
// trap is copied for the device sessions listening on its transport.
int OnTrapReceived(netsnmp_pdu* pdu, netsnmp_transport* transport, netsnmp_trapd_handler*) {
  if (pdu == nullptr) return 1;
  NetSnmpEvent event;
  event.trap = true;
  event.transport = reinterpret_cast<std::uintptr_t>(transport);
  event.hasPdu = true;
  event.pdu = CopyPdu(*pdu, transport);
  State().events.push_back(std::move(event));
  return 1;
}

std::string Narrow(const std::u16string& text) { return nx::text::Utf16ToUtf8(text); }

void Initialise(LibraryState& s) {
  const std::u16string folder = NetSnmpFolder();
  auto library = std::make_unique<CNetSnmpLibrary>(nx::paths::Join(folder, u"snmp/netsnmp.dll"));
  const NetSnmpCalls& call = library->Calls();
  // The library's own messages (modules it cannot find among the MIB files) go nowhere: with
  // no handler of its own it would write them to the server's standard error.
  call.snmp_disable_log();
  call.netsnmp_register_loghandler(NETSNMP_LOGHANDLER_NONE, LOG_DEBUG);
  // A private configuration of the driver's own instead of the system's, and no persistent
  // state written anywhere.
  const std::string conf = Narrow(nx::paths::Join(folder, u"snmp/conf"));
  call.netsnmp_ds_set_string(NETSNMP_DS_LIBRARY_ID, NETSNMP_DS_LIB_CONFIGURATION_DIR, conf.c_str());
  call.netsnmp_ds_set_string(NETSNMP_DS_LIBRARY_ID, NETSNMP_DS_LIB_PERSISTENT_DIR, conf.c_str());
  call.netsnmp_ds_set_boolean(NETSNMP_DS_LIBRARY_ID, NETSNMP_DS_LIB_DONT_PERSIST_STATE, 1);
  call.netsnmp_ds_set_boolean(NETSNMP_DS_LIBRARY_ID, NETSNMP_DS_LIB_DISABLE_PERSISTENT_LOAD, 1);
  call.netsnmp_ds_set_boolean(NETSNMP_DS_LIBRARY_ID, NETSNMP_DS_LIB_DISABLE_PERSISTENT_SAVE, 1);

  std::string mibs = Narrow(nx::paths::Join(folder, u"snmp/mibs"));
  if (mibs.size() > 255) mibs.resize(255);
  call.netsnmp_set_mib_directory(mibs.c_str());
  call.netsnmp_ds_set_boolean(NETSNMP_DS_LIBRARY_ID, NETSNMP_DS_LIB_MIB_PARSE_LABEL, 1);
  call.snmptrapd_register_configs();
  // init_snmp has initialised the MIB tree already: a second init_mib would only lose the
  // library's first tables.
  call.init_snmp("snmptrapd");
  call.read_all_mibs();
  if (netsnmp_trapd_handler* accept = call.netsnmp_add_global_traphandler(1, &AcceptTrap)) accept->authtypes = 0;
  // Traps are taken without the trap receiver's authorisation.
  constexpr int kDisableAuthorization = 17;
  call.netsnmp_ds_register_config(ASN_BOOLEAN, "snmptrapd", "disableAuthorization", NETSNMP_DS_APPLICATION_ID,
                                  kDisableAuthorization);
  call.netsnmp_ds_toggle_boolean(NETSNMP_DS_APPLICATION_ID, kDisableAuthorization);
  constexpr int kLogAuthorisation = 8;
  if (netsnmp_trapd_handler* handler = call.netsnmp_add_default_traphandler(&OnTrapReceived)) {
    handler->authtypes = kLogAuthorisation;
  }
  s.library = std::move(library);
  ++s.initialisations;
  // The library keeps the driver's handlers and callbacks for the process, so the driver's
  // module stays loaded with it: it takes one more reference to itself and never gives it back.
  const std::u16string self = nx::resources::ModuleFileName(FwGetResourceHandle());
  if (!self.empty()) LoadLibrary(self.c_str());
}

// Sets `reads` to the sessions' sockets that are ready now, without waiting; false when none
// is. The sessions are asked again, as one may have been closed since the pass began.
bool SessionsStillReady(const NetSnmpCalls& call, fd_set& reads) {
  FD_ZERO(&reads);
  int count = 0;
  int block = 0;
  timeval timeout{0, 0};
  call.snmp_select_info(&count, &reads, &timeout, &block);
  timeval none{0, 0};
  return count > 0 && select(count, &reads, nullptr, nullptr, &none) > 0;
}

// Empties the wake pipe once a wait has seen it ready, so that the next wait blocks again.
void DrainWake(int end) {
  char taken[64];
  while (read(end, taken, sizeof taken) > 0) {
  }
}

// One pass: the library's sockets and timers, waited for without the lock.
void ReceivePass(LibraryState& s, int& timeoutPasses) {
  fd_set reads;
  fd_set writes;
  fd_set errors;
  FD_ZERO(&reads);
  FD_ZERO(&writes);
  FD_ZERO(&errors);
  int count = 0;
  timeval wait{kLongestSelectS, 0};
  {
    Lock lock(s.lock);
    if (s.library == nullptr) return;
    int block = 0;
    s.library->Calls().snmp_select_info(&count, &reads, &wait, &block);
    s.library->Calls().netsnmp_external_event_info(&count, &reads, &writes, &errors);
  }
  if (wait.tv_sec >= kLongestSelectS) wait = {kLongestSelectS, 0};
  FD_SET(s.wake[0], &reads);
  count = std::max(count, s.wake[0] + 1);
  const int ready = select(count, &reads, &writes, &errors, &wait);
  if (s.stopping.load()) return;
  Lock lock(s.lock);
  if (s.library == nullptr) return;
  if (ready > 0) {
    if (FD_ISSET(s.wake[0], &reads)) DrainWake(s.wake[0]);
    FD_CLR(s.wake[0], &reads);
    for (int read = 1;; ++read) {
      s.library->Calls().snmp_read(&reads);
      if (read >= kReadsPerPass) break;
      if (!SessionsStillReady(s.library->Calls(), reads)) break;
    }
    s.library->Calls().run_alarms();
  }
  if (++timeoutPasses >= kPassesPerTimeoutRun) {
    timeoutPasses = 0;
    s.library->Calls().snmp_timeout();
  }
}

void Receive(LibraryState& s) {
  int timeoutPasses = 0;
  while (!s.stopping.load()) {
    ReceivePass(s, timeoutPasses);
    DeliverNetSnmpEvents();
    ++s.passes;
    fd_set wake;
    FD_ZERO(&wake);
    FD_SET(s.wake[0], &wake);
    timeval pause{0, kPassPauseMs * 1000};
    // A wake in the pause is left in the pipe: the next pass's wait then returns at once.
    select(s.wake[0] + 1, &wake, nullptr, nullptr, &pause);
  }
}

void StartReceiving(LibraryState& s) {
  if (s.thread.Owned()) return;
  {
    Lock lock(s.lock);
    if (s.wake[0] < 0 && pipe2(s.wake, O_CLOEXEC | O_NONBLOCK) != 0) return;
  }
  s.stopping = false;
  // Without a thread no responses or traps arrive; requests then end by their time-outs.
  s.receiving = s.thread.Start([&s] { Receive(s); });
}

void StopReceiving(LibraryState& s) {
  if (s.thread.Owned()) {
    s.stopping = true;
    const char wake = 1;
    [[maybe_unused]] const ssize_t written = write(s.wake[1], &wake, 1);
    s.thread.Join(INFINITE);
    s.receiving = false;
  }
  Lock lock(s.lock);
  for (int& end : s.wake) {
    if (end >= 0) close(end);
    end = -1;
  }
}

}  // namespace

std::u16string NetSnmpFolder() {
  LibraryState& s = State();
  {
    Lock lock(s.lock);
    if (!s.folder.empty()) return s.folder;
  }
  const std::u16string module = nx::resources::ModuleFileName(FwGetResourceHandle());
  return std::u16string(nx::paths::Folder(module));
}

void SetNetSnmpFolder(std::u16string folder) {
  LibraryState& s = State();
  Lock lock(s.lock);
  s.folder = std::move(folder);
}

void StartNetSnmp(bool withReceiveThread) {
  LibraryState& s = State();
  {
    Lock lock(s.lock);
    if (s.library == nullptr) Initialise(s);
  }
  if (withReceiveThread) StartReceiving(s);
}

// The library itself stays initialised for the process: net-snmp cannot be shut down and
// initialised again without losing its MIB tables, and the address checks use it between a
// stop and the next start.
void StopNetSnmp() { StopReceiving(State()); }

void WakeNetSnmpReceiver() {
  LibraryState& s = State();
  Lock lock(s.lock);
  if (s.wake[1] < 0) return;
  // A full pipe already wakes the thread.
  const char wake = 1;
  [[maybe_unused]] const ssize_t written = write(s.wake[1], &wake, 1);
}

NetSnmpState CurrentNetSnmpState() {
  LibraryState& s = State();
  Lock lock(s.lock);
  return {s.library != nullptr, s.receiving.load(), s.initialisations, s.passes.load()};
}

bool WithNetSnmp(const std::function<void(const NetSnmpCalls&)>& call) {
  LibraryState& s = State();
  Lock lock(s.lock);
  if (s.library == nullptr) return false;
  call(s.library->Calls());
  return true;
}

int QueueSessionEvent(int operation, netsnmp_session*, int requestId, netsnmp_pdu* pdu, void* magic) {
  NetSnmpEvent event;
  event.operation = operation;
  event.session = static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(magic));
  event.requestId = requestId;
  if (pdu != nullptr && operation == NETSNMP_CALLBACK_OP_RECEIVED_MESSAGE) {
    event.hasPdu = true;
    event.pdu = CopyPdu(*pdu);
  }
  State().events.push_back(std::move(event));
  return 1;
}

void SetNetSnmpDelivery(NetSnmpDelivery delivery) {
  LibraryState& s = State();
  Lock lock(s.lock);
  s.delivery = std::move(delivery);
}

void DeliverNetSnmpEvents() {
  LibraryState& s = State();
  std::vector<NetSnmpEvent> events;
  NetSnmpDelivery delivery;
  {
    Lock lock(s.lock);
    if (s.events.empty()) return;
    events.swap(s.events);
    delivery = s.delivery;
  }
  if (delivery) delivery(events);
}

std::optional<std::vector<std::uint32_t>> ParseOidText(const std::string& text) {
  std::optional<std::vector<std::uint32_t>> parsed;
  WithNetSnmp([&](const NetSnmpCalls& call) {
    oid name[MAX_OID_LEN];
    size_t length = MAX_OID_LEN;
    if (call.snmp_parse_oid(text.c_str(), name, &length) == nullptr) return;
    std::vector<std::uint32_t> arcs;
    for (size_t i = 0; i < length; ++i) {
      if (name[i] > 0xFFFFFFFFu) return;
      arcs.push_back(static_cast<std::uint32_t>(name[i]));
    }
    parsed = std::move(arcs);
  });
  return parsed;
}

std::optional<MibNode> FindMibNode(std::span<const std::uint32_t> arcs) {
  std::optional<MibNode> node;
  if (arcs.empty() || arcs.size() > MAX_OID_LEN) return node;
  WithNetSnmp([&](const NetSnmpCalls& call) {
    oid name[MAX_OID_LEN];
    std::copy(arcs.begin(), arcs.end(), name);
    tree* head = call.get_tree_head();
    if (head == nullptr) return;
    tree* found = call.get_tree(name, arcs.size(), head);
    if (found != nullptr) node = MibNode{found->type, found->access};
  });
  return node;
}

}  // namespace nx::snmp
