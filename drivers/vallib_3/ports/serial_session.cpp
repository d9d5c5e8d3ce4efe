/*
 * Serves one opening of a serial line for two sides, the port's I/O thread and the driver's own
 * threads. Open takes or opens the line, applies the parameters and starts Serve, which then
 * alternates one bounded read with at most one frame from the transmit buffer; Send either writes
 * at once on the caller's thread or leaves the frame for that loop. m_lineOpen is cleared with
 * both mutexes held, so holding either one is enough to use the line. Close refuses new work,
 * wakes the line, stops the thread and then releases the line, in that order.
 */
#include "drivers/vallib_3/ports/serial_session.h"

#include <algorithm>
#include <array>
#include <thread>

#include "common/contract/channel.h"
#include "platform/sync/tick_wait.h"

namespace {

using namespace std::chrono_literals;
using nx::serial::IoResult;

// Bounds the read while no frame waits, so a frame queued on a silent line is picked up within
// about 5 ms.
constexpr std::chrono::milliseconds kIdleWait{5};
constexpr std::chrono::milliseconds kBusyRetryWait{10};
constexpr std::chrono::milliseconds kMinimumWriteLimit{1000};
constexpr std::chrono::milliseconds kDrainStep{1};
constexpr std::size_t kReadSize = 1024;
constexpr DWORD kNoThreadLimit = 0xFFFFFFFFu;

}  // namespace

CSerialSession::CSerialSession(PortResources& port, const _tagCOMPARAMS& params, SerialFailureMemory& failures)
    : m_port(port), m_params(params), m_failures(failures), m_reportErrors(params.dwReportErrors != 0) {}

CSerialSession::~CSerialSession() { ReleaseLine(); }

bool CSerialSession::Open(nx::serial::SerialPort* outside) {
  if (outside != nullptr) {
    m_line = outside;
    m_outside = true;
    m_line->ResetWake();
  } else if (!OpenOwnLine()) {
    return false;
  }
  // A successful open clears the memory, so a later failure of the same port is logged again. 0
  // matches no port, because OpenOwnLine turns down numbers of 0 and below first.
  m_failures.lastFailedPort = 0;
  // Set before the parameters are applied: ReleaseLine returns early while this is false and would
  // leave the session's own port open after a failure.
  m_lineOpen = true;
  if (!m_outside && !ApplyParams()) {
    ReleaseLine();
    return false;
  }
  if (m_manualRts) m_line->SetRts(false);
  m_acceptErrorPackets = m_port.site.ReadSetting(u"AcceptErrorPackets", 0) != 0;
  // The captured shared_ptr keeps the session alive for as long as the thread's function exists,
  // even when its owner has let go. The session must therefore already be held by a shared_ptr
  // here.
  if (!m_port.thread.Start([session = shared_from_this()](CIoThread::Run& run) { session->Serve(run); })) {
    m_port.Log().IoThreadFailed();
    ReleaseLine();
    return false;
  }
  // Comes last, so senders are refused until a thread is there to empty the transmit buffer.
  m_ready = true;
  return true;
}

bool CSerialSession::OpenOwnLine() {
  const LONG number = m_params.nPort;
  if (number <= 0) return false;
  m_own = std::make_unique<nx::serial::SerialPort>();
  const nx::serial::PortError error = m_own->Open(ComDeviceName(number));
  if (!error.Failed()) {
    m_line = m_own.get();
    return true;
  }
  m_own.reset();
  // Two failures of port 6 in a row log once; a failure of port 7 in between makes the next
  // failure of port 6 log again.
  if (m_failures.lastFailedPort == number) return false;
  m_failures.lastFailedPort = number;
  if (error.code == ERROR_FILE_NOT_FOUND || error.code == ERROR_PATH_NOT_FOUND) {
    m_port.Log().PortMissing(number);
  } else if (error.code == ERROR_ACCESS_DENIED) {
    m_port.Log().PortInUse(number);
  } else {
    m_port.Log().PortOpenFailed(number, error.code);
  }
  return false;
}

