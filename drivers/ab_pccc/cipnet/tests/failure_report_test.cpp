/*
 * Feeds ReportFailure sequences of failures and checks which ones produce a log message and which
 * ask for a hard close. A ReportMemory carries what was already reported from call to call, so the
 * order of the calls within a test matters. Repeats stay silent until the status changes or a
 * success clears the memory.
 */
#include "drivers/ab_pccc/cipnet/transport/failure_report.h"

#include <gtest/gtest.h>

namespace nx::cipnet {
namespace {

TEST(FailureReport, EncapsulationStatusIsLoggedOncePerEpisode) {
  ReportMemory memory;
  const auto encap = [&](std::uint32_t status) {
    return ReportFailure(FailureClass::Encapsulation, {status, 0, 0}, false, memory);
  };
  EXPECT_EQ(encap(0x65).message, (LogEntry{kMessageEncapError, 0x65, 0}));
  EXPECT_FALSE(encap(0x65).message) << "the same status again";
  EXPECT_EQ(encap(0x66).message, (LogEntry{kMessageEncapError, 0x66, 0}));
  // Logging and closing are separate decisions: 0x6A closes silently, 0x64 does neither.
  const FailureReport stale = encap(0x6A);
  EXPECT_FALSE(stale.message);
  EXPECT_TRUE(stale.hardClose);
  EXPECT_FALSE(encap(0x64).message);
  EXPECT_FALSE(encap(0x64).hardClose);
  EXPECT_TRUE(encap(0x01).hardClose);
  // Without this call the second 0x01 would be a repeat and stay silent.
  memory.ClearAfterSuccess();
  EXPECT_TRUE(encap(0x01).message) << "news again after a success";
}

TEST(FailureReport, CipStatusFramingAndProjectEpisodes) {
  ReportMemory memory;
  const auto device = [&](std::uint8_t general, std::uint16_t extended) {
    return ReportFailure(FailureClass::Device, {0, general, extended}, false, memory);
  };
  EXPECT_EQ(device(0x05, 0).message, (LogEntry{kMessageCipError, 0x05, 0}));
  EXPECT_FALSE(device(0x05, 0).message);
  // The general status is unchanged, so the extended status alone makes this news.
  EXPECT_TRUE(device(0x05, 0x2105).message) << "a new extended status";
  EXPECT_FALSE(device(0x0C, 0).message) << "0x0C is remembered without a message";
  EXPECT_FALSE(device(0x0C, 0).message);
  EXPECT_TRUE(device(0x08, 0).hardClose);

  EXPECT_EQ(ReportFailure(FailureClass::Framing, {}, false, memory).message, (LogEntry{kMessageFrameErrors, 0, 0}));
  EXPECT_FALSE(ReportFailure(FailureClass::Framing, {}, false, memory).message);
  EXPECT_EQ(ReportFailure(FailureClass::ProjectCorrelation, {}, false, memory).message,
            (LogEntry{kMessageProjectCorrelation, kSymbolicResumeSeconds, 0}));
  EXPECT_FALSE(ReportFailure(FailureClass::ProjectCorrelation, {}, false, memory).message);
  // A new memory is needed, since the first has already reported a project mismatch. The true flag
  // selects the symbolic message.
  ReportMemory symbolic;
  EXPECT_EQ(ReportFailure(FailureClass::ProjectCorrelation, {}, true, symbolic).message,
            (LogEntry{kMessageProjectCorrelationSymbolic, 0, 0}));
  EXPECT_FALSE(ReportFailure(FailureClass::TimedOut, {}, false, memory).message);
  EXPECT_FALSE(ReportFailure(FailureClass::Plain, {}, false, memory).message);
}

}  // namespace
}  // namespace nx::cipnet
