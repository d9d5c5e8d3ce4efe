/*
 * Carries out one configuration request by turning its operation code into calls on the project
 * editor or the host. Existing objects are looked up by the names in the request, and results such
 * as an edited name or a chosen address hint are written back into it. Operations that show
 * dialogs run between the host's begin and end calls, and the outcome lands in the request's
 * success field.
 */
#include "server/project/external/configuration_request.h"

#include "common/contract/channel.h"
#include "common/contract/device.h"
#include "platform/ui/message_box.h"
#include "platform/ui/window.h"
#include "server/model/dialogs/address_hint_dialog.h"
#include "server/model/driver_host/driver_table.h"
#include "server/project/editing/project_editor.h"
#include "server/project/external/external_config_host.h"
#include "server/project/project.h"

namespace nx::project::external {

namespace {

// Has to agree with Run: an operation that opens a dialog but has no case here would run without
// the host's begin and end calls.
bool ShowsDialogs(RequestCode code) {
  switch (code) {
    case RequestCode::kAddChannel:
    case RequestCode::kEditChannel:
    case RequestCode::kAddDevice:
    case RequestCode::kEditDevice:
    case RequestCode::kShowSettings:
    case RequestCode::kBrowseAddressHints:
      return true;
    default:
      return false;
  }
}

class RequestRunner {
 public:
  RequestRunner(CExternalConfigRequest& request, ExternalConfigHost& host, CWnd* client)
      : m_request(request), m_host(host), m_editor(host.GetEditor()), m_client(client) {}

  bool Run() {
    CExternalConfigRequest& r = m_request;
    switch (r.operation) {
      case RequestCode::kAddChannel:
        return m_editor.AddChannel(m_host.GetDriverTable().FindDriver(r.a), r.b, m_client) != 0;
      case RequestCode::kEditChannel:
        return Edit(Channel(), r.b);
      case RequestCode::kDeleteChannel:
        return Delete(Channel());
      case RequestCode::kRenameChannel:
        return Rename(Channel());
      case RequestCode::kAddDevice: {
        CTableObj* channel = Channel();
        // The null test comes first, so a missing channel fails the request before the editor is
        // called.
        return channel != nullptr && m_editor.AddDevice(static_cast<CChannel*>(channel), r.c, m_client) != 0;
      }
      case RequestCode::kEditDevice:
        return Edit(Device(), r.c);
      case RequestCode::kDeleteDevice:
        return Delete(Device());
      case RequestCode::kRenameDevice:
        return Rename(Device());
      case RequestCode::kShowSettings:
        m_host.ShowSettings(m_client);
        return true;
      case RequestCode::kBrowseAddressHints:
        return BrowseAddressHints();
      case RequestCode::kRebuildAllDevices:
        return m_editor.RebuildAllDevices();
      case RequestCode::kRebuildDevice: {
        CTableObj* device = Device();
        return device != nullptr && m_editor.RebuildDevice(device);
      }
    }
    // Reached when the operation matches no case; the request then fails.
    return false;
  }

 private:
  CTableObj* Channel() { return m_editor.GetProject().FindObject(m_request.b, kRecordChannel); }
  // A device is found by its dotted path: Channel1 in b and Device1 in c give Channel1.Device1.
  CTableObj* Device() {
    CString path;
    path.Format(u"%s.%s", static_cast<const WCHAR*>(m_request.b), static_cast<const WCHAR*>(m_request.c));
    return m_editor.GetProject().FindObject(path, kRecordDevice);
  }
  // True means that the object was found, whatever happened in the dialog. The name is copied back
  // afterwards because the edit may have changed it.
  bool Edit(CTableObj* object, CString& name) {
    if (object == nullptr) return false;
    m_editor.EditObject(object, m_client);
    name = object->GetName();
    return true;
  }
  bool Delete(CTableObj* object) {
    // Refused while client items use it, as the main window's delete is.
    if (object == nullptr || object->GetRefCount() != 0) return false;
    m_editor.DeleteObject(object, true);
    return true;
  }
  bool Rename(CTableObj* object) { return object != nullptr && m_editor.RenameObject(object, m_request.e); }
  bool BrowseAddressHints() {
    CTableObj* device = Device();
    if (device == nullptr) return false;
    CAddressHintDialog dialog(static_cast<CDevice*>(device), m_client);
    // Closing the dialog without OK leaves d as it was, and the request still succeeds.
    if (dialog.DoModal() == IDOK) m_request.d = dialog.GetHint();
    return true;
  }

  CExternalConfigRequest& m_request;
  ExternalConfigHost& m_host;
  editing::CProjectEditor& m_editor;
  CWnd* m_client;
};

}  // namespace

void OnConfigurationRequest(CExternalConfigRequest& request, ExternalConfigHost& host) {
  const bool dialogs = ShowsDialogs(request.operation);
  CWnd* client = request.window != nullptr ? CWnd::FromHandle(request.window) : nullptr;
  if (dialogs) host.BeginClientDialogs(client);
  try {
    // An exception becomes a failed request here; if it escaped, EndClientDialogs would be skipped
    // after BeginClientDialogs had already run.
    request.success = RequestRunner(request, host, client).Run();
  } catch (...) {
    request.success = false;
  }
  if (dialogs) host.EndClientDialogs();
}

}  // namespace nx::project::external
