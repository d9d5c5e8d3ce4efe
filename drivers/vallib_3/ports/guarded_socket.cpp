#include "drivers/vallib_3/ports/guarded_socket.h"

#include "drivers/vallib_3/ports/socket_api.h"
#include "platform/net/socket_errors.h"

CGuardedSocket::~CGuardedSocket() { Close(); }

void CGuardedSocket::Adopt(winsock::SOCKET socket) {
  std::lock_guard lock(m_mutex);
  if (m_socket != winsock::kInvalidSocket) m_sockets.CloseSocket(m_socket);
  m_socket = socket;
}

void CGuardedSocket::Close() { Adopt(winsock::kInvalidSocket); }

bool CGuardedSocket::IsOpen() const {
  std::lock_guard lock(m_mutex);
  return m_socket != winsock::kInvalidSocket;
}

int CGuardedSocket::Receive(char* buffer, int length, int flags, int& error) {
  std::lock_guard lock(m_mutex);
  error = WSAENOTSOCK;
  if (m_socket == winsock::kInvalidSocket) return winsock::kSocketError;
  const int result = m_sockets.Recv(m_socket, buffer, length, flags);
  error = result == winsock::kSocketError ? m_sockets.WsaGetLastError() : 0;
  return result;
}

int CGuardedSocket::Send(const char* data, int length, int& error) {
  std::lock_guard lock(m_mutex);
  error = WSAENOTSOCK;
  if (m_socket == winsock::kInvalidSocket) return winsock::kSocketError;
  const int result = m_sockets.Send(m_socket, data, length, 0);
  error = result == winsock::kSocketError ? m_sockets.WsaGetLastError() : 0;
  return result;
}

bool CGuardedSocket::WaitWritable(std::chrono::milliseconds limit) {
  std::lock_guard lock(m_mutex);
  if (m_socket == winsock::kInvalidSocket) return false;
  winsock::fd_set writable{};
  winsock::FdSetAdd(writable, m_socket);
  const long long ms = limit.count();
  const winsock::timeval wait{static_cast<LONG>(ms / 1000), static_cast<LONG>((ms % 1000) * 1000)};
  return m_sockets.Select(nullptr, &writable, nullptr, &wait) > 0 && winsock::FdSetHas(writable, m_socket);
}
