// The process's OPC server state and the admission of requests. Requests are refused only
// while the state is "no configuration" (before the first start and after a shutdown has
// finished); setting that state waits until no admitted request is left.
#pragma once

#include <condition_variable>
#include <mutex>

#include "platform/opc/opc_types.h"

namespace nx::opc {

void SetServerState(OPCSERVERSTATE state);
OPCSERVERSTATE GetServerState();
// True when the request is admitted; every admitted request ends with EndRequest.
bool BeginRequest();
void EndRequest();
// True while the server runs (long calls ask between their items).
inline bool ServerRunning() { return GetServerState() == OPC_STATUS_RUNNING; }

// Admits the request of one interface method for the method's duration.
class COpcRequestGuard {
 public:
  COpcRequestGuard() : m_admitted(BeginRequest()) {}
  ~COpcRequestGuard() {
    if (m_admitted) EndRequest();
  }
  COpcRequestGuard(const COpcRequestGuard&) = delete;
  COpcRequestGuard& operator=(const COpcRequestGuard&) = delete;
  bool Admitted() const { return m_admitted; }

 private:
  bool m_admitted;
};

}  // namespace nx::opc
