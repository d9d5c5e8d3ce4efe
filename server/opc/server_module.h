// The process's OPC DA server module: its COM thread (where the class object is registered and
// revoked and where all clients are shut down), the list of live server objects, the handle
// table of groups and items, the process's COM security set-up and the two OPC settings
// categories. There is one per process.
#pragma once

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/com/guid.h"
#include "platform/sync/ordered_mutex.h"
#include "platform/win/time.h"
#include "server/opc/handle_object.h"
#include "server/opc/handle_table.h"
#include "server/opc/opc_compliance_settings.h"
#include "server/opc/opc_da_settings.h"
#include "server/opc/server_services.h"

namespace nx::opc {

class COpcClassFactory;
class COpcServer;

class COpcServerModule {
 public:
  // Starts the COM thread; throws std::system_error when it cannot be started.
  COpcServerModule(const CLSID& clsid, COpcServerServices* services);
  ~COpcServerModule();
  COpcServerModule(const COpcServerModule&) = delete;
  COpcServerModule& operator=(const COpcServerModule&) = delete;

  // Once per process: registers both settings categories with the program's settings list
  // and, unless the DCOM configuration is to be used, sets the process's COM security
  // (recorded here: no caller is authenticated, see README).
  void InitializeSecurity();

  // Hand the registration or the shutdown to the COM thread and wait for it; false when that
  // thread could not enter COM and serves no job.
  bool RequestStart();
  bool RequestShutdown();

  int AddServer(COpcServer* server);
  int RemoveServer(COpcServer* server);

  void GetStartTime(FILETIME* time) const;
  void IncrementGroupCount();
  void DecrementGroupCount();

  OPCHANDLE RegisterObject(COpcHandleObject* object) { return m_objects.Add(object); }
  void UnregisterObject(OPCHANDLE handle) { m_objects.Remove(handle); }
  bool IsRegisteredObject(OPCHANDLE handle) const { return m_objects.IsValid(handle); }
  COpcHandleObject* FindObject(OPCHANDLE handle) const { return m_objects.Find(handle); }

  bool SelfRegister(const CLSID& clsid, const OpcRegistrationRecord& record);
  bool SelfUnregister(const CLSID& clsid, const OpcRegistrationRecord& record);

  COpcServerServices* Services() const { return m_services; }
  COpcDaSettings& DaSettings() { return m_daSettings; }
  COpcComplianceSettings& ComplianceSettings() { return m_complianceSettings; }
  const CLSID& Clsid() const { return m_clsid; }

  // The next diagnostics client ID: 1, 2, ... and 1 again after 0xFFFFFFFF, never 0.
  DWORD NextClientId();

 private:
  enum class Job { kNone, kRegister, kShutdown, kExit };

  void ComThread();
  bool RunJob(Job job);
  bool RegisterClassObjects();
  void RevokeClassObjects();
  void Shutdown();
  // A group that its client lets go inside a callback is destroyed on its own update thread,
  // which nothing joins, and unregisters itself and its items last: the module's end waits
  // for that, within a bound (objects a client never releases stay registered).
  void WaitForObjectsToUnregister() const;
  std::vector<COpcServer*> Servers();

  COpcServerServices* const m_services;
  DWORD m_cookie = 0;
  FILETIME m_startTime{};
  const CLSID m_clsid;
  mutable nx::sync::OrderedMutex m_dataLock{nx::sync::LockLevel::kServerState};
  nx::sync::OrderedRecursiveMutex m_serverListLock{nx::sync::LockLevel::kOpcServerList};
  std::vector<COpcServer*> m_servers;  // newest first
  DWORD m_groupCount = 0;
  COpcDaSettings m_daSettings;
  COpcComplianceSettings m_complianceSettings;
  std::unique_ptr<COpcClassFactory> m_factory;
  HandleTable<COpcHandleObject> m_objects;

  nx::sync::OrderedMutex m_jobLock{nx::sync::LockLevel::kServerState};
  std::condition_variable_any m_jobChanged;
  Job m_job = Job::kNone;
  bool m_jobDone = false;
  bool m_comThreadServes = true;
  std::thread m_comThread;
};

// The module, its services and its settings; usable from any thread while the module exists.
COpcServerModule* GetOpcModule();
COpcServerServices* GetServerServices();
COpcDaSettings& GetOpcDaSettings();
COpcComplianceSettings& GetOpcComplianceSettings();

// Whether the class object is registered (the service start restarts the server when not).
bool IsClassObjectRegistered();

// Sets the diagnostics client counter (tests of the wrap).
void SetClientCounterForTest(DWORD value);
// Gives the process-wide values (security and self-registration done, client counter, server
// state) the values of a new process, so that tests that each make a module run in any order
// in one process. Only while no module exists.
void ResetProcessStateForTest();

}  // namespace nx::opc
