/*
 * Runs one COM thread that does jobs for other threads, one at a time. RequestStart and
 * RequestShutdown post a job through RunJob and sleep until ComThread reports it done; the
 * destructor posts the exit job and joins the thread. A start sets the running state and registers
 * the class object; a shutdown notifies the clients, waits for them, cuts off those that remain
 * and ends in the "no configuration" state. The flags below belong to the process and outlive the
 * module, and the free accessors fall back to static objects once the module is gone.
 */
#include "server/opc/server_module.h"

#include <chrono>

#include "platform/com/apartment.h"
#include "platform/com/class_registry.h"
#include "platform/com/disconnect.h"
#include "server/opc/class_factory.h"
#include "server/opc/opc_server.h"
#include "server/opc/self_registration.h"
#include "server/opc/server_state.h"

namespace nx::opc {

namespace {

std::atomic<COpcServerModule*> g_module{nullptr};
std::atomic<bool> g_classObjectRegistered{false};
std::atomic<bool> g_securityInitialized{false};
std::atomic<bool> g_selfRegistrationWritten{false};
std::atomic<DWORD> g_clientCounter{0};

// Local and remote activations are served in-process here: there is no DCOM.
constexpr DWORD kServerContexts = CLSCTX_INPROC_SERVER | CLSCTX_LOCAL_SERVER | CLSCTX_REMOTE_SERVER;

// How long the module waits at its end for groups and items to unregister.
constexpr auto kUnregisterWait = std::chrono::seconds(1);

// What a client reaches that holds the server's objects after the module is gone: every call
// fails and nothing is kept, instead of the objects calling a module that no longer exists.
class COpcServerGone final : public COpcServerServices {
 public:
  HRESULT AddItem(CItem*, const std::u16string&, VARTYPE&, DWORD&, DWORD) override { return E_FAIL; }
  HRESULT ValidateItem(const std::u16string&, VARTYPE&, DWORD&, DWORD) override { return E_FAIL; }
  HRESULT RemoveItem(CItem*) override { return E_FAIL; }
  HRESULT ReadItem(CItem*) override { return E_FAIL; }
  HRESULT WriteItem(CItem*, const VARIANT&, DWORD, DWORD) override { return E_FAIL; }
  HRESULT ActivateItem(CItem*, bool) override { return E_FAIL; }
  // There is no error code to return here, so the requested rate comes back unchanged.
  DWORD ReviseUpdateRate(DWORD milliseconds) override { return milliseconds; }
  int RegisterSettingsCategory(OpcSettingsCategory&) override { return -1; }
};

}  // namespace

COpcServerModule* GetOpcModule() { return g_module; }
COpcServerServices* GetServerServices() {
  static COpcServerGone gone;
  // The pointer is read once, so the null test and the use see the same value even if the module's
  // end clears it in between.
  COpcServerModule* module = g_module;
  return module != nullptr ? module->Services() : &gone;
}
// Without the module its objects' last calls see the default settings.
COpcDaSettings& GetOpcDaSettings() {
  static COpcDaSettings defaults(CLSID{});
  COpcServerModule* module = g_module;
  return module != nullptr ? module->DaSettings() : defaults;
}
COpcComplianceSettings& GetOpcComplianceSettings() {
  static COpcComplianceSettings defaults;
  COpcServerModule* module = g_module;
  return module != nullptr ? module->ComplianceSettings() : defaults;
}
bool IsClassObjectRegistered() { return g_classObjectRegistered; }
void SetClientCounterForTest(DWORD value) { g_clientCounter = value; }

// The class object flag needs no reset, because a module's COM thread revokes the class object
// before it ends. Setting the state waits for admitted requests, so a request left open by a test
// blocks here.
void ResetProcessStateForTest() {
  g_securityInitialized = false;
  g_selfRegistrationWritten = false;
  g_clientCounter = 0;
  SetServerState(OPC_STATUS_NOCONFIG);
}

COpcServerModule::COpcServerModule(const CLSID& clsid, COpcServerServices* services)
    : m_services(services), m_clsid(clsid), m_daSettings(clsid) {
  // Set before the thread starts, so that code running on the COM thread already finds the module.
  g_module = this;
  GetSystemTimeAsFileTime(&m_startTime);
  try {
    m_comThread = std::thread([this] { ComThread(); });
  } catch (...) {
    // A constructor that throws gets no destructor call, so the pointer has to be cleared here or
    // it would dangle.
    g_module = nullptr;
    throw;
  }
}

COpcServerModule::~COpcServerModule() {
  if (g_securityInitialized) {
    m_daSettings.Save();
    m_complianceSettings.Save();
  }
  RunJob(Job::kExit);
  m_comThread.join();
  // Objects that unregister late still reach the handle table through the module, so g_module is
  // cleared only after this wait.
  WaitForObjectsToUnregister();
  g_module = nullptr;
}

void COpcServerModule::WaitForObjectsToUnregister() const {
  // The steady clock keeps the bound at one second even when the system time is changed.
  const auto deadline = std::chrono::steady_clock::now() + kUnregisterWait;
  while (m_objects.Count() != 0 && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

DWORD COpcServerModule::NextClientId() {
  DWORD id = ++g_clientCounter;
  // The counter wraps from 0xFFFFFFFF to 0; the second increment then gives 1.
  if (id == 0) id = ++g_clientCounter;
  return id;
}

void COpcServerModule::InitializeSecurity() {
  // The exchange lets one caller through even when two threads arrive together.
  if (g_securityInitialized.exchange(true)) return;
  m_services->RegisterSettingsCategory(m_daSettings);
  m_services->RegisterSettingsCategory(m_complianceSettings);
  if (!m_daSettings.useDcomSecurity) {
    CoInitializeSecurity(nullptr, -1, nullptr, nullptr, RPC_C_AUTHN_LEVEL_NONE, RPC_C_IMP_LEVEL_IMPERSONATE, nullptr,
                         EOAC_NONE, nullptr);
  }
}

void COpcServerModule::ComThread() {
  const bool entered = SUCCEEDED(CoInitializeEx(nullptr, COINIT_MULTITHREADED));
  // The job lock guards m_job, m_jobDone and m_comThreadServes. It is held except while waiting
  // and while a job runs, so other threads can queue in RunJob meanwhile.
  std::unique_lock guard(m_jobLock);
  if (!entered) {
    // Wakes callers that already wait for a job, so that RunJob returns false instead of sleeping
    // forever.
    m_comThreadServes = false;
    m_jobChanged.notify_all();
    return;
  }
  for (;;) {
    m_jobChanged.wait(guard, [&] { return m_job != Job::kNone; });
    const Job job = m_job;
    if (job == Job::kExit) break;
    guard.unlock();
    if (job == Job::kRegister) {
      RegisterClassObjects();
    } else {
      try {
        // An exception leaving the thread function would end the process, so it stops here and the
        // job still counts as done. RegisterClassObjects catches its own.
        Shutdown();
      } catch (...) {
      }
    }
    guard.lock();
    // Clearing the job admits the next caller waiting in RunJob; m_jobDone releases the one that
    // posted this job.
    m_job = Job::kNone;
    m_jobDone = true;
    m_jobChanged.notify_all();
  }
  m_comThreadServes = false;
  guard.unlock();
  // A shutdown that left servers in the list keeps the class object registered, so it is revoked
  // here, before the thread leaves COM.
  if (g_classObjectRegistered) RevokeClassObjects();
  CoUninitialize();
}

// Posts a job once the slot is free and waits for its end. The result says that the job ran, not
// that it succeeded: RequestStart returns true even when the class object could not be registered,
// which IsClassObjectRegistered tells.
bool COpcServerModule::RunJob(Job job) {
  std::unique_lock guard(m_jobLock);
  m_jobChanged.wait(guard, [&] { return m_job == Job::kNone || !m_comThreadServes; });
  if (!m_comThreadServes) return false;
  m_job = job;
  m_jobDone = false;
  m_jobChanged.notify_all();
  // The exit job never sets m_jobDone; the destructor waits by joining the thread instead.
  if (job == Job::kExit) return true;
  m_jobChanged.wait(guard, [&] { return m_jobDone || !m_comThreadServes; });
  return m_jobDone;
}

bool COpcServerModule::RequestStart() { return RunJob(Job::kRegister); }
bool COpcServerModule::RequestShutdown() { return RunJob(Job::kShutdown); }

bool COpcServerModule::RegisterClassObjects() {
  // Set before the early return, because a start after a shutdown that kept the class object
  // registered must still bring the state back to running.
  SetServerState(OPC_STATUS_RUNNING);
  if (g_classObjectRegistered) return true;
  try {
    if (!g_selfRegistrationWritten) {
      OpcRegistrationRecord record;
      m_services->GetRegistrationRecord(record);
      SelfRegister(m_clsid, record);
      // Reached only when nothing above has thrown; after an exception the next start tries the
      // registration again.
      g_selfRegistrationWritten = true;
    }
    if (!m_factory) m_factory = std::make_unique<COpcClassFactory>(*this);
    g_classObjectRegistered =
        SUCCEEDED(CoRegisterClassObject(m_clsid, m_factory.get(), kServerContexts, REGCLS_MULTIPLEUSE, &m_cookie));
  } catch (...) {
  }
  return g_classObjectRegistered;
}

void COpcServerModule::RevokeClassObjects() {
  if (!g_classObjectRegistered) return;
  CoRevokeClassObject(m_cookie);
  m_cookie = 0;
  g_classObjectRegistered = false;
}

std::vector<COpcServer*> COpcServerModule::Servers() {
  std::lock_guard guard(m_serverListLock);
  return m_servers;
}

void COpcServerModule::Shutdown() {
  // Requests are still admitted in this state, so clients can release their groups and items while
  // the shutdown waits for them.
  SetServerState(OPC_STATUS_SUSPENDED);
  // The list lock is held across the calls into the servers: a server that a call releases
  // leaves the list on this thread (the lock is recursive) and no other thread can destroy one.
  bool notified = false;
  {
    std::lock_guard guard(m_serverListLock);
    // The call stands left of the || so that every server is notified, also after one has returned
    // true. The loop walks a copy because a released server erases itself from m_servers.
    for (COpcServer* server : std::vector(m_servers)) notified = server->SendShutdownNotice() || notified;
  }
  if (notified) {
    // The list lock is free during each sleep, so servers can leave from other threads. With a
    // period of 3000 ms the loop sleeps at most three times, and it ends early once the list is
    // empty.
    for (DWORD elapsed = 0; !Servers().empty() && elapsed < m_daSettings.GetShutdownWaitPeriod();) {
      std::this_thread::sleep_for(std::chrono::seconds(1));
      elapsed += 1000;
    }
  }
  {
    std::lock_guard guard(m_serverListLock);
    for (COpcServer* server : std::vector(m_servers)) {
      if (!server->IsOpcClient()) continue;
      server->DisconnectGroups();
      CoDisconnectObject(server->Identity(), 0);
    }
  }
  if (Servers().empty()) RevokeClassObjects();
  // Waits until no admitted request is left. The list lock is not held here, since a request that
  // needs it could then never finish.
  SetServerState(OPC_STATUS_NOCONFIG);

  std::lock_guard guard(m_serverListLock);
  for (COpcServer* server : m_servers) {
    if (server->IsOpcClient()) server->ReleaseAfterShutdown();
  }
  // Servers that are not OPC clients leave the list too, without the release above.
  m_servers.clear();
}

int COpcServerModule::AddServer(COpcServer* server) {
  std::lock_guard guard(m_serverListLock);
  m_servers.insert(m_servers.begin(), server);
  return 1;
}

int COpcServerModule::RemoveServer(COpcServer* server) {
  std::lock_guard guard(m_serverListLock);
  // Gives 0 when the server is no longer listed, for example after Shutdown has cleared the list.
  return std::erase(m_servers, server) != 0 ? 1 : 0;
}

void COpcServerModule::GetStartTime(FILETIME* time) const {
  std::lock_guard guard(m_dataLock);
  *time = m_startTime;
}

void COpcServerModule::IncrementGroupCount() {
  std::lock_guard guard(m_dataLock);
  ++m_groupCount;
}

void COpcServerModule::DecrementGroupCount() {
  std::lock_guard guard(m_dataLock);
  // Stays at 0 instead of wrapping to 0xFFFFFFFF.
  if (m_groupCount > 0) --m_groupCount;
}

bool COpcServerModule::SelfRegister(const CLSID& clsid, const OpcRegistrationRecord& record) {
  return opc::SelfRegister(clsid, record, *m_services, m_daSettings);
}

bool COpcServerModule::SelfUnregister(const CLSID& clsid, const OpcRegistrationRecord& record) {
  return opc::SelfUnregister(clsid, record);
}

}  // namespace nx::opc
