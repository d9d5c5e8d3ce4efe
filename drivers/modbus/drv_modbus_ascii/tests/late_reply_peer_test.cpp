// A slave slower than the request time-out, on a socat pseudo-terminal pair: a simulated ASCII
// slave answers late just after the time-out, or after the quiet line that follows it, once or
// every time; requests that come while it waits queue on the line, unread. ASCII replies carry no request number, so a
// late reply must never be taken for the reply to the next block: every good value a tag gets is its own register's.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "drivers/modbus/drv_modbus_ascii/tests/peer_fixture.h"
#include "tests/sim/modbus/serial_sim.h"
#include "tests/sim/pty.h"

namespace nx::modbus_ascii {
namespace {

using nx::driver_test::FakeTag;
using nx::driver_test::TagReport;
using ms = std::chrono::milliseconds;

constexpr std::uint16_t kFirstValue = 1111;
constexpr std::uint16_t kSecondValue = 2222;

struct LateCase {
  const char* name;
  int attempts;
  bool everyTime;
  ms lateBy;
};

void PrintTo(const LateCase& c, std::ostream* out) { *out << c.name; }

class AsciiLateReplyPeerTest : public AsciiPeerHostTest, public ::testing::WithParamInterface<LateCase> {
 protected:
  FakeTag& Tag(const WCHAR* address) { return AsciiPeerHostTest::Tag(address, DATATYPE_WORD); }
  // The tick follows the real clock (steps longer than 90 ms would count as a stalled timer).
  bool RunInRealTimeUntil(const std::function<bool()>& done, std::chrono::seconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    auto last = std::chrono::steady_clock::now();
    while (!done()) {
      const auto now = std::chrono::steady_clock::now();
      if (now > deadline) return false;
      const auto step = std::min(std::chrono::duration_cast<ms>(now - last), ms(90));
      last = now;
      if (!host_->Advance(static_cast<DWORD>(step.count()))) return false;
      std::this_thread::sleep_for(ms(1));
    }
    return true;
  }
  static std::size_t GoodReports(const FakeTag& tag) {
    return tag.reports.CountIf([](const TagReport& report) { return report.good; });
  }
  static std::size_t WrongReports(const FakeTag& tag, double value) {
    return tag.reports.CountIf([value](const TagReport& report) { return report.good && report.number != value; });
  }
};

TEST_P(AsciiLateReplyPeerTest, ALateReplyIsNeverTakenForTheNextBlocksReply) {
  const LateCase& c = GetParam();
  nx::modbus::test::AsciiSlave slave(1);
  nx::sim::Simulator simulator(slave);
  const nx::sim::Fault late{.kind = nx::sim::FaultKind::Late, .ms = static_cast<unsigned>(c.lateBy.count())};
  simulator.SetPlan(c.everyTime ? nx::sim::FaultPlan().From(1, late) : nx::sim::FaultPlan().On(1, late));
  nx::sim::PtyServer line(simulator);
  std::string why;
  ASSERT_TRUE(line.Start(why)) << why;
  nx::serial::SetPortPath(kPort, line.DevicePath());
  slave.SetHolding(0, kFirstValue);
  slave.SetHolding(100, kSecondValue);
  StartDriver(200, c.attempts);
  // Two blocks of one register each, far apart.
  FakeTag& first = Tag(u"400001");
  FakeTag& second = Tag(u"400101");
  if (c.everyTime) {
    ASSERT_TRUE(RunInRealTimeUntil([&] { return simulator.Requests() >= 8; }, std::chrono::seconds(30)));
  } else {
    ASSERT_TRUE(RunInRealTimeUntil([&] { return GoodReports(first) >= 3 && GoodReports(second) >= 3; },
                                   std::chrono::seconds(30)));
  }
  EXPECT_EQ(WrongReports(first, kFirstValue), 0u) << simulator.Record().Dump();
  EXPECT_EQ(WrongReports(second, kSecondValue), 0u) << simulator.Record().Dump();
}

// The time-out is 200 ms: 230 ms is just after it, 450 ms after the quiet line that follows it.
INSTANTIATE_TEST_SUITE_P(Slaves, AsciiLateReplyPeerTest,
                         ::testing::Values(LateCase{"JustLateOnceOneAttempt", 1, false, ms(230)},
                                           LateCase{"JustLateOnceThreeAttempts", 3, false, ms(230)},
                                           LateCase{"JustLateEveryTime", 3, true, ms(230)},
                                           LateCase{"AfterTheQuietOnceOneAttempt", 1, false, ms(450)},
                                           LateCase{"AfterTheQuietOnceThreeAttempts", 3, false, ms(450)},
                                           LateCase{"AfterTheQuietEveryTimeOneAttempt", 1, true, ms(450)},
                                           LateCase{"AfterTheQuietEveryTime", 3, true, ms(450)}),
                         [](const ::testing::TestParamInfo<LateCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace nx::modbus_ascii
