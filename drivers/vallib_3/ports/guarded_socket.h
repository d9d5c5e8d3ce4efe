// A socket of a port with the lock under which it is used and closed: a thread may close it
// (a device error drops the connection) while the port's thread uses it, so every call on
// it is made under the lock, and none of them blocks.
#pragma once

#include <chrono>
#include <mutex>

#include "common/contract/winsock_api.h"
#include "platform/sync/ordered_mutex.h"

class CSocketApi;

class CGuardedSocket {
 public:
  explicit CGuardedSocket(const CSocketApi& sockets) : m_sockets(sockets) {}
  // Closes the socket held.
  ~CGuardedSocket();
  CGuardedSocket(const CGuardedSocket&) = delete;
  CGuardedSocket& operator=(const CGuardedSocket&) = delete;

  // Takes over a socket (non-blocking), closing the one held before.
  void Adopt(winsock::SOCKET socket);
  void Close();
  bool IsOpen() const;

  // One receive or send on the socket held: the result, and when it is kSocketError the
  // error (WSAENOTSOCK when no socket is held).
  int Receive(char* buffer, int length, int flags, int& error);
  int Send(const char* data, int length, int& error);
  // Waits up to `limit` for the socket to become writable; false when it did not or no
  // socket is held.
  bool WaitWritable(std::chrono::milliseconds limit);

 private:
  const CSocketApi& m_sockets;
  mutable nx::sync::OrderedMutex m_mutex{nx::sync::LockLevel::kPortState};
  winsock::SOCKET m_socket = winsock::kInvalidSocket;
};