bool CSerialSession::ApplyParams() {
  nx::serial::PortSettings previous;
  // Read before anything changes, so that a setup the line rejects can be undone below.
  const bool havePrevious = m_line->ReadSettings(previous) == ERROR_SUCCESS;
  m_params = NormalizedParams(m_params);
  const SerialLineSetup setup = LineSetupOf(m_params);
  const DWORD error = m_line->Configure(setup.settings);
  if (error != ERROR_SUCCESS) {
    if (m_failures.lastFailedSetup != setup) {
      m_failures.lastFailedSetup = setup;
      m_port.Log().CommParamsFailed(m_params.nPort, error);
    }
    if (havePrevious) m_line->Configure(previous);
    return false;
  }
  m_failures.lastFailedSetup.reset();
  // Lines a device does not have (a pseudo-terminal has neither) are left alone.
  m_line->SetDtr(setup.dtr == LineControl::Enabled);
  m_line->SetRts(setup.rts == LineControl::Enabled);
  // Toggle is not Enabled, so the line above has already dropped RTS. With ManualRTSToggle at 0 it
  // stays down and frames are sent without toggling.
  m_manualRts = setup.rts == LineControl::Toggle && m_port.site.ReadSetting(u"ManualRTSToggle", 1) != 0;
  if (m_manualRts) m_rtsDelayMs = m_port.site.ReadSetting(u"RTSToggleDelay", 3);
  return true;
}

void CSerialSession::Serve(CIoThread::Run& run) {
  std::array<BYTE, kReadSize> buffer;
  while (!run.StopRequested()) {
    IoResult read{ERROR_INVALID_HANDLE, 0};
    LineErrorStep errors;
    {
      // The lock covers the error check and the read only; logging and the driver's receive hook
      // run after it is released.
      std::lock_guard lock(m_readMutex);
      // Checked again under the lock, because a close may have released the line while this thread
      // waited for the mutex.
      if (run.StopRequested() || !m_lineOpen) break;
      errors = TakeLineErrors(!m_acceptErrorPackets);
      read = m_line->Read(buffer.data(), buffer.size(), m_transmit.IsWaiting() ? 0ms : kIdleWait);
    }
    Report(errors);
    if (read.bytes > 0) {
      DeliverReceived(m_port, buffer.data(), static_cast<DWORD>(read.bytes));
    } else if (read.error != ERROR_SUCCESS && read.error != ERROR_TIMEOUT) {
      // A line that is gone (or woken for the close) is tried again at the polling pace.
      run.Sleep(kIdleWait);
    }
    Transmit(run);
  }
}

LineErrorStep CSerialSession::TakeLineErrors(bool purgeOnError) {
  nx::serial::LineErrors taken;
  if (m_line->TakeLineErrors(taken) != ERROR_SUCCESS) return {};
  LineErrorStep step = PlanLineErrorStep(taken, m_reportErrors, purgeOnError);
  // Purging ahead of the read keeps the bytes that came with the error from the driver.
  // PrepareWrite passes false, so sending never costs received input.
  if (step.purge) m_line->Purge(nx::serial::Queue::Input);
  return step;
}

LineErrorStep CSerialSession::PrepareWrite() {
  // The exchange clears the request as it reads it, so several requests made before one frame give
  // a single break.
  if (m_breakPending.exchange(false)) {
    m_line->SendBreak(m_breakMs);
    nx::serial::LineErrors dropped;
    m_line->TakeLineErrors(dropped);  // what the line counted up to the break is not reported
  }
  return TakeLineErrors(false);
}

void CSerialSession::Report(const LineErrorStep& errors) {
  if (errors.report) m_port.Log().LineError(m_params.nPort, errors.flags.c_str());
}

DWORD CSerialSession::RequestBreak(DWORD characters) {
  if (!m_ready) return 0;
  DWORD unset = 0;
  // Stores a length only while it is still 0. If the first request gives 30 ms, a later one for
  // more characters still gets 30 back. The length is set before the pending flag, so a writer
  // that sees the flag finds a length.
  m_breakMs.compare_exchange_strong(unset, BreakLengthMs(CharTimeMs(m_params), characters));
  m_breakPending = true;
  return m_breakMs;
}

void CSerialSession::Transmit(CIoThread::Run& run) {
  std::vector<BYTE> frame;
  if (!m_transmit.Peek(frame)) return;
  if (m_manualRts) {
    TransmitToggled(frame, run);
    return;
  }
  const std::size_t written = Write(frame.data(), frame.size());
  // The frame is dropped whether or not the write succeeded; a failed frame is not tried again,
  // and the channel hears only of bytes that were written.
  m_transmit.Drop();
  if (written > 0) m_port.site.Channel()->OnTxFrame(frame.data(), static_cast<DWORD>(written));
}

void CSerialSession::TransmitToggled(const std::vector<BYTE>& frame, CIoThread::Run& run) {
  IoResult written{ERROR_INVALID_HANDLE, 0};
  LineErrorStep errors;
  {
    std::lock_guard lock(m_writeMutex);
    if (m_lineOpen) {
      errors = PrepareWrite();
      m_line->SetRts(true);
      written = m_line->Write(frame.data(), frame.size(), WriteLimit(frame.size()));
      // A completed write may leave bytes queued in the line, and dropping RTS then would cut off
      // the end of the frame.
      if (written.bytes > 0) WaitUntilSent(WriteLimit(frame.size()), run);
    }
  }
  Report(errors);
  m_transmit.Drop();
  if (written.bytes > 0) m_port.site.Channel()->OnTxFrame(frame.data(), static_cast<DWORD>(written.bytes));
  run.SleepOnTick(m_rtsDelayMs);
  // The lock was free during the delay, so the line may have been closed meanwhile and is checked
  // again.
  std::lock_guard lock(m_writeMutex);
  if (m_lineOpen) m_line->SetRts(false);
}

