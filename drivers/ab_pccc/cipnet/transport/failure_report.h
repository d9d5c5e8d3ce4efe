// What a failed transaction writes to the event log: at most one message per error episode
// of a connection, by the class of the failure, and whether the failure asks for the
// connection to be closed before the next step. The memory of what was reported belongs to
// the connection; a successful transaction clears it, so that the next error is reported again.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/win/types.h"

namespace nx::cipnet {

enum class FailureClass : std::uint8_t {
  Plain = 0,          // nothing could be built, or a failure without a status
  Encapsulation = 1,  // the reply's encapsulation status was not 0
  TimedOut = 2,       // no reply, or a socket error
  Framing = 3,        // a reply failed the frame checks
  Device = 4,         // the reply's CIP general status was not 0
  ProjectCorrelation = 11,
};

// The statuses of the last reply of a transaction.
struct ReplyStatus {
  std::uint32_t encap = 0;
  std::uint8_t general = 0;
  std::uint16_t extended = 0;
};

struct ReportMemory {
  std::uint32_t encap = 0;
  std::uint8_t general = 0;
  std::uint16_t extended = 0;
  bool framingReported = false;
  bool projectReported = false;

  // After a successful read or write: the next encapsulation, CIP or framing error is news.
  void ClearAfterSuccess() {
    encap = 0;
    general = 0;
    extended = 0;
    framingReported = false;
  }
};

// One event-log message: its string-table ID and the numbers behind the device name.
struct LogEntry {
  UINT id = 0;
  std::uint32_t first = 0;
  std::uint32_t second = 0;
  bool operator==(const LogEntry&) const = default;
};

// A message of a project upload: the device's name first, or else `subject` when there is one,
// then the numbers.
struct UploadLogEntry {
  UINT id = 0;
  std::uint32_t first = 0;
  std::uint32_t second = 0;
  bool namesDevice = true;
  std::optional<std::u16string> subject;
  bool operator==(const UploadLogEntry&) const = default;
};

inline constexpr UINT kMessageFrameErrors = 2501;                 // device
inline constexpr UINT kMessageCipError = 2531;                    // device, general, extended
inline constexpr UINT kMessageEncapError = 2534;                  // device, status
inline constexpr UINT kMessageProjectCorrelation = 2560;          // device, seconds
inline constexpr UINT kMessageProjectCorrelationSymbolic = 2561;  // device
inline constexpr std::uint32_t kSymbolicResumeSeconds = 60;

struct FailureReport {
  std::optional<LogEntry> message;
  bool hardClose = false;  // close the connection before the next step
  std::string trace;
};

// The report of one failed transaction of `failure`, updating the memory.
FailureReport ReportFailure(FailureClass failure, const ReplyStatus& status, bool symbolic, ReportMemory& memory);

}  // namespace nx::cipnet
