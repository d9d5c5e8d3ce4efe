#include "platform/serial/serial_port.h"

#include <fcntl.h>
#include <linux/serial.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <system_error>

#include "platform/serial/line_settings.h"
#include "platform/serial/port_names.h"
#include "platform/serial/serial_errors.h"

namespace nx::serial {

namespace {

PortError Failure(DWORD code, std::string_view name, const std::string& path, std::string_view reason) {
  std::string text(name);
  if (path != name) text += " (" + path + ")";
  text += ": ";
  text += reason;
  return {code, std::move(text)};
}

std::string Describe(int error) { return std::generic_category().message(error); }

PortError SystemFailure(int error, std::string_view name, const std::string& path) {
  return Failure(ErrorFromErrno(error), name, path, Describe(error));
}

// Why a port could not be opened or taken for exclusive use. A device node without a
// device behind it (EIO, ENXIO, ENODEV: a serial port name with no hardware) counts as
// missing; a lock held elsewhere means the port is in use.
PortError OpenFailure(int error, std::string_view name, const std::string& path) {
  switch (error) {
    case EBUSY:
    case EWOULDBLOCK:
      return Failure(ERROR_ACCESS_DENIED, name, path, "in use by another application");
    case ENOTTY:
      return Failure(ERROR_NOT_SUPPORTED, name, path, "not a serial port");
    default:
      break;
  }
  const DWORD code = error == EIO ? ERROR_FILE_NOT_FOUND : ErrorFromErrno(error);
  const std::string reason = Describe(error);
  return Failure(code, name, path, code == ERROR_FILE_NOT_FOUND ? "does not exist (" + reason + ")" : reason);
}

DWORD QueueCount(int fd, unsigned long request, std::size_t& count) {
  count = 0;
  int pending = 0;
  if (ioctl(fd, request, &pending) < 0) return ErrorFromErrno(errno);
  count = static_cast<std::size_t>(pending);
  return ERROR_SUCCESS;
}

// The error for a wait that ended without the attempt being done.
DWORD WaitError(net::PollResult waited, int error) {
  switch (waited) {
    case net::PollResult::Ready:
      break;
    case net::PollResult::TimedOut:
      return ERROR_TIMEOUT;
    case net::PollResult::Woken:
      return ERROR_OPERATION_ABORTED;
    case net::PollResult::Failed:
      return ErrorFromErrno(error);
  }
  return ERROR_SUCCESS;
}

// The device's running totals of line errors; supported = false where it keeps none.
DWORD ReadLineErrorTotals(int fd, LineErrors& totals) {
  totals = {};
  serial_icounter_struct counts{};
  if (ioctl(fd, TIOCGICOUNT, &counts) < 0) {
    if (errno != ENOTTY && errno != EINVAL) return ErrorFromErrno(errno);
    totals.supported = false;
    return ERROR_SUCCESS;
  }
  totals.breaks = static_cast<DWORD>(counts.brk);
  totals.framing = static_cast<DWORD>(counts.frame);
  totals.parity = static_cast<DWORD>(counts.parity);
  totals.overrun = static_cast<DWORD>(counts.overrun);
  totals.bufferOverrun = static_cast<DWORD>(counts.buf_overrun);
  return ERROR_SUCCESS;
}

}  // namespace

SerialPort::~SerialPort() { Close(); }

PortError SerialPort::Open(std::string_view name) {
  Close();
  const std::string path = DevicePath(name);
  if (!m_wake.IsValid()) return SystemFailure(m_wake.CreationError(), name, path);
  const int fd = open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return OpenFailure(errno, name, path);
  // Exclusive use: TIOCEXCL keeps other openers out (except privileged ones); the lock also
  // keeps out a second open by this or another privileged process.
  if (ioctl(fd, TIOCEXCL) < 0 || flock(fd, LOCK_EX | LOCK_NB) < 0) {
    const int error = errno;
    close(fd);
    return OpenFailure(error, name, path);
  }
  PortSettings current;
  int error = detail::ReadLineSettings(fd, current);
  // A line left hung up (speed 0) by its last user starts again at the default speed.
  if (current.baudRate == 0) current.baudRate = PortSettings{}.baudRate;
  if (error == 0) error = detail::ApplyLineSettings(fd, current);
  // Bytes that arrived before this open belong to no one.
  if (error == 0 && ioctl(fd, TCFLSH, TCIOFLUSH) < 0) error = errno;
  if (error != 0) {
    close(fd);
    return SystemFailure(error, name, path);
  }
  m_fd = fd;
  m_wake.Reset();
  std::lock_guard lock(m_countsMutex);
  ReadLineErrorTotals(m_fd, m_counted);  // errors from before this open belong to no one
  return {};
}

void SerialPort::Close() {
  if (m_fd < 0) return;
  close(m_fd);  // also ends the exclusive lock
  m_fd = -1;
}

DWORD SerialPort::Configure(const PortSettings& settings) {
  if (!IsOpen()) return ERROR_INVALID_HANDLE;
  return ErrorFromErrno(detail::ApplyLineSettings(m_fd, settings));
}

DWORD SerialPort::ReadSettings(PortSettings& settings) const {
  if (!IsOpen()) return ERROR_INVALID_HANDLE;
  return ErrorFromErrno(detail::ReadLineSettings(m_fd, settings));
}

DWORD SerialPort::SetModemLine(int line, bool raised) {
  if (!IsOpen()) return ERROR_INVALID_HANDLE;
  if (ioctl(m_fd, raised ? TIOCMBIS : TIOCMBIC, &line) == 0) return ERROR_SUCCESS;
  // Devices without modem control lines answer ENOTTY or EINVAL.
  return errno == EINVAL ? ERROR_NOT_SUPPORTED : ErrorFromErrno(errno);
}

DWORD SerialPort::SetDtr(bool raised) { return SetModemLine(TIOCM_DTR, raised); }

DWORD SerialPort::SetRts(bool raised) { return SetModemLine(TIOCM_RTS, raised); }

DWORD SerialPort::ReadCarrier(bool& carrier) const {
  if (!IsOpen()) return ERROR_INVALID_HANDLE;
  int lines = 0;
  if (ioctl(m_fd, TIOCMGET, &lines) != 0) {
    return errno == EINVAL || errno == ENOTTY ? ERROR_NOT_SUPPORTED : ErrorFromErrno(errno);
  }
  carrier = (lines & TIOCM_CAR) != 0;
  return ERROR_SUCCESS;
}

DWORD SerialPort::Purge(Queue queue) {
  if (!IsOpen()) return ERROR_INVALID_HANDLE;
  const int which = queue == Queue::Input ? TCIFLUSH : queue == Queue::Output ? TCOFLUSH : TCIOFLUSH;
  return ioctl(m_fd, TCFLSH, which) == 0 ? ERROR_SUCCESS : ErrorFromErrno(errno);
}

DWORD SerialPort::BytesPendingIn(std::size_t& count) const {
  if (!IsOpen()) return ERROR_INVALID_HANDLE;
  return QueueCount(m_fd, FIONREAD, count);
}

DWORD SerialPort::BytesPendingOut(std::size_t& count) const {
  if (!IsOpen()) return ERROR_INVALID_HANDLE;
  return QueueCount(m_fd, TIOCOUTQ, count);
}

DWORD SerialPort::TakeLineErrors(LineErrors& errors) {
  errors = {};
  if (!IsOpen()) return ERROR_INVALID_HANDLE;
  LineErrors totals;
  if (const DWORD error = ReadLineErrorTotals(m_fd, totals); error != ERROR_SUCCESS) return error;
  std::lock_guard lock(m_countsMutex);
  if (!totals.supported) {
    errors.supported = false;
    return ERROR_SUCCESS;
  }
  // The totals are unsigned counters that wrap; the difference is right across a wrap.
  errors.breaks = totals.breaks - m_counted.breaks;
  errors.framing = totals.framing - m_counted.framing;
  errors.parity = totals.parity - m_counted.parity;
  errors.overrun = totals.overrun - m_counted.overrun;
  errors.bufferOverrun = totals.bufferOverrun - m_counted.bufferOverrun;
  m_counted = totals;
  return ERROR_SUCCESS;
}

DWORD SerialPort::SendBreak(DWORD durationMs) {
  if (!IsOpen()) return ERROR_INVALID_HANDLE;
  if (ioctl(m_fd, TIOCSBRK) < 0) return ErrorFromErrno(errno);
  // The wake event ends the hold early, so that a close never waits for a break.
  pollfd wake{m_wake.Fd(), POLLIN, 0};
  const int limit = static_cast<int>(std::min(durationMs, kLongestBreakMs));
  poll(&wake, 1, limit);  // a signal only shortens the hold
  return ioctl(m_fd, TIOCCBRK) == 0 ? ERROR_SUCCESS : ErrorFromErrno(errno);
}

IoResult SerialPort::Read(void* buffer, std::size_t size, Timeout timeout) {
  if (!IsOpen()) return {ERROR_INVALID_HANDLE, 0};
  IoResult result;
  if (size == 0) return result;
  int error = 0;
  const auto waited = net::WaitAndAttempt(m_fd, net::Direction::Read, timeout, &m_wake, error, [&] {
    const ssize_t n = read(m_fd, buffer, size);
    if (n > 0) {
      result.bytes = static_cast<std::size_t>(n);
    } else if (n == 0) {
      result.error = ERROR_IO_DEVICE;  // hung up: the device or the far end is gone
    } else if (errno == EAGAIN || errno == EINTR) {
      return false;
    } else {
      result.error = ErrorFromErrno(errno);
    }
    return true;
  });
  if (waited != net::PollResult::Ready) result.error = WaitError(waited, error);
  return result;
}

IoResult SerialPort::Write(const void* data, std::size_t size, Timeout timeout) {
  if (!IsOpen()) return {ERROR_INVALID_HANDLE, 0};
  IoResult result;
  if (size == 0) return result;
  const auto* bytes = static_cast<const BYTE*>(data);
  int error = 0;
  const auto waited = net::WaitAndAttempt(m_fd, net::Direction::Write, timeout, &m_wake, error, [&] {
    const ssize_t n = write(m_fd, bytes + result.bytes, size - result.bytes);
    if (n >= 0) {
      result.bytes += static_cast<std::size_t>(n);
      return result.bytes == size;
    }
    if (errno == EAGAIN || errno == EINTR) return false;
    result.error = ErrorFromErrno(errno);
    return true;
  });
  if (waited != net::PollResult::Ready) result.error = WaitError(waited, error);
  return result;
}

}  // namespace nx::serial
