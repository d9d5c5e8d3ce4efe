/*
 * Fills the registration record and drives the server's start, stop and restart. The services get
 * a copy of the record at construction, so a later change to m_record would not reach them. One
 * flag tells whether there is anything to shut down, the other blocks later starts.
 */
#include "server/opc/runtime_opc_module.h"

namespace nx::opc {

CRuntimeOpcModule::CRuntimeOpcModule(const CLSID& clsid, bool startedByCom, OpcTagDatabase& tags,
                                     OpcApplication& application, const std::u16string& programPath,
                                     ProgramVersion version)
    : RuntimeServicesHolder(tags, application, startedByCom), COpcServerModule(clsid, &runtimeServices) {
  m_record.description = application.LoadString(kDescriptionString);
  m_record.progId = application.LoadString(kProgIdString);
  m_record.commandLine = programPath + u" -opcrun";
  m_record.vendorName = application.LoadString(kVendorString);
  m_record.majorVersion = version.major;
  m_record.minorVersion = version.minor;
  m_record.buildNumber = version.build;
  runtimeServices.SetRegistrationRecord(m_record);
}

bool CRuntimeOpcModule::RegisterServer() { return SelfRegister(Clsid(), m_record); }

bool CRuntimeOpcModule::UnregisterServer() { return SelfUnregister(Clsid(), m_record); }

bool CRuntimeOpcModule::Start() {
  // A suspended server reports success without starting.
  if (m_suspended) return true;
  RequestStart();
  m_started = true;
  return true;
}

bool CRuntimeOpcModule::Stop(bool suspend) {
  if (suspend) m_suspended = true;
  // The exchange lets just one of several concurrent callers run the shutdown. The suspend mark is
  // set before it, so it also holds for a server that was not running.
  if (!m_started.exchange(false)) return false;
  runtimeServices.SetStartedByCom(false);
  RequestShutdown();
  return true;
}

bool CRuntimeOpcModule::Restart() {
  if (!m_started) return false;
  // Stop clears this flag, so it is saved first and put back before Start.
  const bool startedByCom = runtimeServices.IsStartedByCom();
  Stop(false);
  runtimeServices.SetStartedByCom(startedByCom);
  return Start();
}

}  // namespace nx::opc
