// One serial port, opened exclusively, in raw mode. Errors are system error codes
// (GetLastError values, platform/win/types.h).
//
// Threads: Read and Write may run at the same time in two threads, and Wake, ResetWake,
// Purge, SetDtr, SetRts, SendBreak, TakeLineErrors and the byte counts may be called from
// any thread while they run.
// Open, Configure and Close need the port to themselves: stop the threads that read and
// write first (Wake, then join them).
#pragma once

#include <cstddef>
#include <mutex>
#include <string>
#include <string_view>

#include "platform/net/io_wait.h"
#include "platform/serial/serial_settings.h"
#include "platform/sync/ordered_mutex.h"
#include "platform/win/types.h"

namespace nx::serial {

using Timeout = net::Timeout;
using net::kNoTimeLimit;

struct PortError {
  DWORD code = ERROR_SUCCESS;
  std::string text;  // for the log: the port, its device path and what went wrong
  bool Failed() const { return code != ERROR_SUCCESS; }
};

// The outcome of a read or write: how many bytes went through, and why it stopped
// (ERROR_SUCCESS, ERROR_TIMEOUT, ERROR_OPERATION_ABORTED when woken, or a failure).
struct IoResult {
  DWORD error = ERROR_SUCCESS;
  std::size_t bytes = 0;
};

enum class Queue { Input, Output, Both };

// Line errors the device counted since the last TakeLineErrors (or the open).
struct LineErrors {
  bool supported = true;  // false where the device counts none (a pseudo-terminal)
  DWORD breaks = 0;
  DWORD framing = 0;
  DWORD parity = 0;
  DWORD overrun = 0;        // a character lost in the device
  DWORD bufferOverrun = 0;  // a character lost because the input queue was full
  bool Any() const { return breaks + framing + parity + overrun + bufferOverrun != 0; }
};

class SerialPort {
 public:
  SerialPort() = default;
  ~SerialPort();
  SerialPort(const SerialPort&) = delete;
  SerialPort& operator=(const SerialPort&) = delete;

  // Opens a port by "COMn" name or device path (port_names.h) for reading and writing,
  // exclusively: ERROR_FILE_NOT_FOUND when there is no such device, ERROR_ACCESS_DENIED when
  // it is in use (by another program or another SerialPort). The port starts in raw mode at
  // the device's current line settings, with both queues empty and the wake event reset.
  // An open port is closed first.
  PortError Open(std::string_view name);
  void Close();
  bool IsOpen() const { return m_fd >= 0; }

  // ERROR_INVALID_PARAMETER for a baud rate of 0 or data bits outside 5 to 8.
  DWORD Configure(const PortSettings& settings);
  DWORD ReadSettings(PortSettings& settings) const;

  // Raise or drop the modem control lines. ERROR_NOT_SUPPORTED where the device has none
  // (a pseudo-terminal); the port stays usable.
  DWORD SetDtr(bool raised);
  DWORD SetRts(bool raised);
  // Whether the data carrier is detected (DCD). ERROR_NOT_SUPPORTED where the device has no
  // modem status lines (a pseudo-terminal).
  DWORD ReadCarrier(bool& carrier) const;

  // Discards what is waiting in a queue.
  DWORD Purge(Queue queue);
  // Bytes received and not yet read; bytes written and not yet sent.
  DWORD BytesPendingIn(std::size_t& count) const;
  DWORD BytesPendingOut(std::size_t& count) const;

  // Fills `errors` with the line errors counted since the last call and starts counting
  // anew. A device that counts none reports supported = false and no errors, with
  // ERROR_SUCCESS.
  DWORD TakeLineErrors(LineErrors& errors);
  // Holds the line in the break state for durationMs (at most kLongestBreakMs), then
  // releases it. Wake ends the wait early; the line is released either way.
  DWORD SendBreak(DWORD durationMs);
  static constexpr DWORD kLongestBreakMs = 10000;

  // Waits up to timeout for received bytes, then reads what is there (at most size bytes).
  IoResult Read(void* buffer, std::size_t size, Timeout timeout);
  // Writes all of data, waiting up to timeout in all for room in the output queue.
  IoResult Write(const void* data, std::size_t size, Timeout timeout);

  // Ends a waiting Read or Write at once with ERROR_OPERATION_ABORTED, and every later one
  // until ResetWake (or the next Open).
  void Wake() { m_wake.Set(); }
  void ResetWake() { m_wake.Reset(); }

 private:
  DWORD SetModemLine(int line, bool raised);

  int m_fd = -1;
  nx::sync::OrderedMutex m_countsMutex{nx::sync::LockLevel::kPlatformState};
  LineErrors m_counted;  // the device's totals at the last TakeLineErrors; guarded by countsMutex_
  net::WakeEvent m_wake;
};

}  // namespace nx::serial
