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

}  // namespace

COpcServerModule* GetOpcModule() { return g_module; }
COpcServerServices* GetServerServices() { return g_module.load()->Services(); }
COpcDaSettings& GetOpcDaSettings() { return g_module.load()->DaSettings(); }
COpcComplianceSettings& GetOpcComplianceSettings() { return g_module.load()->ComplianceSettings(); }
bool IsClassObjectRegistered() { return g_classObjectRegistered; }
void SetClientCounterForTest(DWORD value) { g_clientCounter = value; }

COpcServerModule::COpcServerModule(const CLSID& clsid, COpcServerServices* services)
    : services_(services), clsid_(clsid), daSettings_(clsid) {
  g_module = this;
  GetSystemTimeAsFileTime(&startTime_);
  try {
    comThread_ = std::thread([this] { ComThread(); });
  } catch (...) {
    g_module = nullptr;
    throw;
  }
}

COpcServerModule::~COpcServerModule() {
  if (g_securityInitialized) {
    daSettings_.Save();
    complianceSettings_.Save();
  }
  RunJob(Job::kExit);
  comThread_.join();
  g_module = nullptr;
}

DWORD COpcServerModule::NextClientId() {
  DWORD id = ++g_clientCounter;
  if (id == 0) id = ++g_clientCounter;
  return id;
}

void COpcServerModule::InitializeSecurity() {
  if (g_securityInitialized.exchange(true)) return;
  services_->RegisterSettingsCategory(daSettings_);
  services_->RegisterSettingsCategory(complianceSettings_);
  if (!daSettings_.useDcomSecurity) {
    CoInitializeSecurity(nullptr, -1, nullptr, nullptr, RPC_C_AUTHN_LEVEL_NONE, RPC_C_IMP_LEVEL_IMPERSONATE, nullptr,
                         EOAC_NONE, nullptr);
  }
}

void COpcServerModule::ComThread() {
  const bool entered = SUCCEEDED(CoInitializeEx(nullptr, COINIT_MULTITHREADED));
  std::unique_lock guard(jobLock_);
  if (!entered) {
    comThreadServes_ = false;
    jobChanged_.notify_all();
    return;
  }
  for (;;) {
    jobChanged_.wait(guard, [&] { return job_ != Job::kNone; });
    const Job job = job_;
    if (job == Job::kExit) break;
    guard.unlock();
    if (job == Job::kRegister) {
      RegisterClassObjects();
    } else {
      try {
        Shutdown();
      } catch (...) {
      }
    }
    guard.lock();
    job_ = Job::kNone;
    jobDone_ = true;
    jobChanged_.notify_all();
  }
  comThreadServes_ = false;
  guard.unlock();
  if (g_classObjectRegistered) RevokeClassObjects();
  CoUninitialize();
}

bool COpcServerModule::RunJob(Job job) {
  std::unique_lock guard(jobLock_);
  jobChanged_.wait(guard, [&] { return job_ == Job::kNone || !comThreadServes_; });
  if (!comThreadServes_) return false;
  job_ = job;
  jobDone_ = false;
  jobChanged_.notify_all();
  if (job == Job::kExit) return true;
  jobChanged_.wait(guard, [&] { return jobDone_ || !comThreadServes_; });
  return jobDone_;
}

bool COpcServerModule::RequestStart() { return RunJob(Job::kRegister); }
bool COpcServerModule::RequestShutdown() { return RunJob(Job::kShutdown); }

bool COpcServerModule::RegisterClassObjects() {
  SetServerState(OPC_STATUS_RUNNING);
  if (g_classObjectRegistered) return true;
  try {
    if (!g_selfRegistrationWritten) {
      OpcRegistrationRecord record;
      services_->GetRegistrationRecord(record);
      SelfRegister(clsid_, record);
      g_selfRegistrationWritten = true;
    }
    if (!factory_) factory_ = std::make_unique<COpcClassFactory>(*this);
    g_classObjectRegistered =
        SUCCEEDED(CoRegisterClassObject(clsid_, factory_.get(), kServerContexts, REGCLS_MULTIPLEUSE, &cookie_));
  } catch (...) {
  }
  return g_classObjectRegistered;
}

void COpcServerModule::RevokeClassObjects() {
  if (!g_classObjectRegistered) return;
  CoRevokeClassObject(cookie_);
  cookie_ = 0;
  g_classObjectRegistered = false;
}

std::vector<COpcServer*> COpcServerModule::Servers() {
  std::lock_guard guard(serverListLock_);
  return servers_;
}

void COpcServerModule::Shutdown() {
  SetServerState(OPC_STATUS_SUSPENDED);
  // The list lock is held across the calls into the servers: a server that a call releases
  // leaves the list on this thread (the lock is recursive) and no other thread can destroy one.
  bool notified = false;
  {
    std::lock_guard guard(serverListLock_);
    for (COpcServer* server : std::vector(servers_)) notified = server->SendShutdownNotice() || notified;
  }
  if (notified) {
    for (DWORD elapsed = 0; !Servers().empty() && elapsed < daSettings_.GetShutdownWaitPeriod();) {
      std::this_thread::sleep_for(std::chrono::seconds(1));
      elapsed += 1000;
    }
  }
  {
    std::lock_guard guard(serverListLock_);
    for (COpcServer* server : std::vector(servers_)) {
      if (!server->IsOpcClient()) continue;
      server->DisconnectGroups();
      CoDisconnectObject(server->Identity(), 0);
    }
  }
  if (Servers().empty()) RevokeClassObjects();
  SetServerState(OPC_STATUS_NOCONFIG);

  std::lock_guard guard(serverListLock_);
  for (COpcServer* server : servers_) {
    if (server->IsOpcClient()) server->ReleaseAfterShutdown();
  }
  servers_.clear();
}

int COpcServerModule::AddServer(COpcServer* server) {
  std::lock_guard guard(serverListLock_);
  servers_.insert(servers_.begin(), server);
  return 1;
}

int COpcServerModule::RemoveServer(COpcServer* server) {
  std::lock_guard guard(serverListLock_);
  return std::erase(servers_, server) != 0 ? 1 : 0;
}

void COpcServerModule::GetStartTime(FILETIME* time) const {
  std::lock_guard guard(dataLock_);
  *time = startTime_;
}

void COpcServerModule::IncrementGroupCount() {
  std::lock_guard guard(dataLock_);
  ++groupCount_;
}

void COpcServerModule::DecrementGroupCount() {
  std::lock_guard guard(dataLock_);
  if (groupCount_ > 0) --groupCount_;
}

bool COpcServerModule::SelfRegister(const CLSID& clsid, const OpcRegistrationRecord& record) {
  return opc::SelfRegister(clsid, record, *services_, daSettings_);
}

bool COpcServerModule::SelfUnregister(const CLSID& clsid, const OpcRegistrationRecord& record) {
  return opc::SelfUnregister(clsid, record);
}

}  // namespace nx::opc
