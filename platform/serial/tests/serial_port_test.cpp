#include "platform/serial/serial_port.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <termios.h>
#include <unistd.h>

#include <future>
#include <numeric>
#include <thread>
#include <vector>

#include "platform/serial/port_names.h"
#include "tests/peers/socat_pair.h"

namespace nx::serial {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

std::vector<BYTE> EveryByteValue() {
  std::vector<BYTE> bytes(256);
  std::iota(bytes.begin(), bytes.end(), BYTE{0});
  return bytes;
}

// The far end of the line, opened with plain system calls so that it shares no code with
// the port under test.
class Peer {
 public:
  explicit Peer(const std::string& path) : m_fd(open(path.c_str(), O_RDWR | O_NOCTTY)) {
    termios t{};
    if (m_fd >= 0 && tcgetattr(m_fd, &t) == 0) {
      cfmakeraw(&t);
      tcsetattr(m_fd, TCSANOW, &t);
      tcflush(m_fd, TCIOFLUSH);
    }
  }
  ~Peer() {
    if (m_fd >= 0) close(m_fd);
  }
  bool IsOpen() const { return m_fd >= 0; }

  void Send(const std::vector<BYTE>& bytes) const {
    ASSERT_EQ(write(m_fd, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  }

  std::vector<BYTE> Receive(std::size_t count) const {
    std::vector<BYTE> got(count);
    std::size_t have = 0;
    const auto deadline = Clock::now() + 5s;
    while (have < count && Clock::now() < deadline) {
      const ssize_t n = read(m_fd, got.data() + have, count - have);
      if (n <= 0) break;
      have += static_cast<std::size_t>(n);
    }
    got.resize(have);
    return got;
  }

 private:
  int m_fd;
};

class SerialPortOnPty : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string why;
    ASSERT_TRUE(pair_.Start(why)) << why;
    const PortError opened = port_.Open(pair_.PathA());
    ASSERT_FALSE(opened.Failed()) << opened.text;
  }
  void TearDown() override {
    port_.Close();
    pair_.Stop();
  }

  // Reads exactly count bytes from the port under test, or what came within a few seconds.
  std::vector<BYTE> ReadFromPort(std::size_t count) {
    std::vector<BYTE> got(count);
    std::size_t have = 0;
    while (have < count) {
      const IoResult r = port_.Read(got.data() + have, count - have, 5s);
      EXPECT_EQ(r.error, ERROR_SUCCESS);
      if (r.error != ERROR_SUCCESS) break;
      have += r.bytes;
    }
    got.resize(have);
    return got;
  }

