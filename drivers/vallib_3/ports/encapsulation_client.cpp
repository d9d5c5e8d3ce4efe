#include "drivers/vallib_3/ports/encapsulation_client.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "common/contract/channel.h"
#include "common/contract/driver_info.h"
#include "drivers/vallib_3/ports/socket_transfer.h"
#include "drivers/vallib_3/ports/winsock_users.h"
#include "platform/net/socket_errors.h"
#include "platform/sync/tick_wait.h"

namespace {

using namespace std::chrono_literals;

constexpr std::chrono::milliseconds kIdleWait{5};
constexpr std::chrono::milliseconds kConnectStep{10};
constexpr std::chrono::milliseconds kCloseBound{2500};
constexpr int kReceiveSize = 1024;
constexpr int kHostNameSize = 260;

}  // namespace

CEncapsulationClient::CEncapsulationClient(PortResources& port, std::atomic<bool>& bindReport, DWORD sourcePort)
    : m_port(port),
      m_bindReport(bindReport),
      m_flags(port.site.DriverFlags()),
      m_sourcePort(sourcePort),
      m_socket(port.sockets) {}

bool CEncapsulationClient::Start() {
  if (!m_port.thread.Start([session = shared_from_this()](CIoThread::Run& run) { session->Serve(run); })) {
    m_port.Log().IoThreadFailed();
    return false;
  }
  m_ready = true;
  return true;
}

bool CEncapsulationClient::IsOpen() const { return m_ready && m_port.thread.IsRunning(); }

DWORD CEncapsulationClient::Send(const BYTE* data, DWORD length, bool, CDevice* device) {
  if (!m_ready || !m_transmit.Put(data, length, device)) return 0;
  m_port.thread.Notify();
  return length;
}

bool CEncapsulationClient::SendChar(BYTE character, CDevice* device) { return Send(&character, 1, false, device) == 1; }

void CEncapsulationClient::Close() {
  m_ready = false;
  m_port.thread.Stop(kCloseBound);  // the thread closes its socket on its way out
}

void CEncapsulationClient::Serve(CIoThread::Run& run) {
  if (!EnterWinsock(m_port.sockets, m_port.Log())) return;
  const bool connectAhead = (m_flags & kDriverFlagEncapsulationBindAdapter) != 0;
  while (!run.StopRequested()) {
    if (!m_transmit.IsWaiting()) run.Sleep(kIdleWait);
    ReadStep();
    if (m_transmit.IsWaiting()) {
      if (ReadyToSend(run)) {
        SendWaitingFrame(run);
      } else {
        m_transmit.Drop();  // the driver's time-out handles the missing answer
      }
    } else if (connectAhead) {
      ReadyToSend(run);
    }
  }
  m_socket.Close();
  LeaveWinsock(m_port.sockets, m_port.Log());
  m_target = {};
}

void CEncapsulationClient::ReadStep() {
  if ((m_flags & kDriverFlagEncapsulationIdleConnect) == 0 && m_transmit.LastDevice() == nullptr) return;
  std::array<char, kReceiveSize> buffer;
  int error = 0;
  const int received = m_socket.Receive(buffer.data(), kReceiveSize, 0, error);
  if (received > 0) {
    DeliverReceived(m_port, reinterpret_cast<const BYTE*>(buffer.data()), static_cast<DWORD>(received));
  } else if (error != WSAENOTSOCK && ConnectionLost(received, error)) {
    m_socket.Close();
  }
}

// A target, and a connection to it: a live one, or (after a dead one is dropped) a new one
// made within the connect time-out.
bool CEncapsulationClient::ReadyToSend(CIoThread::Run& run) {
  if (!UpdateTarget()) return false;
  IsAlive();
  return ConnectWait(run);
}

// The target of the last frame's device, or with flag bit 20 the channel's own; a new
// target drops the connection to the old one. False when there is no target.
bool CEncapsulationClient::UpdateTarget() {
  CChannel& channel = *m_port.site.Channel();
  EncapsulationTarget next;
  if (CDevice* device = m_transmit.LastDevice()) {
    next = TargetOfDevice(*device, channel);
  } else if ((m_flags & kDriverFlagEncapsulationIdleConnect) != 0) {
    next = TargetOfChannel(channel);
  } else {
    return false;
  }
  if (!next.SameEndpoint(m_target)) {
    m_socket.Close();
    m_target = next;
  }
  return m_target.address != kNoAddress;
}

// Peeks at the connection: data, "would block" and errors other than a lost connection
// mean alive; a lost connection is closed. True without a connection.
bool CEncapsulationClient::IsAlive() {
  char peek = 0;
  int error = 0;
  const int result = m_socket.Receive(&peek, 1, winsock::kWsMsgPeek, error);
  if (error == WSAENOTSOCK || !ConnectionLost(result, error)) return true;
  m_socket.Close();
  return false;
}

