#include "server/opc/runtime_opc_module.h"

namespace nx::opc {

CRuntimeOpcModule::CRuntimeOpcModule(const CLSID& clsid, bool startedByCom, OpcTagDatabase& tags,
                                     OpcApplication& application, const std::u16string& programPath,
                                     ProgramVersion version)
    : RuntimeServicesHolder(tags, application, startedByCom), COpcServerModule(clsid, &runtimeServices) {
  record_.description = application.LoadString(kDescriptionString);
  record_.progId = application.LoadString(kProgIdString);
  record_.commandLine = programPath + u" -opcrun";
  record_.vendorName = application.LoadString(kVendorString);
  record_.majorVersion = version.major;
  record_.minorVersion = version.minor;
  record_.buildNumber = version.build;
  runtimeServices.SetRegistrationRecord(record_);
}

bool CRuntimeOpcModule::RegisterServer() { return SelfRegister(Clsid(), record_); }

bool CRuntimeOpcModule::UnregisterServer() { return SelfUnregister(Clsid(), record_); }

bool CRuntimeOpcModule::Start() {
  if (suspended_) return true;
  RequestStart();
  started_ = true;
  return true;
}

bool CRuntimeOpcModule::Stop(bool suspend) {
  if (suspend) suspended_ = true;
  if (!started_.exchange(false)) return false;
  runtimeServices.SetStartedByCom(false);
  RequestShutdown();
  return true;
}

bool CRuntimeOpcModule::Restart() {
  if (!started_) return false;
  const bool startedByCom = runtimeServices.IsStartedByCom();
  Stop(false);
  runtimeServices.SetStartedByCom(startedByCom);
  return Start();
}

}  // namespace nx::opc
