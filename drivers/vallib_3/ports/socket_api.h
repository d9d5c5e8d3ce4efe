// The socket functions of a port, bound by name from the socket wrapper "socket_shim.edl"
// in the driver module's folder; the framework links no socket library. Eighteen exports
// are required; GETHOSTNAME and GETHOSTBYNAME are optional. Each call passes its arguments
// to the export unchanged and returns its result; the required ones may be called only
// while the API is bound.
#pragma once

#include <string_view>

#include "common/contract/winsock_api.h"
#include "drivers/vallib_3/extension_dll.h"

class CSocketApi {
 public:
  CSocketApi() = default;
  CSocketApi(const CSocketApi&) = delete;
  CSocketApi& operator=(const CSocketApi&) = delete;

  // Loads the wrapper from `folder` (ending with a separator) and binds its exports in
  // order; a missing wrapper or required export leaves the API unbound and the wrapper
  // released. Destruction releases it.
  void Bind(std::u16string_view folder);
  bool IsBound() const { return m_library.IsLoaded(); }

  int WsaStartup(WORD version, winsock::WSADATA* data) const { return m_wsaStartup(version, data); }
  int WsaCleanup() const { return m_wsaCleanup(); }
  int WsaGetLastError() const { return m_wsaGetLastError(); }
  int Bind(winsock::SOCKET s, const winsock::sockaddr* address, int length) const { return m_bind(s, address, length); }
  int CloseSocket(winsock::SOCKET s) const { return m_closeSocket(s); }
  int Connect(winsock::SOCKET s, const winsock::sockaddr* address, int length) const {
    return m_connect(s, address, length);
  }
  int IoctlSocket(winsock::SOCKET s, LONG command, ULONG* argument) const {
    return m_ioctlSocket(s, command, argument);
  }
  int SetSockOpt(winsock::SOCKET s, int level, int option, const char* value, int length) const {
    return m_setSockOpt(s, level, option, value, length);
  }
  ULONG Htonl(ULONG value) const { return m_htonl(value); }
  USHORT Htons(USHORT value) const { return m_htons(value); }
  int Recv(winsock::SOCKET s, char* buffer, int length, int flags) const { return m_recv(s, buffer, length, flags); }
  int Select(winsock::fd_set* readable, winsock::fd_set* writable, winsock::fd_set* failed,
             const winsock::timeval* limit) const {
    return m_select(0, readable, writable, failed, limit);
  }
  int Send(winsock::SOCKET s, const char* data, int length, int flags) const { return m_send(s, data, length, flags); }
  winsock::SOCKET Socket(int family, int type, int protocol) const { return m_socket(family, type, protocol); }
  int Listen(winsock::SOCKET s, int backlog) const { return m_listen(s, backlog); }
  winsock::SOCKET Accept(winsock::SOCKET s, winsock::sockaddr* address, int* length) const {
    return m_accept(s, address, length);
  }
  int RecvFrom(winsock::SOCKET s, char* buffer, int length, int flags, winsock::sockaddr* from, int* fromLength) const {
    return m_recvFrom(s, buffer, length, flags, from, fromLength);
  }
  int SendTo(winsock::SOCKET s, const char* data, int length, int flags, const winsock::sockaddr* to,
             int toLength) const {
    return m_sendTo(s, data, length, flags, to, toLength);
  }
  // -1 when the wrapper lacks GETHOSTNAME.
  int GetHostName(char* name, int length) const { return m_getHostName != nullptr ? m_getHostName(name, length) : -1; }
  // Null when the wrapper lacks GETHOSTBYNAME.
  winsock::hostent* GetHostByName(const char* name) const {
    return m_getHostByName != nullptr ? m_getHostByName(name) : nullptr;
  }

 private:
  bool BindRequired();

  CExtensionDll m_library;
  winsock::WsaStartupFunction m_wsaStartup = nullptr;
  winsock::WsaCleanupFunction m_wsaCleanup = nullptr;
  winsock::WsaGetLastErrorFunction m_wsaGetLastError = nullptr;
  winsock::BindFunction m_bind = nullptr;
  winsock::CloseSocketFunction m_closeSocket = nullptr;
  winsock::ConnectFunction m_connect = nullptr;
  winsock::IoctlSocketFunction m_ioctlSocket = nullptr;
  winsock::SetSockOptFunction m_setSockOpt = nullptr;
  winsock::HtonlFunction m_htonl = nullptr;
  winsock::HtonsFunction m_htons = nullptr;
  winsock::RecvFunction m_recv = nullptr;
  winsock::SelectFunction m_select = nullptr;
  winsock::SendFunction m_send = nullptr;
  winsock::SocketFunction m_socket = nullptr;
  winsock::ListenFunction m_listen = nullptr;
  winsock::AcceptFunction m_accept = nullptr;
  winsock::RecvFromFunction m_recvFrom = nullptr;
  winsock::SendToFunction m_sendTo = nullptr;
  winsock::GetHostNameFunction m_getHostName = nullptr;
  winsock::GetHostByNameFunction m_getHostByName = nullptr;
};
