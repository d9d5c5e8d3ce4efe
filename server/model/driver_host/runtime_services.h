// What the driver host, the server callbacks and the host-name resolver need of the server's
// runtime: the application object, the event log and the settings. The runtime installs
// its objects here at start-up and withdraws them at shut-down; until it does (and in tests
// that install none) a neutral stand-in answers each question.
#pragma once

#include "platform/mfc/cstring.h"
#include "platform/win/types.h"
#include "server/model/driver_host/service_slot.h"

class CDriverTable;
class CHelpwrapBinding;
class CHostResolver;
class CTable;

namespace nx::model::host {

// The server's event log. Event types: 0 information, 1 warning, 2 error, 3 the fourth kind.
class EventLog {
 public:
  virtual ~EventLog() = default;
  // A null source stands for the server itself.
  virtual void AddEvent(int eventType, const WCHAR* text, const WCHAR* source) = 0;
};

// The application object, as far as this layer asks it.
class Application {
 public:
  virtual ~Application() = default;
  virtual HINSTANCE GetInstanceHandle() = 0;
  virtual HWND GetMainWindow() = 0;
  // The module that holds the server's message texts (null: the program).
  virtual HMODULE GetResourceModule() = 0;
  // The extension of help files, with its dot (".chm").
  virtual CString GetHelpFileExtension() = 0;
  // Full path of the server's ini file.
  virtual CString GetProfilePath() = 0;
  // Null while the runtime has none.
  virtual CHelpwrapBinding* GetHelpwrap() = 0;
  virtual CDriverTable* GetDriverTable() = 0;
  // The project's channel table.
  virtual CTable* GetChannelTable() = 0;
  virtual CHostResolver* GetHostResolver() = 0;
  virtual void BeginWaitCursor() = 0;
  virtual void EndWaitCursor() = 0;
};

// General settings of the server.
class Settings {
 public:
  virtual ~Settings() = default;
  // "TTL Cache (sec)": how long the resolver keeps an answer.
  virtual DWORD GetResolverCacheSeconds() = 0;
  // "CSV Delimiter": the field separator of CSV import and export, ',' or ';'.
  virtual WCHAR GetCsvDelimiter() = 0;
};

struct RuntimeServices {
  Application* application = nullptr;
  EventLog* eventLog = nullptr;
  Settings* settings = nullptr;
};

// Installs the services (null members: the neutral stand-ins) and returns the previous ones.
RuntimeServices InstallRuntimeServices(RuntimeServices services);

Application& App();
EventLog& Log();
Settings& ServerSettings();

// Installs services for the lifetime of the object and restores the previous ones after.
using ScopedRuntimeServices = ScopedInstall<RuntimeServices, InstallRuntimeServices>;

}  // namespace nx::model::host
