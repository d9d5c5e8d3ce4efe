// CDriver: the requests of the server to a bound driver. Most load the module on demand;
// a load that fails is caught, the module released and the request answered with its
// failure value without calling the driver.
#include <filesystem>
#include <system_error>

#include "common/contract/device.h"
#include "platform/paths/paths.h"
#include "platform/ui/beep.h"
#include "platform/ui/help.h"
#include "server/model/driver_host/driver.h"
#include "server/model/driver_host/runtime_services.h"
#include "server/model/driver_host/server_messages.h"
#include "server/model/driver_host/server_strings.h"
#include "server/model/driver_host/wrapper_bindings.h"

namespace {

constexpr UINT kHelpCommandContext = 1;
constexpr DWORD kModelHelpContextBase = 1000;
constexpr UINT kSimpleBeep = 0xFFFFFFFFu;

// The server text must hold exactly one string placeholder, which takes the argument.
CString FormatServerText(UINT messageId, const WCHAR* argument) {
  CString text;
  text.Format(nx::model::host::ServerText(messageId), argument);
  return text;
}

}  // namespace

int CDriver::Start(CChannel* channel) {
  if (!EnsureLoaded()) return 0;
  try {
    // Counted before the driver runs, so only the step from 0 to 1 starts it; later channels go
    // straight to their context.
    if (++m_useCount == 1) {
      LogEventById(nx::model::host::kMsgDriverStarting, GetDriverName());
      nx::model::host::Application& app = nx::model::host::App();
      // A refusal is turned into a throw so that it shares the undo path with an exception from
      // the driver itself.
      if (m_entry.Start(app.GetInstanceHandle(), app.GetMainWindow()) == 0) throw -1;
    }
  } catch (...) {
    // Back to 0, so the next channel tries the driver's Start again. The module stays loaded.
    --m_useCount;
    return 0;
  }
  try {
    m_entry.CreateContext(channel);
  } catch (...) {
    // Withdraws this channel's use. If it was the only one, the driver started above is stopped
    // again; with two others running the count goes from 3 to 2 and the driver carries on.
    if (--m_useCount == 0) {
      LogEventById(nx::model::host::kMsgDriverStopping, GetDriverName());
      m_entry.Stop();
    }
    return 0;
  }
  return 1;
}

void CDriver::Stop(CChannel* channel) {
  // Only a started channel has a context to delete.
  if (!IsLoaded() || m_useCount == 0) return;
  try {
    // An exception here is swallowed so that the count below still drops; otherwise the driver
    // would never reach its last stop.
    m_entry.DeleteContext(channel);
  } catch (...) {
  }
  if (--m_useCount != 0) return;
  LogEventById(nx::model::host::kMsgDriverStopping, GetDriverName());
  m_entry.Stop();
  // Channels and devices still hold custom property objects made by such a driver.
  if ((GetFlags() & (kDriverFlagDeviceProperties | kDriverFlagChannelProperties)) != 0) return;
  UnloadDriver();
  // The name is still valid after the unload because it lives in m_info, not in the module.
  LogEventById(nx::model::host::kMsgDriverUnloaded, GetDriverName());
}

void CDriver::AutoGenerateTagDatabase(CChannel* channel, CDevice* device) {
  CString qualifiedName;
  device->GetQualifiedName(qualifiedName);
  LogEventById(nx::model::host::kMsgGeneratingTags, static_cast<const WCHAR*>(qualifiedName));
  // Called without loading or a null test, so the module must already be loaded.
  m_entry.AutoGenerateTagDatabase(channel, device);
}

bool CDriver::IsAddressValid(CDevice* device, CString& address, int& dataType, int& access, bool showHelp,
                             bool retryDefault) {
  if (!EnsureLoaded()) {
    if (showHelp) {
      // With no module loaded, GetLastAddressError supplies the server's own text naming the
      // driver, not a text from the driver.
      MessageBoxByType(GetLastAddressError(),
                       nx::model::host::EventTypeOfMessage(nx::model::host::kMsgAddressCheckNoDriver));
    }
    return false;
  }
  // The driver offers its help with a refusal; without a help file the server tells the refusal
  // itself and says so instead.
  const bool offerHelp = showHelp && HasHelpFile();
  // The entry returns 0 for a valid address, the reverse of this method's result. The address,
  // data type and access are passed by reference, so the caller sees what the driver changed.
  if (m_entry.IsAddressValid(device, address, dataType, access, offerHelp, retryDefault) == 0) return true;
  if (showHelp && !offerHelp) {
    // Shows the driver's refusal, a blank line, then the path of the help file that is not there.
    MessageBoxByType(GetLastAddressError() + u"\n\n" + FormatServerText(nx::model::host::kMsgNoHelpFile, m_helpPath),
                     nx::model::host::kEventWarning);
  }
  return false;
}

bool CDriver::HasHelpFile() const {
  std::error_code error;
  // Looked up at each call, so a help file added or removed while the server runs is noticed. The
  // error_code overload reports a failed lookup as false instead of throwing.
  return std::filesystem::is_regular_file(nx::paths::ToOs(std::u16string_view(m_helpPath)), error);
}

