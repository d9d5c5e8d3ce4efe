// The serial slave line on a recording port, with a client whose requests are three bytes and
// whose reply is the request's first byte: an answer at once, a reply held under manual RTS
// (raised, sent after the raise time, dropped after the drop time) and cancelled by a byte that
// comes before it went, and a request whose bytes stop coming dropped after its time-out.
#include "drivers/kit/transport/serial_slave_line.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace nx::kit {
namespace {

struct Event {
  std::uint32_t at;
  char what;  // 'S' a frame sent, '+' RTS raised, '-' RTS dropped
  std::uint8_t byte;
};

class RecordingPort final : public SerialPort {
 public:
  void Send(std::span<const std::uint8_t> frame, bool, CDevice*) override { events.push_back({now, 'S', frame[0]}); }
  void SetRts(bool raised) override { events.push_back({now, raised ? '+' : '-', 0}); }
  double CharacterTimeMs() override { return 1.0; }

  std::uint32_t now = 0;
  std::vector<Event> events;
};

class TripleClient final : public SerialSlaveClient {
 public:
  bool Feed(std::uint8_t byte) override {
    m_request.push_back(byte);
    return m_request.size() == 3;
  }
  bool Assembling() const override { return !m_request.empty() && m_request.size() < 3; }
  void DropPartial() override {
    ++dropped;
    m_request.clear();
  }
  void Answer(SerialSlaveLine& line) override {
    const std::uint8_t reply[] = {m_request[0]};
    m_request.clear();
    line.Reply(reply, nullptr, rts);
  }
  std::uint32_t RequestTimeoutMs() override { return 50; }

  SlaveReplyRts rts;
  int dropped = 0;

 private:
  std::vector<std::uint8_t> m_request;
};

class SerialSlaveLineTest : public ::testing::Test {
 protected:
  void Pass(std::uint32_t ms = 10) {
    port_.now += ms;
    line_.Tick(ms);
  }
  void Request(std::uint8_t first) {
    for (const std::uint8_t byte : {first, std::uint8_t{0}, std::uint8_t{0}}) line_.ReceiveByte(byte);
  }

  RecordingPort port_;
  TripleClient client_;
  SerialSlaveLine line_{port_, client_};
};

TEST_F(SerialSlaveLineTest, ARequestIsAnsweredAtOnceOrHeldUnderManualRts) {
  Request(7);
  ASSERT_EQ(port_.events.size(), 1u);
  EXPECT_EQ(port_.events[0].what, 'S');

  client_.rts = {.manual = true, .raiseMs = 20, .dropMs = 30};
  port_.events.clear();
  Request(8);
  EXPECT_TRUE(port_.events.empty()) << "held for the tick";
  for (int i = 0; i < 10; ++i) Pass();
  ASSERT_EQ(port_.events.size(), 3u);
  EXPECT_EQ(port_.events[0].what, '+');
  EXPECT_EQ(port_.events[1].what, 'S');
  EXPECT_EQ(port_.events[1].byte, 8);
  EXPECT_EQ(port_.events[1].at - port_.events[0].at, 10u)
      << "raised on the first tick, sent on the tick that ends 20 ms";
  EXPECT_EQ(port_.events[2].what, '-');
  EXPECT_EQ(port_.events[2].at - port_.events[1].at, 30u);
}

TEST_F(SerialSlaveLineTest, AByteBeforeTheHeldReplyWentCancelsIt) {
  client_.rts = {.manual = true, .raiseMs = 40, .dropMs = 0};
  Request(8);
  Pass();  // raised
  line_.ReceiveByte(9);
  for (int i = 0; i < 10; ++i) Pass();
  ASSERT_EQ(port_.events.size(), 2u);
  EXPECT_EQ(port_.events[0].what, '+');
  EXPECT_EQ(port_.events[1].what, '-') << "dropped, never sent";
}

TEST_F(SerialSlaveLineTest, ARequestWhoseBytesStopComingIsDropped) {
  line_.ReceiveByte(1);
  for (int i = 0; i < 5; ++i) Pass();
  EXPECT_EQ(client_.dropped, 0);
  Pass();
  EXPECT_EQ(client_.dropped, 1);
  Request(3);
  EXPECT_EQ(port_.events.size(), 1u) << "the next request is whole and answered";
}

}  // namespace
}  // namespace nx::kit
