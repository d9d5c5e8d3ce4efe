/*
 * Keeps the state and the count of admitted requests under one lock, so that testing the state and
 * counting a request are one step. While "no configuration" stands, the count can only fall.
 */
#include "server/opc/server_state.h"

#include "platform/sync/ordered_mutex.h"

namespace nx::opc {

namespace {

struct ServerState {
  nx::sync::OrderedMutex lock{nx::sync::LockLevel::kServerState};
  std::condition_variable_any idle;
  OPCSERVERSTATE state = OPC_STATUS_NOCONFIG;
  unsigned inProgress = 0;
};

ServerState& State() {
  static ServerState state;
  return state;
}

}  // namespace

void SetServerState(OPCSERVERSTATE state) {
  ServerState& s = State();
  std::unique_lock guard(s.lock);
  s.state = state;
  // The wait gives up the lock so that EndRequest can run. A caller inside its own admitted
  // request would wait for itself.
  if (state == OPC_STATUS_NOCONFIG) s.idle.wait(guard, [&] { return s.inProgress == 0; });
}

OPCSERVERSTATE GetServerState() {
  ServerState& s = State();
  std::lock_guard guard(s.lock);
  return s.state;
}

bool BeginRequest() {
  ServerState& s = State();
  std::lock_guard guard(s.lock);
  if (s.state == OPC_STATUS_NOCONFIG) return false;
  ++s.inProgress;
  return true;
}

void EndRequest() {
  ServerState& s = State();
  std::lock_guard guard(s.lock);
  if (--s.inProgress == 0) s.idle.notify_all();
}

}  // namespace nx::opc
