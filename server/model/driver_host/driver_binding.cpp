// CDriver::BindEntryPoints: the entry points of a driver module, looked up by name in a fixed
// order. The four callback setters are called the moment they are found.
#include "server/model/driver_host/driver.h"
#include "server/model/driver_host/server_callbacks.h"

namespace {

// Looks up entries in one module by export name. The templates keep each pointer's own function
// type, so an entry is written straight into its typed table member. The binder holds only a
// reference and must not outlive the library.
class EntryBinder {
 public:
  explicit EntryBinder(CDynamicLibrary& library) : m_library(library) {}

  // Throws the int -1 when the module does not export the entry.
  template <typename Function>
  void Required(const char* name, Function& entry) {
    if (!m_library.GetProc(name, &entry)) throw -1;
  }
  template <typename Function>
  void Optional(const char* name, Function& entry) {
    // The result is dropped because absence is no error here; code that uses an optional entry
    // tests its pointer for null first.
    m_library.GetProc(name, &entry);
  }

 private:
  CDynamicLibrary& m_library;
};

}  // namespace

// Fills m_entry in place, so a missing required entry leaves the earlier ones bound until
// UnloadDriver clears them, as EnsureLoaded does in its catch block.
void CDriver::BindEntryPoints() {
  EntryBinder bind(*this);
  nx::model::host::DriverEntryPoints& e = m_entry;
  bind.Required("fn_IsAddressValid", e.IsAddressValid);
  bind.Required("fn_GetLastAddressError", e.GetLastAddressError);
  bind.Required("fn_IsDeviceIDValid", e.IsDeviceIDValid);
  bind.Required("fn_GetDriverInfo", e.GetDriverInfo);
  bind.Required("fn_GetModelInfo", e.GetModelInfo);
  bind.Required("fn_GetModelIndex", e.GetModelIndex);
  bind.Optional("fn_GetNewModelName", e.GetNewModelName);
  bind.Required("fn_GetRuntimeFileDependencies", e.GetRuntimeFileDependencies);
  bind.Required("fn_CreateCustomProp", e.CreateCustomProp);
  bind.Required("fn_AssignChannelPropSheet", e.AssignChannelPropSheet);
  bind.Required("fn_AssignDevicePropSheet", e.AssignDevicePropSheet);
  bind.Required("fn_StartScan", e.StartScan);
  bind.Required("fn_StopScan", e.StopScan);
  bind.Required("fn_Rescan", e.Rescan);
  bind.Required("fn_AddTag", e.AddTag);
  bind.Required("fn_RemoveTag", e.RemoveTag);
  bind.Required("fn_WriteTag", e.WriteTag);
  bind.Required("fn_AutoGenerateTagDatabase", e.AutoGenerateTagDatabase);
  bind.Required("fn_Start", e.Start);
  bind.Required("fn_Stop", e.Stop);
  bind.Required("fn_CreateContext", e.CreateContext);
  bind.Required("fn_DeleteContext", e.DeleteContext);
  // When this one is exported, CDriver::IsDeviceIDValid prefers it, because it also receives the
  // device; otherwise the required fn_IsDeviceIDValid answers.
  bind.Optional("fn_IsDeviceIDValidEx", e.IsDeviceIDValidEx);
  bind.Optional("fn_OnDeviceEnableStateChanged", e.OnDeviceEnableStateChanged);
  bind.Optional("fn_OnDeviceIDWizard", e.OnDeviceIDWizard);
  bind.Optional("fn_DescribeDeviceId", e.DescribeDeviceId);
  bind.Optional("fn_LoadSaveGlobalData", e.LoadSaveGlobalData);
  bind.Optional("fn_LoadSaveGlobalDataXml", e.LoadSaveGlobalDataXml);

  // The setters are needed only during binding, so they stay local and out of the table. They come
  // after the table's entries: a driver that lacks a required one is rejected before it receives
  // any callback.
  nx::model::host::SetLogMessageCallbackEntry setLog = nullptr;
  bind.Required("fn_SetLogMessageCallback", setLog);
  setLog(fnDriverLogMsg);
  nx::model::host::SetGetChannelCallbackEntry setGetChannel = nullptr;
  bind.Required("fn_SetDriverGetChannelCallback", setGetChannel);
  setGetChannel(fnDriverGetChannel);
  nx::model::host::SetShowHelpCallbackEntry setShowHelp = nullptr;
  bind.Required("fn_SetDriverShowHelpCallback", setShowHelp);
  setShowHelp(fnDriverShowHelp);
  // Starts as null so that the test below can tell whether the driver exports this optional
  // setter.
  nx::model::host::SetResolveHostCallbackEntry setResolveHost = nullptr;
  bind.Optional("fn_SetAsyncHostResolverCallback", setResolveHost);
  if (setResolveHost != nullptr) setResolveHost(fnResolveHostByName);
}
