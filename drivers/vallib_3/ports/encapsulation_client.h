// The Ethernet encapsulation client (port number 101): the serial frames a driver sends
// travel over TCP or as UDP datagrams to the device each frame is for (or, for drivers
// with flag bit 20, to the channel's own target), and the answers come back to the driver
// as received bytes. Frames always go through the transmit buffer; the port's thread
// connects, sends, and reads what comes back, every wait bounded and ended by a close.
//
// While the thread waits for a connection the channel context gives the driver no
// elapsed time (IsConnecting), so that the driver's own time-outs stand still.
#pragma once

#include <atomic>
#include <memory>

#include "drivers/vallib_3/ports/encapsulation_target.h"
#include "drivers/vallib_3/ports/guarded_socket.h"
#include "drivers/vallib_3/ports/port_resources.h"
#include "drivers/vallib_3/ports/port_session.h"
#include "drivers/vallib_3/ports/transmit_buffer.h"

class CEncapsulationClient final : public CPortSession, public std::enable_shared_from_this<CEncapsulationClient> {
 public:
  // `bindReport` is the port's switch that lets a failed local bind be logged (once until
  // a bind succeeds); `sourcePort` the driver's EncapsulationSourcePort setting.
  CEncapsulationClient(PortResources& port, std::atomic<bool>& bindReport, DWORD sourcePort);

  // Starts the thread; false when the system refuses one (1006 logged).
  bool Start();

  bool IsOpen() const override;
  DWORD Send(const BYTE* data, DWORD length, bool wait, CDevice* device) override;
  bool SendChar(BYTE character, CDevice* device) override;
  void Close() override;
  bool IsConnecting() const override { return m_connecting; }
  void Disconnect() override { m_socket.Close(); }

 private:
  void Serve(CIoThread::Run& run);
  void ReadStep();
  bool ReadyToSend(CIoThread::Run& run);
  bool UpdateTarget();
  bool IsAlive();
  bool ConnectWait(CIoThread::Run& run);
  bool Connect();
  bool BindLocally(winsock::SOCKET socket);
  void SendWaitingFrame(CIoThread::Run& run);

  PortResources& m_port;
  std::atomic<bool>& m_bindReport;
  const DWORD m_flags;
  const DWORD m_sourcePort;
  CGuardedSocket m_socket;
  CTransmitBuffer m_transmit;
  EncapsulationTarget m_target;  // the thread's own
  std::atomic<bool> m_connecting{false};
  std::atomic<bool> m_ready{false};
};