  testing::SocatPair pair_;
  SerialPort port_;
};

bool IsDoneOrUnsupported(DWORD result) { return result == ERROR_SUCCESS || result == ERROR_NOT_SUPPORTED; }

TEST_F(SerialPortOnPty, EveryByteValueTravelsBothWaysAt19200EvenParity) {
  const PortSettings settings{19200, 8, Parity::Even, StopBits::One};
  ASSERT_EQ(port_.Configure(settings), ERROR_SUCCESS);
  PortSettings now;
  ASSERT_EQ(port_.ReadSettings(now), ERROR_SUCCESS);
  EXPECT_EQ(now.baudRate, 19200u);  // a pseudo-terminal keeps no parity: not asserted

  // A pseudo-terminal has no modem control lines: tolerated, and the port stays usable.
  for (bool raised : {true, false}) {
    EXPECT_PRED1(IsDoneOrUnsupported, port_.SetDtr(raised));
    EXPECT_PRED1(IsDoneOrUnsupported, port_.SetRts(raised));
  }
  bool carrier = false;
  EXPECT_PRED1(IsDoneOrUnsupported, port_.ReadCarrier(carrier));

  Peer peer(pair_.PathB());
  ASSERT_TRUE(peer.IsOpen());
  const auto bytes = EveryByteValue();
  const IoResult written = port_.Write(bytes.data(), bytes.size(), 5s);
  EXPECT_EQ(written.error, ERROR_SUCCESS);
  EXPECT_EQ(written.bytes, bytes.size());
  EXPECT_EQ(peer.Receive(bytes.size()), bytes);

  const std::vector<BYTE> reversed(bytes.rbegin(), bytes.rend());
  peer.Send(reversed);
  EXPECT_EQ(ReadFromPort(reversed.size()), reversed);
}

TEST_F(SerialPortOnPty, CountsAndPurgesPendingInput) {
  Peer peer(pair_.PathB());
  ASSERT_TRUE(peer.IsOpen());
  peer.Send(std::vector<BYTE>(100, 0x55));
  std::size_t pending = 0;
  const auto deadline = Clock::now() + 5s;
  while (port_.BytesPendingIn(pending) == ERROR_SUCCESS && pending < 100 && Clock::now() < deadline)
    std::this_thread::sleep_for(1ms);
  EXPECT_EQ(pending, 100u);
  std::size_t outgoing = 1;
  EXPECT_EQ(port_.BytesPendingOut(outgoing), ERROR_SUCCESS);
  EXPECT_EQ(outgoing, 0u);

  ASSERT_EQ(port_.Purge(Queue::Input), ERROR_SUCCESS);
  ASSERT_EQ(port_.BytesPendingIn(pending), ERROR_SUCCESS);
  EXPECT_EQ(pending, 0u);
  BYTE byte = 0;
  EXPECT_EQ(port_.Read(&byte, 1, 20ms).error, ERROR_TIMEOUT);
  EXPECT_EQ(port_.Purge(Queue::Both), ERROR_SUCCESS);
}

TEST_F(SerialPortOnPty, ReadTimesOutNoEarlierThanAsked) {
  BYTE buffer[8];
  const auto start = Clock::now();
  const IoResult r = port_.Read(buffer, sizeof buffer, 50ms);
  EXPECT_EQ(r.error, ERROR_TIMEOUT);
  EXPECT_EQ(r.bytes, 0u);
  EXPECT_GE(Clock::now() - start, 50ms);
}

TEST_F(SerialPortOnPty, WakeStopsAWaitingReadAtOnce) {
  auto reader = std::async(std::launch::async, [&] {
    BYTE byte = 0;
    return port_.Read(&byte, 1, kNoTimeLimit);
  });
  EXPECT_EQ(reader.wait_for(20ms), std::future_status::timeout) << "returned before it was woken";
  const auto woken = Clock::now();
  port_.Wake();
  ASSERT_EQ(reader.wait_for(5s), std::future_status::ready);
  EXPECT_EQ(reader.get().error, ERROR_OPERATION_ABORTED);
  EXPECT_LT(Clock::now() - woken, 1s);

  BYTE byte = 0;
  EXPECT_EQ(port_.Read(&byte, 1, kNoTimeLimit).error, ERROR_OPERATION_ABORTED) << "the wake stays set";
  port_.ResetWake();
  EXPECT_EQ(port_.Read(&byte, 1, 10ms).error, ERROR_TIMEOUT);
}

TEST_F(SerialPortOnPty, WriteStopsWhenTheLineDoesNotDrain) {
  // Nobody reads the far end, so the queues fill up.
  const std::vector<BYTE> lots(1 << 20, 0xA5);
  const IoResult timed = port_.Write(lots.data(), lots.size(), 200ms);
  EXPECT_EQ(timed.error, ERROR_TIMEOUT);
  EXPECT_GT(timed.bytes, 0u);
  EXPECT_LT(timed.bytes, lots.size());

  auto writer = std::async(std::launch::async, [&] { return port_.Write(lots.data(), lots.size(), kNoTimeLimit); });
  EXPECT_EQ(writer.wait_for(20ms), std::future_status::timeout);
  port_.Wake();
  ASSERT_EQ(writer.wait_for(5s), std::future_status::ready);
  EXPECT_EQ(writer.get().error, ERROR_OPERATION_ABORTED);
}

TEST_F(SerialPortOnPty, SecondOpenIsRefusedUntilTheFirstCloses) {
  SerialPort second;
  const PortError busy = second.Open(pair_.PathA());
  EXPECT_EQ(busy.code, ERROR_ACCESS_DENIED);
  EXPECT_NE(busy.text.find(pair_.PathA()), std::string::npos) << busy.text;
  port_.Close();
  EXPECT_FALSE(second.Open(pair_.PathA()).Failed());
}

TEST_F(SerialPortOnPty, OpensByComName) {
  port_.Close();
  SetPortPath(42, pair_.PathA());
  EXPECT_FALSE(port_.Open("COM42").Failed());
  EXPECT_FALSE(port_.Open("\\\\.\\COM42").Failed()) << "reopening closes first";
  SetPortPath(42, "");
}

TEST_F(SerialPortOnPty, OpensALineLeftHungUp) {
  port_.Close();
  {
    const int fd = open(pair_.PathA().c_str(), O_RDWR | O_NOCTTY);
    ASSERT_GE(fd, 0);
    termios t{};
    ASSERT_EQ(tcgetattr(fd, &t), 0);
    cfsetospeed(&t, B0);
    ASSERT_EQ(tcsetattr(fd, TCSANOW, &t), 0);
    close(fd);
  }
  const PortError opened = port_.Open(pair_.PathA());
  ASSERT_FALSE(opened.Failed()) << opened.text;
  PortSettings now;
  ASSERT_EQ(port_.ReadSettings(now), ERROR_SUCCESS);
  EXPECT_EQ(now.baudRate, 9600u);
}

TEST_F(SerialPortOnPty, TakesEveryChannelBaudRate) {
  for (DWORD rate : kChannelBaudRates) {
    ASSERT_EQ(port_.Configure({rate, 8, Parity::None, StopBits::One}), ERROR_SUCCESS) << rate;
    PortSettings now;
    ASSERT_EQ(port_.ReadSettings(now), ERROR_SUCCESS);
    EXPECT_EQ(now.baudRate, rate);
  }
}

TEST_F(SerialPortOnPty, TakesEveryCharacterFormat) {
  // The pseudo-terminal forces 8 bits without parity; the rest of the settings must hold.
  // Parity changes innermost, so that some calls change nothing but the parity.
  for (StopBits stopBits : {StopBits::One, StopBits::OnePointFive, StopBits::Two}) {
    for (BYTE dataBits = 5; dataBits <= 8; ++dataBits) {
      for (Parity parity : {Parity::None, Parity::Odd, Parity::Even, Parity::Mark, Parity::Space}) {
        const PortSettings asked{9600, dataBits, parity, stopBits, true, true};
        ASSERT_EQ(port_.Configure(asked), ERROR_SUCCESS)
            << "parity " << static_cast<int>(parity) << " bits " << int{dataBits};
        PortSettings now;
        ASSERT_EQ(port_.ReadSettings(now), ERROR_SUCCESS);
        EXPECT_EQ(now.stopBits, stopBits == StopBits::One ? StopBits::One : StopBits::Two);
        EXPECT_TRUE(now.hardwareFlowControl);
        EXPECT_TRUE(now.xonXoff);
      }
    }
  }
}

TEST_F(SerialPortOnPty, RefusesSettingsOutOfRange) {
  ASSERT_EQ(port_.Configure({4800, 8, Parity::None, StopBits::One}), ERROR_SUCCESS);
  for (const PortSettings bad : {PortSettings{0, 8}, PortSettings{9600, 4}, PortSettings{9600, 9}})
    EXPECT_EQ(port_.Configure(bad), ERROR_INVALID_PARAMETER);
  PortSettings now;
  ASSERT_EQ(port_.ReadSettings(now), ERROR_SUCCESS);
  EXPECT_EQ(now.baudRate, 4800u) << "a refused change leaves the port as it was";
}

TEST_F(SerialPortOnPty, SendsABreakOfTheAskedLengthAndStaysUsable) {
  const auto start = Clock::now();
  EXPECT_EQ(port_.SendBreak(30), ERROR_SUCCESS);
  EXPECT_GE(Clock::now() - start, 30ms);

  Peer peer(pair_.PathB());
  ASSERT_TRUE(peer.IsOpen());
  const std::vector<BYTE> frame{0x01, 0x02, 0x03};
  EXPECT_EQ(port_.Write(frame.data(), frame.size(), 5s).bytes, frame.size());
  EXPECT_EQ(peer.Receive(frame.size()), frame);
}

TEST_F(SerialPortOnPty, WakeEndsALongBreakAtOnce) {
  auto breaking = std::async(std::launch::async, [&] { return port_.SendBreak(SerialPort::kLongestBreakMs); });
  EXPECT_EQ(breaking.wait_for(20ms), std::future_status::timeout) << "ended before it was woken";
  port_.Wake();
  ASSERT_EQ(breaking.wait_for(5s), std::future_status::ready);
  EXPECT_EQ(breaking.get(), ERROR_SUCCESS) << "the line is released either way";
}

TEST_F(SerialPortOnPty, LineErrorsOfADeviceThatCountsNoneAreNotAFailure) {
  LineErrors errors;
  errors.framing = 7;
  ASSERT_EQ(port_.TakeLineErrors(errors), ERROR_SUCCESS);
  EXPECT_FALSE(errors.Any()) << "counts are cleared before asking";
  if (!errors.supported) return;  // a pseudo-terminal counts no line errors
  ASSERT_EQ(port_.TakeLineErrors(errors), ERROR_SUCCESS);
  EXPECT_FALSE(errors.Any());
}

TEST(SerialPortClosed, LineServicesNeedAnOpenPort) {
  SerialPort port;
  LineErrors errors;
  EXPECT_EQ(port.TakeLineErrors(errors), ERROR_INVALID_HANDLE);
  EXPECT_EQ(port.SendBreak(10), ERROR_INVALID_HANDLE);
}

TEST_F(SerialPortOnPty, LineThatHangsUpEndsReadsAndWrites) {
  pair_.Stop();
  BYTE byte = 0x11;
  const auto start = Clock::now();
  EXPECT_EQ(port_.Read(&byte, 1, 5s).error, ERROR_IO_DEVICE);
  EXPECT_LT(Clock::now() - start, 1s) << "a hang-up is not a time-out";
  EXPECT_EQ(port_.Write(&byte, 1, 1s).error, ERROR_IO_DEVICE);
}

}  // namespace
}  // namespace nx::serial
