// The framework's port of a channel whose port it owns: by the port number of its
// parameters a serial line (COM1 and up), the Ethernet encapsulation client (101) or the
// unsolicited listener (102); built as a modem port it opens on the handle of a modem line.
// Each opening is a session (port_session.h) served by the port's one I/O thread.
//
// Every port binds the socket wrapper "socket_shim.edl" from the driver module's folder
// when it is built; without the wrapper the Ethernet port numbers fail to open and log 1009
// once per port object.
//
// A modem line's handle is the line's open nx::serial::SerialPort; the port reads and
// writes it while open and never closes it.
//
// The overlapped switch of Open makes no difference here: one I/O loop serves both kinds of
// line, and it sends the frames left in the transmit buffer in either case.
#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <optional>

#include "drivers/vallib_3/channel_port.h"
#include "drivers/vallib_3/ports/delivery_gauge.h"
#include "drivers/vallib_3/ports/io_thread.h"
#include "drivers/vallib_3/ports/port_resources.h"
#include "drivers/vallib_3/ports/port_session.h"
#include "drivers/vallib_3/ports/serial_session.h"
#include "drivers/vallib_3/ports/socket_api.h"
#include "drivers/vallib_3/ports/unsolicited_listener.h"
#include "platform/sync/ordered_mutex.h"

class CPortSite;

class CCommPort final : public CChannelPort {
 public:
  CCommPort(PortKind kind, std::unique_ptr<CPortSite> site);
  // Closes the port and waits for every thread it started.
  ~CCommPort() override;
  CCommPort(const CCommPort&) = delete;
  CCommPort& operator=(const CCommPort&) = delete;

  const _tagCOMPARAMS& GetParams() const override { return m_params; }
  // Stores the parameters; the next Open applies them.
  void SetParams(const _tagCOMPARAMS& params) override { m_params = params; }
  bool Open(bool overlapped, void* outsideHandle) override;
  void Close() override;
  bool IsOpen() const override;
  void* GetOutsideHandle() const override;
  bool IsConnecting() const override;
  bool IsSerial() const override;
  bool ListensAsConfigured(CChannel* channel) const override;
  void Disconnect() override;
  DWORD Send(const BYTE* data, DWORD length, bool wait, CDevice* device) override;
  bool SetRts(bool raise) override;
  void SetReportErrors(bool report) override;
  bool SendChar(BYTE character, CDevice* device) override;
  bool SetDtr(bool raise) override;
  DWORD RequestBreak(DWORD characters) override;
  double GetCharTime() const override;

 private:
  std::shared_ptr<CPortSession> Session() const;
  std::shared_ptr<CPortSession> OpenSerial(void* outsideHandle);
  // The listener when a configuration is given, else the encapsulation client. Under the
  // lifecycle lock.
  std::shared_ptr<CPortSession> OpenEthernet(const std::optional<ListenerConfig>& listenerConfig);
  void CloseSession();

  const PortKind m_kind;
  std::unique_ptr<CPortSite> m_site;
  CSocketApi m_sockets;
  CDeliveryGauge m_deliveries;
  _tagCOMPARAMS m_params;
  SerialFailureMemory m_serialFailures;
  std::atomic<bool> m_bindReport;
  const DWORD m_sourcePort;
  bool m_winsockMissingLogged = false;

  nx::sync::OrderedMutex m_lifecycle{nx::sync::LockLevel::kPortLifecycle};  // Open and Close
  mutable nx::sync::OrderedMutex m_sessionMutex{nx::sync::LockLevel::kPortState};
  std::shared_ptr<CPortSession> m_session;
  // Destroyed first: waits for every run, which may still use the members above.
  CIoThread m_thread{&m_deliveries};
  PortResources m_resources{*m_site, m_sockets, m_deliveries, m_thread};
};
