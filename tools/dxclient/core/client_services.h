// What the client's records need from the application around them: the busy indicator shown
// while a slow call runs, message boxes, the lost-server queue and the local machine's label.
// The application fills it with its dialogs; tests with scripted stand-ins.
#pragma once

#include <functional>
#include <memory>

#include "platform/mfc/cstring.h"
#include "tools/dxclient/core/reconnection.h"

namespace nx::dxclient {

// The busy dialog while a call runs on a worker thread: it pumps its own messages when asked
// and tells whether the user pressed its Cancel button. Destroying it closes it.
class BusyIndicator {
 public:
  virtual ~BusyIndicator() = default;
  virtual bool Cancelled() = 0;
};

struct ClientServices {
  // Opens the busy indicator with `message`; null (or an empty function): none, never cancelled.
  std::function<std::unique_ptr<BusyIndicator>(const CString& message)> showBusy;
  // Shows the message box with the text `message` and an OK button.
  std::function<void(const CString& message)> showMessage;
  // Where servers that stopped answering or shut down are queued (the reconnection worker's).
  CWorkQueue<ReconnectableServer>* lostServers = nullptr;
};

}  // namespace nx::dxclient