// Under the write lock.
void CSerialSession::WaitUntilSent(std::chrono::milliseconds limit, CIoThread::Run& run) {
  const nx::sync::TickDeadline deadline(static_cast<DWORD>(limit.count()));
  for (;;) {
    std::size_t queued = 0;
    // A line that cannot tell its queue length ends the wait at once, as an empty queue does.
    if (m_line->BytesPendingOut(queued) != ERROR_SUCCESS || queued == 0) return;
    if (deadline.Passed() || !run.Sleep(kDrainStep)) return;
  }
}

std::size_t CSerialSession::Write(const BYTE* data, std::size_t length) {
  LineErrorStep errors;
  std::size_t written = 0;
  {
    std::lock_guard lock(m_writeMutex);
    if (!m_lineOpen) return 0;
    errors = PrepareWrite();
    written = m_line->Write(data, length, WriteLimit(length)).bytes;
  }
  Report(errors);
  return written;
}

// Twice the time the bytes take on the line, and at least a second.
std::chrono::milliseconds CSerialSession::WriteLimit(std::size_t length) const {
  // With a character time of 1 ms, 300 bytes give 600 ms and are raised to 1000, while 1000 bytes
  // get 2000 ms.
  const auto lineTime = std::chrono::milliseconds(static_cast<long long>(2 * length * CharTimeMs(m_params)));
  return std::max(kMinimumWriteLimit, lineTime);
}

DWORD CSerialSession::Send(const BYTE* data, DWORD length, bool wait, CDevice* device) {
  if (!m_ready) return 0;
  // A frame for a modem line gets one short wait for the one before it. The wait runs on the
  // thread that ticks the driver (which is what moves a test's simulated tick), so it stays a
  // real pause.
  if (wait && m_outside && m_transmit.IsWaiting()) std::this_thread::sleep_for(kBusyRetryWait);
  // One frame at a time: the caller gets 0 while an earlier one waits, which also keeps a direct
  // write from overtaking it.
  if (m_transmit.IsWaiting()) return 0;
  if (wait && !m_manualRts && !m_outside) {
    const std::size_t written = Write(data, length);
    if (written == 0) return 0;
    m_port.site.Channel()->OnTxFrame(data, static_cast<DWORD>(written));
    return static_cast<DWORD>(written);
  }
  // Here the returned length means queued, not sent; the direct write above returns the bytes
  // really written, which may be fewer than asked.
  return m_transmit.Put(data, length, device) ? length : 0;
}

bool CSerialSession::SendChar(BYTE character, CDevice*) {
  if (!m_ready || Write(&character, 1) != 1) return false;
  m_port.site.Channel()->OnTxFrame(&character, 1);
  return true;
}

bool CSerialSession::SetRts(bool raise) {
  std::lock_guard lock(m_writeMutex);
  if (!m_ready || !m_lineOpen) return false;
  m_line->SetRts(raise);
  return true;
}

bool CSerialSession::SetDtr(bool raise) {
  std::lock_guard lock(m_writeMutex);
  if (!m_ready || !m_lineOpen) return false;
  m_line->SetDtr(raise);
  return true;
}

void CSerialSession::Close() {
  m_ready = false;
  if (m_line != nullptr) m_line->Wake();  // ends a read or a direct write under way
  const DWORD limit = m_port.site.ReadSetting(u"TerminateCommThreadIntervalMS", kNoThreadLimit);
  m_port.thread.Stop(std::chrono::milliseconds(static_cast<LONG>(limit)));
  // Waits for both mutexes, so a thread that outlasted the stop limit finishes its current use of
  // the line first and then finds it closed.
  ReleaseLine();
  m_transmit.Drop();
}

void CSerialSession::ReleaseLine() {
  // Takes both mutexes together without a deadlock. The m_lineOpen check makes repeated calls
  // harmless, as when the destructor follows Close.
  std::scoped_lock lock(m_readMutex, m_writeMutex);
  if (!m_lineOpen) return;
  m_lineOpen = false;
  if (m_outside) {
    m_line->ResetWake();  // the line goes back to its owner as it was
  } else if (m_own != nullptr) {
    m_own->Close();
  }
}
