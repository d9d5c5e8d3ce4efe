// The program's OPC server module: the registration texts, the start, stop and restart that
// the application shell calls, and the services that bind the server to the project.
#pragma once

#include <atomic>
#include <string>

#include "server/opc/runtime_opc_services.h"
#include "server/opc/server_module.h"

namespace nx::opc {

// The program file's version as the version resource gives it.
struct ProgramVersion {
  std::uint16_t major = 0;
  std::uint16_t minor = 0;
  std::uint16_t build = 0;
};

// Holds the services so that they exist before the module that points to them.
struct RuntimeServicesHolder {
  RuntimeServicesHolder(OpcTagDatabase& tags, OpcApplication& application, bool startedByCom)
      : runtimeServices(tags, application, startedByCom) {}
  CRuntimeOpcServices runtimeServices;
};

class CRuntimeOpcModule final : private RuntimeServicesHolder, public COpcServerModule {
 public:
  // Resource strings of the registration texts.
  static constexpr UINT kDescriptionString = 20004;
  static constexpr UINT kProgIdString = 20014;
  static constexpr UINT kVendorString = 20001;

  // `programPath` is the program file's full path; COM starts it with " -opcrun".
  CRuntimeOpcModule(const CLSID& clsid, bool startedByCom, OpcTagDatabase& tags, OpcApplication& application,
                    const std::u16string& programPath, ProgramVersion version);

  bool RegisterServer();
  bool UnregisterServer();
  // Registers the class object and runs the server; does nothing once stopped for good.
  bool Start();
  // Shuts all clients down; `suspend` stops the server for the rest of the process.
  bool Stop(bool suspend);
  // Stop and start again, keeping the started-by-COM flag.
  bool Restart();

  CRuntimeOpcServices& RuntimeServices() { return runtimeServices; }
  // The close-when-idle mark: set when the main window hid itself instead of closing because
  // clients were connected, so that the last client's leave closes the project without
  // asking; the application clears it when the server is to keep running.
  void SetCloseWhenIdle(bool on) { m_closeWhenIdle = on; }
  bool IsCloseWhenIdle() const { return m_closeWhenIdle.load(); }
  const OpcRegistrationRecord& Record() const { return m_record; }

 private:
  OpcRegistrationRecord m_record;
  std::atomic<bool> m_started{false};
  std::atomic<bool> m_suspended{false};
  std::atomic<bool> m_closeWhenIdle{false};
};

}  // namespace nx::opc
