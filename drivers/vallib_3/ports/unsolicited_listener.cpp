#include "drivers/vallib_3/ports/unsolicited_listener.h"

#include <array>

#include "common/contract/channel.h"
#include "drivers/vallib_3/ports/encapsulation_target.h"
#include "drivers/vallib_3/ports/socket_transfer.h"
#include "drivers/vallib_3/ports/winsock_users.h"
#include "platform/net/socket_errors.h"

namespace {

using namespace std::chrono_literals;

constexpr std::chrono::milliseconds kPassWait{5};
constexpr std::chrono::milliseconds kListenWait{10};
constexpr std::chrono::milliseconds kCloseBound{2500};
constexpr int kReceiveSize = 1024;

}  // namespace

ListenerConfig ListenerConfigOf(CChannel& channel) {
  DWORD adapter = kNoAddress;
  channel.GetNetworkAdapterInfo(&adapter);
  return {.adapter = adapter == kNoAddress ? 0 : adapter,
          .port = channel.GetUnsolicitedEncapsulationPort(),
          .protocol = channel.GetUnsolicitedEncapsulationProtocol()};
}

CUnsolicitedListener::CUnsolicitedListener(PortResources& port, const ListenerConfig& config)
    : m_port(port), m_config(config) {}

bool CUnsolicitedListener::Start() {
  if (!m_port.thread.Start([session = shared_from_this()](CIoThread::Run& run) { session->Serve(run); })) {
    m_port.Log().IoThreadFailed();
    return false;
  }
  m_ready = true;
  return true;
}

bool CUnsolicitedListener::IsOpen() const { return m_ready && m_port.thread.IsRunning(); }

DWORD CUnsolicitedListener::Send(const BYTE* data, DWORD length, bool, CDevice* device) {
  return m_ready && m_transmit.Put(data, length, device) ? length : 0;
}

bool CUnsolicitedListener::SendChar(BYTE character, CDevice* device) { return Send(&character, 1, false, device) == 1; }

void CUnsolicitedListener::Close() {
  m_ready = false;
  m_port.thread.Stop(kCloseBound);  // the threads close their sockets on their way out
}

void CUnsolicitedListener::Serve(CIoThread::Run& run) {
  if (!EnterWinsock(m_port.sockets, m_port.Log())) return;
  const winsock::SOCKET socket = OpenListeningSocket();
  if (socket == winsock::kInvalidSocket) {
    while (run.Sleep(kListenWait)) {
    }
  } else if (m_config.protocol != 0) {
    AcceptConnections(socket, run);
  } else {
    ServeDatagrams(socket, run);
  }
  if (socket != winsock::kInvalidSocket) m_port.sockets.CloseSocket(socket);
  LeaveWinsock(m_port.sockets, m_port.Log());
}

// A non-blocking socket bound to the configured address and port, listening for TCP; an
// invalid socket when any step fails.
winsock::SOCKET CUnsolicitedListener::OpenListeningSocket() {
  const CSocketApi& api = m_port.sockets;
  const bool tcp = m_config.protocol != 0;
  const winsock::SOCKET socket =
      api.Socket(winsock::kWsAfInet, tcp ? winsock::kWsSockStream : winsock::kWsSockDgram, 0);
  if (socket == winsock::kInvalidSocket) return socket;
  // A listener that restarts must get its port back while old connections linger.
  const int on = 1;
  if (tcp) {
    api.SetSockOpt(socket, winsock::kWsSolSocket, winsock::kWsSoReuseAddr, reinterpret_cast<const char*>(&on),
                   sizeof on);
  }
  winsock::sockaddr_in local{};
  local.sin_family = winsock::kWsAfInet;
  local.sin_port = api.Htons(static_cast<USHORT>(m_config.port));
  local.sin_addr.s_addr = m_config.adapter;
  ULONG nonBlocking = 1;
  const bool ready = api.Bind(socket, reinterpret_cast<const winsock::sockaddr*>(&local), sizeof local) == 0 &&
                     (!tcp || api.Listen(socket, winsock::kWsSoMaxConn) == 0) &&
                     api.IoctlSocket(socket, winsock::kWsFionbio, &nonBlocking) == 0;
  if (ready) return socket;
  api.CloseSocket(socket);
  return winsock::kInvalidSocket;
}