CString CDriver::GetLastAddressError() {
  // The driver's text is available only while the module is loaded; otherwise the server's message
  // with the driver's name stands in.
  if (IsLoaded()) return CString(m_entry.GetLastAddressError());
  return FormatServerText(nx::model::host::kMsgAddressCheckNoDriver, GetDriverName());
}

int CDriver::IsDeviceIDValid(CChannel* channel, CDevice* device, const WCHAR* model, CString& deviceId,
                             CString* errorText) {
  if (!EnsureLoaded()) return 0;
  if (m_entry.IsDeviceIDValidEx != nullptr) {
    return m_entry.IsDeviceIDValidEx(channel, device, model, deviceId, errorText);
  }
  return m_entry.IsDeviceIDValid(channel, model, deviceId, errorText);
}

CCustomProp* CDriver::CreateCustomProp(CTableObj* record, CCustomProp* source) {
  // Callers get null when the driver cannot be loaded. Objects made here are the reason Stop keeps
  // some drivers loaded.
  if (!EnsureLoaded()) return nullptr;
  return m_entry.CreateCustomProp(record, source);
}

void CDriver::AssignChannelPropSheet(CDriverPageEntry* pageEntry) {
  if (EnsureLoaded()) m_entry.AssignChannelPropSheet(pageEntry);
}

void CDriver::AssignDevicePropSheet(CDriverPageEntry* pageEntry) {
  if (EnsureLoaded()) m_entry.AssignDevicePropSheet(pageEntry);
}

void CDriver::OnDeviceEnableStateChanged(CChannel* channel, CDevice* device, bool enabled) {
  // Never loads the module: a null entry means either that it is not loaded or that the driver
  // does not export this one, and both are ignored.
  if (m_entry.OnDeviceEnableStateChanged == nullptr) return;
  try {
    m_entry.OnDeviceEnableStateChanged(channel, device, enabled);
  } catch (...) {
  }
}

int CDriver::OnDeviceIDWizard(CWnd* page, CChannel* channel, CDevice* device, CString& deviceId) {
  // As with the enable notice, nothing is loaded here; 0 tells the caller that no device ID was
  // chosen.
  if (m_entry.OnDeviceIDWizard == nullptr) return 0;
  try {
    return m_entry.OnDeviceIDWizard(page, channel, device, deviceId);
  } catch (...) {
    return 0;
  }
}

bool CDriver::DescribeDeviceId(const WCHAR* model, const WCHAR* deviceId, CString& target, CString& howToType) {
  // The order matters: loading binds the table, so the entry can be tested only afterwards. Null
  // texts are turned away before they reach the driver.
  if (!EnsureLoaded() || m_entry.DescribeDeviceId == nullptr || model == nullptr || deviceId == nullptr) return false;
  try {
    return m_entry.DescribeDeviceId(model, deviceId, target, howToType) != 0;
  } catch (...) {
    return false;
  }
}

int CDriver::LoadSaveGlobalData(int load, CFile* file) {
  // A driver without this entry gives the same 0 as one that failed to load or to transfer its
  // data.
  if (!EnsureLoaded() || m_entry.LoadSaveGlobalData == nullptr) return 0;
  return m_entry.LoadSaveGlobalData(load, file);
}

int CDriver::LoadSaveGlobalDataXml(int load, CXmlFile* xml, void* parent, const WCHAR* prefix) {
  if (!EnsureLoaded() || m_entry.LoadSaveGlobalDataXml == nullptr) return 0;
  return m_entry.LoadSaveGlobalDataXml(load, xml, parent, prefix);
}

int CDriver::ShowHelp(UINT command, DWORD data) {
  if (m_helpPath.Find(u".chm") >= 0) {
    // Only the context command carries its number to HTML Help; any other command opens the file's
    // default topic and drops the data.
    const bool context = command == kHelpCommandContext;
    CHelpwrapBinding* helpwrap = nx::model::host::App().GetHelpwrap();
    // No owner window: the desktop's.
    const bool shown =
        helpwrap != nullptr && helpwrap->HtmlHelp(nullptr, m_helpPath, context ? HH_HELP_CONTEXT : HH_DISPLAY_TOPIC,
                                                  context ? data : 0) != nullptr;
    if (!shown)
      MessageBoxByType(FormatServerText(nx::model::host::kMsgHelpFileNotOpened, m_helpPath),
                       nx::model::host::kEventWarning);
  } else if (m_helpPath.Find(u".hlp") >= 0) {
    // This help system takes the command and data unchanged.
    WinHelpW(nx::model::host::App().GetMainWindow(), m_helpPath, command, data);
  } else {
    // The path names neither kind of help file, so a beep is the only answer.
    MessageBeep(kSimpleBeep);
  }
  return 1;
}

int CDriver::ShowModelHelp(const WCHAR* model) {
  if (!EnsureLoaded()) return 0;
  // Each model's topic number is its index plus 1000, so index 3 opens topic 1003. The index comes
  // from the driver, which is why the module must be loaded first.
  return ShowHelp(kHelpCommandContext, static_cast<DWORD>(m_entry.GetModelIndex(model)) + kModelHelpContextBase);
}
