// A serial line opened for a channel: the COM port (or a modem line's open port), set up
// from the channel's parameters, read by the port's I/O thread, which hands the bytes to the
// driver and sends the frames the driver leaves in the transmit buffer. A driver may also
// write a frame at once (the wait flag), from its own thread.
//
// RTS toggling: this system has no hardware RTS toggling, so with flow control RTS or RTS
// and DTR the I/O thread raises RTS for each frame, waits until the frame has left, waits
// RTSToggleDelay ms and drops RTS again (unless the driver's ManualRTSToggle setting is 0);
// every frame then goes through the transmit buffer.
//
// Line errors (break, framing, overrun, receive buffer overflow, parity) are taken before
// each read and each write: when the channel asks for reports they are logged (2002), and
// before a read they also cost the received bytes unless the driver's AcceptErrorPackets
// setting keeps them. A line that counts no errors (a pseudo-terminal) reports none.
//
// Breaks: a break the driver asks for is held before the next frame leaves, by whichever
// thread writes it; its length is fixed by the first request of the opening.
#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "common/contract/com_params.h"
#include "drivers/vallib_3/ports/io_thread.h"
#include "drivers/vallib_3/ports/line_errors.h"
#include "drivers/vallib_3/ports/port_resources.h"
#include "drivers/vallib_3/ports/port_session.h"
#include "drivers/vallib_3/ports/serial_setup.h"
#include "drivers/vallib_3/ports/transmit_buffer.h"
#include "platform/serial/serial_port.h"
#include "platform/sync/ordered_mutex.h"

// What a port remembers across its openings so that each failure is logged once: the port
// number whose open failed last and the line setup that could not be applied last.
struct SerialFailureMemory {
  LONG lastFailedPort = 0;
  std::optional<SerialLineSetup> lastFailedSetup;
};

class CSerialSession final : public CPortSession, public std::enable_shared_from_this<CSerialSession> {
 public:
  CSerialSession(PortResources& port, const _tagCOMPARAMS& params, SerialFailureMemory& failures);
  ~CSerialSession() override;

  // Opens the COM port of the parameters' port number and applies the parameters, or takes
  // `outside` (a modem line's open port, which the session never closes and leaves set up as
  // it is); then starts the I/O thread. False when the port cannot be used (logged once per
  // port number, parameter failures once per line setup).
  bool Open(nx::serial::SerialPort* outside);
  // The parameters as applied (parity letters in upper case).
  const _tagCOMPARAMS& Params() const { return m_params; }

  bool IsOpen() const override { return m_ready; }
  DWORD Send(const BYTE* data, DWORD length, bool wait, CDevice* device) override;
  bool SendChar(BYTE character, CDevice* device) override;
  void Close() override;
  bool SetRts(bool raise) override;
  bool SetDtr(bool raise) override;
  void* OutsideHandle() const override { return m_outside ? m_line : nullptr; }
  void SetReportErrors(bool report) override { m_reportErrors = report; }
  DWORD RequestBreak(DWORD characters) override;

 private:
  bool OpenOwnLine();
  bool ApplyParams();
  void Serve(CIoThread::Run& run);
  // Under a line lock: takes the line errors and purges the receive queue when planned.
  LineErrorStep TakeLineErrors(bool purgeOnError);
  // Under the write lock: holds a requested break, then takes the line errors.
  LineErrorStep PrepareWrite();
  // Without a lock: logs the line errors when planned.
  void Report(const LineErrorStep& errors);
  void Transmit(CIoThread::Run& run);
  void TransmitToggled(const std::vector<BYTE>& frame, CIoThread::Run& run);
  void WaitUntilSent(std::chrono::milliseconds limit, CIoThread::Run& run);
  // Writes under the write lock, after a requested break; the bytes written (0 when the
  // line is closed).
  std::size_t Write(const BYTE* data, std::size_t length);
  std::chrono::milliseconds WriteLimit(std::size_t length) const;
  void ReleaseLine();

  PortResources& m_port;
  _tagCOMPARAMS m_params;
  SerialFailureMemory& m_failures;

  std::unique_ptr<nx::serial::SerialPort> m_own;
  nx::serial::SerialPort* m_line = nullptr;
  bool m_outside = false;
  // The reader (the I/O thread) and the writers hold these while they use the line; the
  // close takes both before it releases the line.
  nx::sync::OrderedMutex m_readMutex{nx::sync::LockLevel::kPortState};
  nx::sync::OrderedMutex m_writeMutex{nx::sync::LockLevel::kPortState};
  bool m_lineOpen = false;  // guarded by both mutexes

  CTransmitBuffer m_transmit;
  std::atomic<bool> m_ready{false};
  bool m_manualRts = false;
  DWORD m_rtsDelayMs = 0;
  std::atomic<bool> m_reportErrors;
  bool m_acceptErrorPackets = false;
  std::atomic<DWORD> m_breakMs{0};  // 0 until the first request
  std::atomic<bool> m_breakPending{false};
};
