#include "drivers/vallib_3/ports/winsock_users.h"

#include <mutex>

#include "drivers/vallib_3/ports/port_log.h"
#include "drivers/vallib_3/ports/socket_api.h"
#include "platform/net/socket_errors.h"
#include "platform/sync/ordered_mutex.h"

namespace {

nx::sync::OrderedMutex g_usersMutex{nx::sync::LockLevel::kPortState};
int g_users = 0;  // guarded by g_usersMutex

}  // namespace

bool EnterWinsock(const CSocketApi& sockets, CPortLog& log) {
  std::lock_guard lock(g_usersMutex);
  if (g_users == 0) {
    winsock::WSADATA data;
    const int result = sockets.WsaStartup(MAKEWORD(1, 1), &data);
    if (result == WSAVERNOTSUPPORTED) {
      log.WinsockMissing();
      return false;
    }
    if (result != 0) {
      log.WinsockStartupFailed(result);
      return false;
    }
  }
  ++g_users;
  return true;
}

void LeaveWinsock(const CSocketApi& sockets, CPortLog& log) {
  std::lock_guard lock(g_usersMutex);
  if (--g_users == 0 && sockets.WsaCleanup() != 0) log.WinsockCleanupFailed(sockets.WsaGetLastError());
}
