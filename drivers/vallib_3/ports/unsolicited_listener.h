// The unsolicited listener (port number 102): devices connect (TCP) or send datagrams (UDP)
// to the channel's unsolicited port on its network adapter, the driver gets their bytes and
// answers through the transmit buffer.
//
// TCP: one connection at a time; a new connection ends the one before it. Each connection
// has a thread that receives, then sends a waiting frame, every 5 ms, until either fails
// or the peer closes. UDP: each pass receives one datagram and remembers its sender; a
// frame waiting after the receive goes to that sender, or is dropped when the pass had no
// datagram. A datagram larger than 1024 bytes is dropped without its sender being
// remembered.
#pragma once

#include <atomic>
#include <memory>

#include "drivers/vallib_3/ports/guarded_socket.h"
#include "drivers/vallib_3/ports/port_resources.h"
#include "drivers/vallib_3/ports/port_session.h"
#include "drivers/vallib_3/ports/transmit_buffer.h"

// What a listener listens on.
struct ListenerConfig {
  DWORD adapter = 0;  // as the system's address table gives it; none = any local address
  int port = 0;
  int protocol = 0;  // 0 UDP, otherwise TCP
  bool operator==(const ListenerConfig&) const = default;
};

// The channel's adapter address, unsolicited port and unsolicited protocol.
ListenerConfig ListenerConfigOf(CChannel& channel);

class CUnsolicitedListener final : public CPortSession, public std::enable_shared_from_this<CUnsolicitedListener> {
 public:
  CUnsolicitedListener(PortResources& port, const ListenerConfig& config);

  // Starts the listener thread; false when the system refuses one (1006 logged).
  bool Start();

  bool IsOpen() const override;
  DWORD Send(const BYTE* data, DWORD length, bool wait, CDevice* device) override;
  bool SendChar(BYTE character, CDevice* device) override;
  void Close() override;
  bool ListensAsConfigured(CChannel& channel) const override { return ListenerConfigOf(channel) == m_config; }

 private:
  void Serve(CIoThread::Run& run);
  winsock::SOCKET OpenListeningSocket();
  void AcceptConnections(winsock::SOCKET listening, CIoThread::Run& run);
  bool WaitReadable(winsock::SOCKET socket);
  void ServeConnection(winsock::SOCKET connection, CIoThread::Run& run);
  bool ReceiveStep(CGuardedSocket& connection);
  bool SendStep(CGuardedSocket& connection, CIoThread::Run& run);
  void ServeDatagrams(winsock::SOCKET socket, CIoThread::Run& run);

  PortResources& m_port;
  const ListenerConfig m_config;
  CTransmitBuffer m_transmit;
  std::atomic<bool> m_ready{false};
};
