/*
 * Loads the socket wrapper and fills the function pointers that the inline calls in the header go
 * through. Binding is all or nothing for the required exports, and the loaded library itself is
 * the mark of success.
 */
#include "drivers/vallib_3/ports/socket_api.h"

#include <string>

#include "platform/paths/paths.h"

void CSocketApi::Bind(std::u16string_view folder) {
  const std::u16string path = nx::paths::Join(folder, kSocketShimFileName);
  if (!m_library.Load(path.c_str())) return;
  if (!BindRequired()) {
    // Freeing the library makes IsBound false. Pointers found before the gap are not cleared here,
    // so callers must go by IsBound.
    m_library.Free();
    return;
  }
  // Results are ignored: a missing optional export leaves its pointer null, which the header's
  // wrappers check.
  m_library.GetProc("GETHOSTNAME", m_getHostName);
  m_library.GetProc("GETHOSTBYNAME", m_getHostByName);
}

// In binding order; the first missing export ends the binding.
bool CSocketApi::BindRequired() {
  return m_library.GetProc("WSASTARTUP", m_wsaStartup) && m_library.GetProc("WSACLEANUP", m_wsaCleanup) &&
         m_library.GetProc("WSAGETLASTERROR", m_wsaGetLastError) && m_library.GetProc("BIND", m_bind) &&
         m_library.GetProc("CLOSESOCKET", m_closeSocket) && m_library.GetProc("CONNECT", m_connect) &&
         m_library.GetProc("IOCTLSOCKET", m_ioctlSocket) && m_library.GetProc("SETSOCKOPT", m_setSockOpt) &&
         m_library.GetProc("HTONL", m_htonl) && m_library.GetProc("HTONS", m_htons) &&
         m_library.GetProc("RECV", m_recv) && m_library.GetProc("SELECT", m_select) &&
         m_library.GetProc("SEND", m_send) && m_library.GetProc("SOCKETVW", m_socket) &&
         m_library.GetProc("LISTEN", m_listen) && m_library.GetProc("ACCEPT", m_accept) &&
         m_library.GetProc("RECVFROM", m_recvFrom) && m_library.GetProc("SENDTO", m_sendTo);
}
