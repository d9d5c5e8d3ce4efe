// A slave slower than the request time-out, on a socat pseudo-terminal pair: an ASCII slave
// answers late just after the time-out, or after the quiet line that follows it, once or every
// time. ASCII replies carry no request number, so a late reply must never be taken for the
// reply to the next block: every good value a tag gets is its own register's.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "drivers/modbus/drv_modbus_ascii/tests/ascii_frames.h"
#include "drivers/modbus/drv_modbus_ascii/tests/peer_fixture.h"
#include "drivers/protocols/modbus/server.h"
#include "drivers/protocols/modbus/tests/memory_map.h"

namespace modbus_ascii {
namespace {

using nx::driver_test::FakeTag;
using nx::driver_test::TagReport;
using ms = std::chrono::milliseconds;

constexpr std::uint16_t kFirstValue = 1111;
constexpr std::uint16_t kSecondValue = 2222;

// An ASCII slave of unit 1 on the device's end of the line, on a thread of its own: it reads
// each request up to its LF, waits as told, and answers from its map. Requests that come while
// it waits queue on the line, unread.
class LateAsciiSlave {
 public:
  LateAsciiSlave(const std::string& path, std::function<ms(std::size_t request)> delay)
      : m_map(200), m_delay(std::move(delay)) {
    m_fd = open(path.c_str(), O_RDWR | O_NOCTTY);
    if (m_fd < 0) return;
    termios tio{};
    tcgetattr(m_fd, &tio);
    cfmakeraw(&tio);
    tcsetattr(m_fd, TCSANOW, &tio);
    m_thread = std::thread([this] { Serve(); });
  }
  ~LateAsciiSlave() {
    m_stop = true;
    if (m_thread.joinable()) m_thread.join();
    if (m_fd >= 0) close(m_fd);
  }
  LateAsciiSlave(const LateAsciiSlave&) = delete;
  LateAsciiSlave& operator=(const LateAsciiSlave&) = delete;

  bool Running() const { return m_thread.joinable(); }
  void SetRegister(std::size_t at, std::uint16_t value) {
    std::lock_guard lock(m_mutex);
    m_map.Registers(nx::modbus::Table::HoldingRegisters)[at] = value;
  }
  std::size_t Requests() const { return m_requests.load(); }

 private:
  void Serve() {
    std::vector<std::uint8_t> text;
    while (!m_stop) {
      pollfd ready{.fd = m_fd, .events = POLLIN, .revents = 0};
      if (poll(&ready, 1, 50) <= 0) continue;
      std::uint8_t byte = 0;
      if (read(m_fd, &byte, 1) != 1) continue;
      if (byte == ':') text.clear();
      text.push_back(byte);
      if (byte != '\n') continue;
      const std::vector<std::uint8_t> reply = Answer(text);
      const std::size_t number = m_requests++;
      text.clear();
      std::this_thread::sleep_for(m_delay(number));
      if (!reply.empty() && write(m_fd, reply.data(), reply.size()) < 0) return;
    }
  }

  std::vector<std::uint8_t> Answer(const std::vector<std::uint8_t>& text) {
    const std::optional<testing::AsciiRequest> request = testing::ReadAsciiRequest(text);
    if (!request || request->header.unit != 1) return {};
    nx::modbus::ReplyPdu reply{};
    std::size_t replyLength = 0;
    {
      std::lock_guard lock(m_mutex);
      replyLength = nx::modbus::Serve(request->Pdu(), m_map, reply);
    }
    return testing::AsciiReplyText(request->header, {reply.data(), replyLength});
  }

  int m_fd = -1;
  std::mutex m_mutex;
  nx::modbus::testing::MemoryMap m_map;
  std::function<ms(std::size_t)> m_delay;
  std::atomic<std::size_t> m_requests{0};
  std::atomic<bool> m_stop{false};
  std::thread m_thread;
};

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
  LateAsciiSlave slave(socat_.PathB(),
                       [c](std::size_t request) { return c.everyTime || request == 0 ? c.lateBy : ms(0); });
  ASSERT_TRUE(slave.Running());
  slave.SetRegister(0, kFirstValue);
  slave.SetRegister(100, kSecondValue);
  StartDriver(200, c.attempts);
  // Two blocks of one register each, far apart.
  FakeTag& first = Tag(u"400001");
  FakeTag& second = Tag(u"400101");
  if (c.everyTime) {
    ASSERT_TRUE(RunInRealTimeUntil([&] { return slave.Requests() >= 8; }, std::chrono::seconds(30)));
  } else {
    ASSERT_TRUE(RunInRealTimeUntil([&] { return GoodReports(first) >= 3 && GoodReports(second) >= 3; },
                                   std::chrono::seconds(30)));
  }
  EXPECT_EQ(WrongReports(first, kFirstValue), 0u);
  EXPECT_EQ(WrongReports(second, kSecondValue), 0u);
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
}  // namespace modbus_ascii
