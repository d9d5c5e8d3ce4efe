#include "drivers/ab_pccc/cipnet/transport/failure_report.h"

#include <cstdio>

namespace nx::cipnet {
namespace {

constexpr std::uint32_t kInvalidSession = 0x64;
constexpr std::uint32_t kStaleSession = 0x6A;
constexpr std::uint8_t kServiceNotSupported = 0x08;
constexpr std::uint8_t kQuietGeneralStatus = 0x0C;  // object state conflict: remembered, not logged

bool ClosesTheConnection(std::uint32_t encap) { return encap == 0x01 || encap == 0x03 || encap == kStaleSession; }

void ReportEncapsulation(std::uint32_t encap, ReportMemory& memory, FailureReport& report) {
  if (ClosesTheConnection(encap)) {
    char text[64];
    std::snprintf(text, sizeof text, "Encapsulated error 0x%02X received\n", encap);
    report.trace = text;
    report.hardClose = true;
  }
  if (encap != 0 && encap != memory.encap && encap != kInvalidSession && encap != kStaleSession) {
    report.message = LogEntry{kMessageEncapError, encap, 0};
  }
  memory.encap = encap;
}

void ReportDevice(const ReplyStatus& status, ReportMemory& memory, FailureReport& report) {
  if (status.general == kServiceNotSupported) {
    report.trace = "CIP error 0x08 received\n";
    report.hardClose = true;
  }
  const bool news = status.general != memory.general || (status.extended != 0 && status.extended != memory.extended);
  if (status.general != 0 && news) {
    if (status.general != kQuietGeneralStatus)
      report.message = LogEntry{kMessageCipError, status.general, status.extended};
    memory.general = status.general;
    memory.extended = status.extended;
  }
}

}  // namespace

FailureReport ReportFailure(FailureClass failure, const ReplyStatus& status, bool symbolic, ReportMemory& memory) {
  FailureReport report;
  switch (failure) {
    case FailureClass::Encapsulation:
      ReportEncapsulation(status.encap, memory, report);
      break;
    case FailureClass::Framing:
      if (!memory.framingReported) {
        memory.framingReported = true;
        report.message = LogEntry{kMessageFrameErrors, 0, 0};
      }
      break;
    case FailureClass::Device:
      ReportDevice(status, memory, report);
      break;
    case FailureClass::ProjectCorrelation:
      if (!memory.projectReported) {
        memory.projectReported = true;
        report.message = symbolic ? LogEntry{kMessageProjectCorrelationSymbolic, 0, 0}
                                  : LogEntry{kMessageProjectCorrelation, kSymbolicResumeSeconds, 0};
      }
      break;
    case FailureClass::Plain:
    case FailureClass::TimedOut:
      break;
  }
  return report;
}

}  // namespace nx::cipnet
