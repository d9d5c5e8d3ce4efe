// A slave slower than the request time-out, on a socat pseudo-terminal pair: libmodbus's RTU
// slave answers late once, or every time, with one attempt and with three. RTU answers carry
// no request number, so a late answer must never be taken for the answer to the next block:
// every good value a tag gets is its own register's.
#include <string>

#include "drivers/modbus/drv_modbus_rtu/tests/peer_fixture.h"
#include "drivers/test_host/recorder.h"

// Last: it defines TRUE and FALSE as macros.
#include <modbus.h>

namespace modbus_rtu_peer {
namespace {

using nx::driver_test::TagReport;
using ms = std::chrono::milliseconds;

constexpr std::uint16_t kFirstValue = 1111;
constexpr std::uint16_t kSecondValue = 2222;

struct LateCase {
  const char* name;
  int attempts;
  bool everyTime;
  DWORD timeoutMs = 500;
  // Later than the time-out, sooner than twice it: the time-out has passed when the answer
  // comes, and the next request would already be on its way. The margins on both sides leave
  // room for a loaded machine.
  std::chrono::milliseconds lateBy{700};
  // A slave late every time, but within the time a late answer is still waited for: its late
  // answers may serve the retries of their own requests, so that the device need not fail.
  bool mayAnswerLate = false;
};

void PrintTo(const LateCase& c, std::ostream* out) { *out << c.name; }

class LateReplyPeerTest : public ModbusRtuPeerTest, public ::testing::WithParamInterface<LateCase> {
 protected:
  static std::size_t GoodReports(const FakeTag& tag) {
    return tag.reports.CountIf([](const TagReport& report) { return report.good; });
  }
  static std::size_t WrongReports(const FakeTag& tag, double value) {
    return tag.reports.CountIf([value](const TagReport& report) { return report.good && report.number != value; });
  }
};

TEST_P(LateReplyPeerTest, ALateAnswerIsNeverTakenForTheNextBlocksAnswer) {
  const LateCase& c = GetParam();
  LibmodbusSlave slave(m_socat.PathB());
  ASSERT_TRUE(slave.Running());
  slave.Map().tab_registers[0] = kFirstValue;
  slave.Map().tab_registers[100] = kSecondValue;
  slave.AnswerAfter([everyTime = c.everyTime, late = c.lateBy](std::size_t request) {
    return everyTime || request == 0 ? late : std::chrono::milliseconds(0);
  });
  StartSerialDriver();
  m_device->requestTimeoutMs = c.timeoutMs;
  m_device->attempts = c.attempts;
  ChangeSettings([](nx::modbus_rtu::ModbusDeviceSettings& s) { s.holdingBlock = 1; });
  FakeTag& first = Tag(u"400001", DATATYPE_WORD);
  FakeTag& second = Tag(u"400101", DATATYPE_WORD);

  const std::u16string notResponding = u"Device 'Channel1.Device1' is not responding.";
  if (c.mayAnswerLate) {
    ASSERT_TRUE(RunInRealTimeUntil([&] { return slave.Requests().size() >= 8; }, std::chrono::seconds(30)));
  } else if (c.everyTime) {
    ASSERT_TRUE(RunInRealTimeUntil([&] { return LogCount(notResponding) > 0 && slave.Requests().size() >= 6; },
                                   std::chrono::seconds(30)));
  } else {
    ASSERT_TRUE(RunInRealTimeUntil([&] { return GoodReports(first) >= 3 && GoodReports(second) >= 3; },
                                   std::chrono::seconds(30)));
  }
  EXPECT_EQ(WrongReports(first, kFirstValue), 0u);
  EXPECT_EQ(WrongReports(second, kSecondValue), 0u);
}

INSTANTIATE_TEST_SUITE_P(Slaves, LateReplyPeerTest,
                         ::testing::Values(LateCase{"OnceOneAttempt", 1, false},
                                           LateCase{"OnceThreeAttempts", 3, false},
                                           LateCase{"EveryTimeOneAttempt", 1, true},
                                           LateCase{"EveryTimeThreeAttempts", 3, true},
                                           // Just after the time-out, and after the quiet
                                           // wait that follows it.
                                           LateCase{"JustLateOnceOneAttempt", 1, false, 200, ms(230)},
                                           LateCase{"JustLateOnceThreeAttempts", 3, false, 200, ms(230)},
                                           LateCase{"JustLateEveryTime", 3, true, 200, ms(230), true},
                                           LateCase{"AfterTheQuietOnceOneAttempt", 1, false, 200, ms(450)},
                                           LateCase{"AfterTheQuietOnceThreeAttempts", 3, false, 200, ms(450)},
                                           LateCase{"AfterTheQuietEveryTime", 3, true, 200, ms(450), true},
                                           LateCase{"AfterTheQuietEveryTimeOneAttempt", 1, true, 200, ms(450), true}),
                         [](const ::testing::TestParamInfo<LateCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace modbus_rtu_peer