// Accepts connections one after the other until the run stops or an accept fails; each new
// connection first ends the one before it.
void CUnsolicitedListener::AcceptConnections(winsock::SOCKET listening, CIoThread::Run& run) {
  const CSocketApi& api = m_port.sockets;
  CIoThread connectionThread;
  while (!run.StopRequested()) {
    if (!WaitReadable(listening)) continue;
    const winsock::SOCKET connection = api.Accept(listening, nullptr, nullptr);
    if (connection == winsock::kInvalidSocket) {
      if (api.WsaGetLastError() == WSAEWOULDBLOCK) continue;  // the caller gave up meanwhile
      break;
    }
    connectionThread.Stop(CIoThread::kNoLimit);
    ULONG nonBlocking = 1;
    const bool started = api.IoctlSocket(connection, winsock::kWsFionbio, &nonBlocking) == 0 &&
                         connectionThread.Start([this, connection](CIoThread::Run& connectionRun) {
                           ServeConnection(connection, connectionRun);
                         });
    if (!started) api.CloseSocket(connection);
  }
}

bool CUnsolicitedListener::WaitReadable(winsock::SOCKET socket) {
  winsock::fd_set readable{};
  winsock::FdSetAdd(readable, socket);
  const winsock::timeval wait{0, static_cast<LONG>(kListenWait.count() * 1000)};
  return m_port.sockets.Select(&readable, nullptr, nullptr, &wait) > 0;
}

void CUnsolicitedListener::ServeConnection(winsock::SOCKET connection, CIoThread::Run& run) {
  CGuardedSocket socket(m_port.sockets);
  socket.Adopt(connection);
  while (!run.StopRequested() && ReceiveStep(socket) && SendStep(socket, run)) run.Sleep(kPassWait);
}

// False when the peer closed or the receive failed.
bool CUnsolicitedListener::ReceiveStep(CGuardedSocket& connection) {
  std::array<char, kReceiveSize> buffer;
  int error = 0;
  const int received = connection.Receive(buffer.data(), kReceiveSize, 0, error);
  if (received > 0) {
    DeliverReceived(m_port, reinterpret_cast<const BYTE*>(buffer.data()), static_cast<DWORD>(received));
    return true;
  }
  return received < 0 && error == WSAEWOULDBLOCK;
}

// False when a waiting frame could not be sent (the frame is dropped).
bool CUnsolicitedListener::SendStep(CGuardedSocket& connection, CIoThread::Run& run) {
  std::vector<BYTE> frame;
  if (!m_transmit.Peek(frame)) return true;
  DiscardInput(connection);
  const SendOutcome outcome = SendWhole(connection, frame, run);
  m_transmit.Drop();
  if (outcome == SendOutcome::Sent) m_port.site.Channel()->OnTxFrame(frame.data(), static_cast<DWORD>(frame.size()));
  return outcome == SendOutcome::Sent;
}

void CUnsolicitedListener::ServeDatagrams(winsock::SOCKET socket, CIoThread::Run& run) {
  const CSocketApi& api = m_port.sockets;
  std::array<char, kReceiveSize> buffer;
  do {
    winsock::sockaddr_in sender{};
    int senderLength = sizeof sender;
    const int received = api.RecvFrom(socket, buffer.data(), kReceiveSize, 0,
                                      reinterpret_cast<winsock::sockaddr*>(&sender), &senderLength);
    const bool haveSender = received >= 0;
    if (received > 0) {
      DeliverReceived(m_port, reinterpret_cast<const BYTE*>(buffer.data()), static_cast<DWORD>(received));
    }
    if (received < 0) {
      const int error = api.WsaGetLastError();
      if (error != WSAEWOULDBLOCK && error != WSAEMSGSIZE) break;
    }
    std::vector<BYTE> frame;
    if (!m_transmit.Peek(frame)) continue;
    m_transmit.Drop();
    if (!haveSender) continue;  // the frame answers no datagram of this pass
    const int sent = api.SendTo(socket, reinterpret_cast<const char*>(frame.data()), static_cast<int>(frame.size()), 0,
                                reinterpret_cast<const winsock::sockaddr*>(&sender), sizeof sender);
    if (sent > 0) m_port.site.Channel()->OnTxFrame(frame.data(), static_cast<DWORD>(sent));
    if (sent < 0 && api.WsaGetLastError() != WSAEWOULDBLOCK) break;
  } while (run.Sleep(kPassWait));
}
