// The ASCII framing against pymodbus's ASCII serial server on a socat pseudo-terminal pair:
// requests go out as text frames, the replies come back through the ASCII reply receiver as
// the line delivers them.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <memory>
#include <string>

#include "drivers/protocols/modbus/ascii_reply_receiver.h"
#include "drivers/protocols/modbus/tests/modbus_test_support.h"
#include "tests/peers/pymodbus_server.h"
#include "tests/peers/socat_pair.h"

namespace nx::modbus {
namespace {

using testing::Bytes;
using testing::Hex;
using testing::ToHex;

class AsciiPeerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string why;
    if (!m_socat.Start(why)) GTEST_SKIP() << "no pseudo-terminal pair: " << why;
    m_server = std::make_unique<test::PymodbusServer>(NX_PYMODBUS_SERVER_SCRIPT, m_socat.PathB());
    ASSERT_TRUE(m_server->Started());
    m_line = open(m_socat.PathA().c_str(), O_RDWR | O_NOCTTY);
    ASSERT_GE(m_line, 0);
    termios raw{};
    tcgetattr(m_line, &raw);
    cfmakeraw(&raw);
    tcsetattr(m_line, TCSANOW, &raw);
    // The server is up once it answers.
    for (int i = 0; i < 50 && Ask(false, "01 03 00 00 00 01", std::chrono::milliseconds(200)).empty(); ++i) {
    }
  }
  void TearDown() override {
    if (m_line >= 0) close(m_line);
    m_server.reset();
  }

  // Sends the request (unit and PDU) and returns the decoded reply, or the cause, or "" when
  // none came in time.
  std::string Ask(bool write, const std::string& hex,
                  std::chrono::milliseconds wait = std::chrono::milliseconds(2000)) {
    Bytes binary = Hex(hex);
    binary.push_back(Lrc(binary));
    Bytes text(kAsciiMaxTextLength);
    text.resize(ToAsciiText(binary, text));
    tcflush(m_line, TCIOFLUSH);
    m_receiver.Expect(write, binary[1]);
    if (write_all(text) != text.size()) return "unsent";
    const auto deadline = std::chrono::steady_clock::now() + wait;
    while (std::chrono::steady_clock::now() < deadline) {
      pollfd ready{m_line, POLLIN, 0};
      if (poll(&ready, 1, 20) <= 0) continue;
      std::uint8_t c = 0;
      if (read(m_line, &c, 1) != 1) continue;
      if (m_receiver.Feed(c) != AsciiReplyReceiver::Result::Reply) continue;
      std::array<std::uint8_t, kAsciiMaxBinaryLength> reply{};
      std::size_t length = 0;
      const Cause cause = m_receiver.Decode(reply, length);
      if (cause != Cause::Ok) return std::string(ToString(cause));
      return ToHex(std::span<const std::uint8_t>(reply.data(), length - 1));  // without the LRC
    }
    return "";
  }

 private:
  std::size_t write_all(const Bytes& bytes) {
    std::size_t sent = 0;
    while (sent < bytes.size()) {
      const ssize_t n = write(m_line, bytes.data() + sent, bytes.size() - sent);
      if (n <= 0) break;
      sent += static_cast<std::size_t>(n);
    }
    return sent;
  }

  serial::testing::SocatPair m_socat;
  std::unique_ptr<test::PymodbusServer> m_server;
  int m_line = -1;
  AsciiReplyReceiver m_receiver;
};

TEST_F(AsciiPeerTest, ReadsWritesAndExceptionsCrossTheLine) {
  EXPECT_EQ(Ask(false, "01 03 00 00 00 02"), "01 03 04 00 64 00 65");
  EXPECT_EQ(Ask(false, "01 04 00 01 00 01"), "01 04 02 03 E9");
  EXPECT_EQ(Ask(false, "01 01 00 00 00 04"), "01 01 01 05");
  EXPECT_EQ(Ask(true, "01 06 00 05 00 2A"), "01 06 00 05 00 2A");
  EXPECT_EQ(Ask(true, "01 10 00 06 00 02 04 12 34 56 78"), "01 10 00 06 00 02");
  EXPECT_EQ(Ask(false, "01 03 00 05 00 03"), "01 03 06 00 2A 12 34 56 78");
  EXPECT_EQ(Ask(true, "01 05 00 01 FF 00"), "01 05 00 01 FF 00");
  EXPECT_EQ(Ask(false, "01 03 13 88 00 01"), "01 83 02");
}

}  // namespace
}  // namespace nx::modbus