// A connection that exists counts; otherwise connects and waits for the socket to become
// writable, at most the target's connect time-out.
bool CEncapsulationClient::ConnectWait(CIoThread::Run& run) {
  if (m_socket.IsOpen()) return true;
  if (!Connect()) return false;
  m_connecting = true;
  // The time-out counts on the tick; the socket is looked at in real steps meanwhile.
  const nx::sync::TickDeadline deadline(static_cast<DWORD>(m_target.connectTimeoutSeconds) * 1000);
  bool writable = false;
  for (;;) {
    const auto left = std::chrono::milliseconds(deadline.Left());
    writable = m_socket.WaitWritable(std::min(left, kConnectStep));
    if (writable || deadline.Passed() || run.StopRequested() || !m_socket.IsOpen()) break;
  }
  m_connecting = false;
  if (!writable) m_socket.Close();
  return writable;
}

bool CEncapsulationClient::Connect() {
  m_socket.Close();
  if (m_target.address == kNoAddress) return false;
  const CSocketApi& api = m_port.sockets;
  const winsock::SOCKET socket =
      api.Socket(winsock::kWsAfInet, m_target.IsUdp() ? winsock::kWsSockDgram : winsock::kWsSockStream, 0);
  if (socket == winsock::kInvalidSocket) return false;
  // Nagle's algorithm off; a datagram socket refuses and keeps its default.
  const int on = 1;
  api.SetSockOpt(socket, winsock::kWsIpprotoTcp, winsock::kWsTcpNoDelay, reinterpret_cast<const char*>(&on), sizeof on);
  ULONG nonBlocking = 1;
  winsock::sockaddr_in remote{};
  remote.sin_family = winsock::kWsAfInet;
  remote.sin_port = api.Htons(static_cast<USHORT>(m_target.port));
  remote.sin_addr.s_addr = api.Htonl(m_target.address);
  const bool started = api.IoctlSocket(socket, winsock::kWsFionbio, &nonBlocking) == 0 && BindLocally(socket) &&
                       (api.Connect(socket, reinterpret_cast<const winsock::sockaddr*>(&remote), sizeof remote) == 0 ||
                        api.WsaGetLastError() == WSAEWOULDBLOCK);
  if (!started) {
    api.CloseSocket(socket);
    return false;
  }
  m_socket.Adopt(socket);
  return true;
}

// Binds the socket to the channel's adapter when it has one or flag bit 21 asks for it.
bool CEncapsulationClient::BindLocally(winsock::SOCKET socket) {
  const bool bindAdapter = (m_flags & kDriverFlagEncapsulationBindAdapter) != 0;
  if (m_target.adapter == kNoAddress && !bindAdapter) return true;
  const CSocketApi& api = m_port.sockets;
  CChannel& channel = *m_port.site.Channel();
  winsock::sockaddr_in local{};
  local.sin_family = winsock::kWsAfInet;
  local.sin_addr.s_addr = m_target.adapter;
  if (!bindAdapter) {
    local.sin_port = api.Htons(static_cast<USHORT>(m_sourcePort));
  } else {
    const bool channelUsesTcp = channel.GetEncapsulationProtocol() != ETHERNET_PROTOCOL_UDP;
    local.sin_port = api.Htons(static_cast<USHORT>(channelUsesTcp ? 0 : m_target.port));
    if (m_target.adapter == kNoAddress) {  // the first address of this computer's own name
      char name[kHostNameSize] = {};
      const winsock::hostent* host = api.GetHostName(name, kHostNameSize) == 0 ? api.GetHostByName(name) : nullptr;
      if (host == nullptr || host->h_addr_list == nullptr || host->h_addr_list[0] == nullptr) return false;
      std::memcpy(&local.sin_addr.s_addr, host->h_addr_list[0], sizeof local.sin_addr.s_addr);
    }
  }
  if (api.Bind(socket, reinterpret_cast<const winsock::sockaddr*>(&local), sizeof local) == 0) {
    m_bindReport = true;
    return true;
  }
  if (m_bindReport.exchange(false)) {
    const WCHAR* adapterName = channel.GetNetworkAdapterInfo(nullptr);
    if (bindAdapter) {
      m_port.Log().ChannelBindFailed(adapterName, m_target.port, channel.GetName());
    } else {
      m_port.Log().AdapterBindFailed(adapterName);
    }
  }
  return false;
}

void CEncapsulationClient::SendWaitingFrame(CIoThread::Run& run) {
  std::vector<BYTE> frame;
  if (!m_transmit.Peek(frame)) return;
  DiscardInput(m_socket);
  const SendOutcome outcome = SendWhole(m_socket, frame, run);
  m_transmit.Drop();
  if (outcome == SendOutcome::Sent) m_port.site.Channel()->OnTxFrame(frame.data(), static_cast<DWORD>(frame.size()));
  if (outcome == SendOutcome::Failed) m_socket.Close();
}
