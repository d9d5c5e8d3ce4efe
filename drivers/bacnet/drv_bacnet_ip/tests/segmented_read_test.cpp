// Segmented Complex-ACKs over the channel's node from the simulated device, which sends one
// segment for each Segment-ACK, with the fault plan's faults on single segments: lost, late
// within the time-out or beyond it, garbled and repeated. The reply's time-out runs from the
// last segment taken in order, an attempt is spent only when a time-out passes, and the
// request never goes again while its reply comes.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "drivers/bacnet/drv_bacnet_ip/tests/node_rig.h"

namespace nx::bacnet {
namespace {

using std::chrono::milliseconds;
using std::chrono::steady_clock;

constexpr DWORD kTimeoutMs = 400;
constexpr unsigned kWithinMs = 200;  // a segment this late is within the time-out
constexpr unsigned kBeyondMs = 600;  // and this late beyond it
constexpr std::uint8_t kReadProperty = 12;
// The ReadProperty acknowledgement of 100 characters is 112 bytes: segments 0 to 4.
constexpr std::size_t kSegmentBytes = 24;
// The byte of a segment's sequence number: BVLL 4, NPDU 2, then the Complex-ACK's type and
// invoke ID.
constexpr int kSequenceAt = 8;

// Request 1 is the ReadProperty, answered with segment 0; segment n answers request n + 1, the
// Segment-ACK of segment n - 1.
constexpr std::uint64_t RequestOfSegment(std::uint64_t segment) { return segment + 1; }

struct Case {
  const char* name;
  sim::FaultPlan plan;
  int attempts;
  bool read;           // else the read times out
  int timeOuts;        // time-outs that pass after the last segment came, before it times out
  unsigned atLeastMs;  // how long the read takes at least
};

// How far the device's record of a segment may lag its coming: within a step of the client.
constexpr long kStepMs = 10;

// The read's time, and how long it went on after the last segment the device sent.
struct Timing {
  long total = 0;
  long afterLastSegment = 0;
};

Timing TimingOf(const sim::FrameRecorder& record, steady_clock::duration read) {
  std::uint64_t request = 0, lastSegment = 0;
  bool first = true;
  for (const sim::RecordedFrame& frame : record.Events()) {
    if (frame.direction == sim::Direction::ToDevice && first) {
      request = frame.ms;
      first = false;
    }
    if (frame.direction == sim::Direction::FromDevice) lastSegment = frame.ms;
  }
  const long total = static_cast<long>(std::chrono::duration_cast<milliseconds>(read).count());
  // The read began before its request went, so this is no more than the time after the last
  // segment (the device's record lagging aside).
  return {total, total - static_cast<long>(lastSegment - request)};
}

TEST(BacnetSegmentedRead, FaultsOnSegmentsSpendAttemptsOnlyWhenATimeOutPasses) {
  using sim::FaultKind;
  const auto late = [](unsigned ms) { return sim::Fault{.kind = FaultKind::Late, .ms = ms}; };
  const Case cases[] = {
      {"every segment late within the time-out", sim::FaultPlan().For(RequestOfSegment(1), 4, late(kWithinMs)), 1, true,
       0, 4 * kWithinMs},
      {"a segment repeated", sim::FaultPlan().On(RequestOfSegment(2), {.kind = FaultKind::RepeatedReply}), 1, true, 0,
       0},
      {"a segment's sequence number garbled: acknowledged again and sent again",
       sim::FaultPlan().On(RequestOfSegment(2), {.kind = FaultKind::Garble, .at = kSequenceAt, .value = 0x80}), 1, true,
       0, 0},
      {"a segment lost",
       sim::FaultPlan().On(RequestOfSegment(1), late(kWithinMs)).On(RequestOfSegment(2), {.kind = FaultKind::Silent}),
       2, false, 2, 0},
      {"a segment garbled past reading",
       sim::FaultPlan()
           .On(RequestOfSegment(1), late(kWithinMs))
           .On(RequestOfSegment(2), {.kind = FaultKind::Garble, .at = 0}),
       1, false, 1, 0},
      {"two segments late beyond the time-out, an attempt each",
       sim::FaultPlan().For(RequestOfSegment(2), 2, late(kBeyondMs)), 3, true, 0, 2 * kBeyondMs},
      {"two segments late beyond the time-out, one attempt short",
       sim::FaultPlan().For(RequestOfSegment(2), 2, late(kBeyondMs)), 2, false, 1, kBeyondMs},
  };
  Bytes text{0x75, 101, 0x00};
  text.insert(text.end(), 100, 's');
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::DeviceRig rig;
    rig.codec.SetProperty(0, 1, 85, text);
    rig.codec.segmentSize = kSegmentBytes;
    rig.codec.window = 1;
    rig.codec.windowed = true;
    rig.simulator.SetPlan(c.plan);
    test::NodeClient client(rig.node, rig.device.Endpoint());
    const auto start = steady_clock::now();
    client.Read({kit::RequestAttempts(c.attempts), kTimeoutMs});
    const Timing timing = TimingOf(rig.simulator.Record(), steady_clock::now() - start);
    EXPECT_EQ(client.completion, std::make_pair(c.read, !c.read)) << rig.simulator.Record().Dump();
    EXPECT_EQ(rig.codec.ServiceCount(kReadProperty), 1U) << "the request went once";
    EXPECT_GE(timing.total, static_cast<long>(c.atLeastMs));
    if (c.read) {
      EXPECT_EQ(client.ValueRead().value_or(Value{}).text, std::string(100, 's'));
    } else {
      EXPECT_GE(timing.afterLastSegment + kStepMs, c.timeOuts * static_cast<long>(kTimeoutMs))
          << rig.simulator.Record().Dump();
    }
  }
}

}  // namespace
}  // namespace nx::bacnet
