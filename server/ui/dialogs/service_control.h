// What the service stop dialog needs of the system's service manager: the server's own
// service, opened by name, queried and told to stop. The application supplies the real one;
// tests supply a scripted one.
#pragma once

#include <optional>

#include "platform/mfc/cstring.h"
#include "platform/win/types.h"

namespace nx::configui {

class ServiceControl {
 public:
  enum class State { Stopped, StopPending, Running, Other };
  struct Status {
    State state = State::Other;
    DWORD waitHintMs = 0;  // how long the service expects its next step to take
  };

  virtual ~ServiceControl() = default;
  // The manager of the local machine, then the service in it; each false when refused.
  virtual bool OpenManager() = 0;
  virtual bool OpenService(const CString& name) = 0;
  // Nothing when the query fails.
  virtual std::optional<Status> Query() = 0;
  // Asks the service to stop; false when it refuses.
  virtual bool Stop() = 0;
  virtual void CloseService() = 0;
  virtual void CloseManager() = 0;
  // Waits before the next query.
  virtual void Sleep(DWORD ms) = 0;
};

}  // namespace nx::configui
