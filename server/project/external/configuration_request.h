// A request of the external configuration interface that runs on the user-interface
// thread: the operation, the client's window and five strings that carry the arguments and
// the results (A driver name; B channel name; C device name; D chosen address; E new name).
//
// Each call of the interface makes its own request, so two callers of one interface object
// never overwrite each other's arguments or results.
#pragma once

#include "platform/mfc/cstring.h"
#include "platform/win/types.h"

namespace nx::project::external {

class ExternalConfigHost;

enum class RequestCode : int {
  kAddChannel = 0,
  kEditChannel = 1,
  kDeleteChannel = 2,
  kRenameChannel = 3,
  kAddDevice = 4,
  kEditDevice = 5,
  kDeleteDevice = 6,
  kRenameDevice = 7,
  kShowSettings = 8,
  kBrowseAddressHints = 9,
  kRebuildAllDevices = 10,
  kRebuildDevice = 11,
};

struct CExternalConfigRequest {
  RequestCode operation = RequestCode::kAddChannel;
  HWND window = nullptr;
  CString a;
  CString b;
  CString c;
  CString d;
  CString e;
  bool success = false;
};

// Performs the request on the user-interface thread and sets its success; an exception
// counts as failure. Requests that show dialogs lend them the client's window.
void OnConfigurationRequest(CExternalConfigRequest& request, ExternalConfigHost& host);

}  // namespace nx::project::external
