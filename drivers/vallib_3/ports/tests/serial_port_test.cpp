// The framework's serial port against a socat pseudo-terminal pair: the port opens one end
// as a COM port, the test plays the device on the other.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <memory>
#include <numeric>
#include <stdexcept>

#include "drivers/vallib_3/ports/comm_port.h"
#include "drivers/vallib_3/ports/tests/line_readback.h"
#include "drivers/vallib_3/ports/tests/port_test_support.h"
#include "platform/serial/port_names.h"
#include "tests/peers/socat_pair.h"

namespace port_tests {
namespace {

using namespace std::chrono_literals;

// The expected log details below contain these two numbers, "5 87" and "COM7", so they change
// together.
constexpr LONG kPort = 5;
constexpr LONG kMissingPort = 7;

// The device's end of the line, with plain system calls.
class Peer {
 public:
  // O_NOCTTY keeps the pseudo-terminal from becoming the controlling terminal of the test process.
  explicit Peer(const std::string& path) : m_fd(open(path.c_str(), O_RDWR | O_NOCTTY)) {
    termios t{};
    if (m_fd >= 0 && tcgetattr(m_fd, &t) == 0) {
      // Raw mode passes all byte values unchanged and without echo. Otherwise the terminal would
      // act on control characters or translate line ends, and the test sends all 256 values.
      cfmakeraw(&t);
      tcsetattr(m_fd, TCSANOW, &t);
      tcflush(m_fd, TCIOFLUSH);
    }
  }
  ~Peer() {
    if (m_fd >= 0) close(m_fd);
  }
  bool IsOpen() const { return m_fd >= 0; }
  // A short write counts as a failure, since a test would otherwise wait for bytes that were never
  // sent.
  bool Send(const Bytes& bytes) const {
    return write(m_fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
  }
  // A read may return only part of a frame, so the pieces are gathered until the count is reached.
  // On an error or an ended line the shorter result is returned, and the caller's comparison
  // fails.
  Bytes Receive(std::size_t count) const {
    Bytes got(count);
    std::size_t have = 0;
    const auto deadline = std::chrono::steady_clock::now() + 5s;
    while (have < count && std::chrono::steady_clock::now() < deadline) {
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

_tagCOMPARAMS Params(LONG port, DWORD baud = 9600, std::int8_t stopBits = 1, char parity = 'N',
                     DWORD flow = kFlowNone) {
  _tagCOMPARAMS params;
  params.nPort = port;
  params.dwBaudRate = baud;
  params.nStopBits = stopBits;
  params.cParity = parity;
  params.dwFlowControl = flow;
  return params;
}

class SerialPortTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string why;
    ASSERT_TRUE(m_socat.Start(why)) << why;
    // The port number has to be mapped to the pseudo-terminal before a test opens it. The second
    // number gets a path that does not exist, which makes its opening fail as a missing port.
    nx::serial::SetPortPath(kPort, m_socat.PathA());
    nx::serial::SetPortPath(kMissingPort, "/nonexistent/nx-tty");
    peer = std::make_unique<Peer>(m_socat.PathB());
    ASSERT_TRUE(peer->IsOpen());
  }
  void TearDown() override {
    // The port goes first, because its site refers to the channel and its line ends at the peer.
    port.reset();
    peer.reset();
    nx::serial::SetPortPath(kPort, "");
    nx::serial::SetPortPath(kMissingPort, "");
  }

  // The port owns the site; the plain pointer only lets the test look into it and is valid as long
  // as this port lives. A second call replaces both, which is how the looping tests get a fresh
  // port each round.
  CCommPort& MakePort(PortKind kind = PortKind::SerialOrEncapsulation) {
    auto owned = std::make_unique<CTestPortSite>(channel, 0);
    site = owned.get();
    port = std::make_unique<CCommPort>(kind, std::move(owned));
    return *port;
  }

  nx::serial::testing::SocatPair m_socat;
  std::unique_ptr<Peer> peer;
  CTestChannel channel{u"Channel1"};
  CTestPortSite* site = nullptr;
  std::unique_ptr<CCommPort> port;
};

TEST_F(SerialPortTest, HandsEveryReceivedByteToTheDriverWithTheCountStillToCome) {
  CCommPort& p = MakePort();
  p.SetParams(Params(kPort));
  ASSERT_TRUE(p.Open(false, nullptr));
  ASSERT_TRUE(p.IsOpen());
  Bytes all(256);
  // The values 0 to 255 include the control characters, so a line not set to raw would show up
  // here.
  std::iota(all.begin(), all.end(), BYTE{0});
  ASSERT_TRUE(peer->Send(all));
  ASSERT_TRUE(site->received.WaitForCount(all.size()));
  const auto received = site->received.Events();
  EXPECT_EQ(BytesOf(received), all);
  EXPECT_TRUE(PendingCountsRunDown(received));
  // The line may deliver the 256 bytes in several batches, so the diagnostic frames are joined
  // before they are compared.
  Bytes diagnosed;
  for (const Bytes& frame : channel.receivedFrames.Events()) {
    diagnosed.insert(diagnosed.end(), frame.begin(), frame.end());
  }
  EXPECT_EQ(diagnosed, all);
}

TEST_F(SerialPortTest, ABreakRequestedBeforeAFrameKeepsItsFirstLengthWhileOpen) {
  CCommPort& p = MakePort();
  EXPECT_EQ(p.RequestBreak(10), 0u) << "a closed port cannot break";
  p.SetParams(Params(kPort, 1200));  // 8N1: 7.5 ms a character
  p.SetReportErrors(true);
  ASSERT_TRUE(p.Open(false, nullptr));
  // 9 bits at 1200 baud take 7.5 ms, ten characters 75 ms, rounded up to 80.
  EXPECT_EQ(p.RequestBreak(10), 80u);
  EXPECT_EQ(p.RequestBreak(50), 80u) << "the first length holds";

  const Bytes attach = BytesOf("attach");
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(p.Send(attach.data(), static_cast<DWORD>(attach.size()), true, nullptr), attach.size());
  // The direct send returns only after both the break and the frame, so its duration shows that
  // the break was really held.
  EXPECT_GE(std::chrono::steady_clock::now() - start, 80ms) << "the break goes first";
  EXPECT_EQ(peer->Receive(attach.size()), attach);
  EXPECT_EQ(site->log.Count(2002), 0u) << "a pseudo-terminal counts no line errors";

  p.Close();
  ASSERT_TRUE(p.Open(false, nullptr));
  // Fifty characters of 7.5 ms make 375 ms, rounded up to 380. The 80 ms of the first request must
  // not outlive the closing.
  EXPECT_EQ(p.RequestBreak(50), 380u) << "a new opening computes it anew";
}

TEST_F(SerialPortTest, SendsBufferedFramesThroughItsThreadAndDirectFramesAtOnce) {
  CCommPort& p = MakePort();
  p.SetParams(Params(kPort));
  ASSERT_TRUE(p.Open(false, nullptr));

  const Bytes request = BytesOf("read 40001");
  // A buffered send reports the full length when the frame is taken over; the port's thread writes
  // it out afterwards.
  EXPECT_EQ(p.Send(request.data(), static_cast<DWORD>(request.size()), false, nullptr), request.size());
  EXPECT_EQ(peer->Receive(request.size()), request);
  ASSERT_TRUE(channel.sentFrames.WaitForCount(1));  // the buffer takes the next frame

  // The transmit buffer holds 1024 bytes; a direct write has no such limit.
  const Bytes large(2000, 0x5A);
  // One byte above the buffer's limit refuses the frame whole: nothing of it is sent, and it does
  // not appear among the sent frames below.
  EXPECT_EQ(p.Send(large.data(), 1025, false, nullptr), 0u);
  EXPECT_EQ(p.Send(large.data(), static_cast<DWORD>(large.size()), true, nullptr), large.size());
  EXPECT_EQ(peer->Receive(large.size()), large);

  EXPECT_TRUE(p.SendChar(0x06, nullptr));
  EXPECT_EQ(peer->Receive(1), Bytes{0x06});
  // The three frames are the request, the large direct write and the single character.
  ASSERT_TRUE(channel.sentFrames.WaitForCount(3));
  Bytes expected = request;
  expected.insert(expected.end(), large.begin(), large.end());
  expected.push_back(0x06);
  EXPECT_EQ(channel.AllSent(), expected);

  p.Close();
  EXPECT_FALSE(p.IsOpen());
  EXPECT_EQ(p.Send(request.data(), static_cast<DWORD>(request.size()), true, nullptr), 0u);
}

TEST_F(SerialPortTest, WithRtsToggledEveryFrameGoesThroughTheThread) {
  // Both values of the setting must bring the frame to the peer, and each round gets its own port
  // with the settings in place before it opens. The frames ask for a direct send, yet with RTS
  // toggling they have to take the way through the thread.
  for (const DWORD manualToggle : {1u, 0u}) {
    CCommPort& p = MakePort();
    site->SetSetting(u"ManualRTSToggle", manualToggle);
    site->SetSetting(u"RTSToggleDelay", 1);
    p.SetParams(Params(kPort, 9600, 1, 'N', kFlowRts));
    ASSERT_TRUE(p.Open(false, nullptr));
    const Bytes frame = BytesOf("toggled");
    // A pseudo-terminal has no RTS line: the port carries on without it.
    EXPECT_TRUE(p.SetRts(true));
    EXPECT_EQ(p.Send(frame.data(), static_cast<DWORD>(frame.size()), true, nullptr), frame.size()) << manualToggle;
    EXPECT_EQ(peer->Receive(frame.size()), frame) << manualToggle;
  }
}

// The line settings as the port left them on its end, read back as far as a
// pseudo-terminal keeps them (speed and stop bits; it forces 8 data bits without parity).
TEST_F(SerialPortTest, AppliesTheChannelsSpeedAndStopBits) {
  struct Case {
    DWORD baud;
    std::int8_t stopBits;
    char parity;
  };
  const Case cases[] = {{9600, 1, 'n'}, {19200, 2, 'e'}, {115200, 1, 'x'}, {14400, 2, 'O'}};
  for (const Case& c : cases) {
    CCommPort& p = MakePort();
    p.SetParams(Params(kPort, c.baud, c.stopBits, c.parity));
    ASSERT_TRUE(p.Open(false, nullptr)) << c.baud;
    // This reads the port's own end of the pair, where the port applied its settings; the peer's
    // end has settings of its own.
    const LineReadback line = ReadLine(m_socat.PathA());
    ASSERT_TRUE(line.read) << "the test reads the port's settings beside it (needs root past the exclusive lock)";
    EXPECT_EQ(line.baudRate, c.baud);
    EXPECT_EQ(line.twoStopBits, c.stopBits == 2) << c.baud;
    EXPECT_FALSE(line.hardwareFlowControl || line.xonXoff) << c.baud;
    // Normalizing turns 'n' into 'N' for the line, but only in a copy: the lower-case letter is
    // still there afterwards.
    EXPECT_EQ(p.GetParams().cParity, c.parity) << "the stored parameters stay as the channel gave them";
  }
}

TEST_F(SerialPortTest, LogsEachOpenFailureOncePerPortNumber) {
  CCommPort& p = MakePort();
  p.SetParams(Params(kMissingPort));
  // A driver may retry the opening over and over, so the same failure on the same port is logged
  // the first time only.
  for (int attempt = 0; attempt < 3; ++attempt) EXPECT_FALSE(p.Open(false, nullptr));
  ASSERT_EQ(site->log.Count(1007), 1u);
  EXPECT_EQ(site->log.entries.Events()[0].detail, u"COM7");

  nx::serial::SerialPort holder;  // another program holds the port
  // The holder's exclusive lock makes the port exist but be busy, which has to be logged as in use
  // and not as missing.
  ASSERT_FALSE(holder.Open(m_socat.PathA()).Failed());
  p.SetParams(Params(kPort));
  EXPECT_FALSE(p.Open(false, nullptr));
  EXPECT_FALSE(p.Open(false, nullptr));
  EXPECT_EQ(site->log.Count(1002), 1u);

  // Another port failed in between: the missing one is reported again.
  p.SetParams(Params(kMissingPort));
  EXPECT_FALSE(p.Open(false, nullptr));
  EXPECT_EQ(site->log.Count(1007), 2u);

  holder.Close();
  p.SetParams(Params(kPort));
  EXPECT_TRUE(p.Open(false, nullptr));
  p.Close();
  p.SetParams(Params(0));
  EXPECT_FALSE(p.Open(false, nullptr));  // port 0: no port, nothing logged
  // Two entries for the missing port and one for the busy one; neither the successful opening nor
  // port 0 adds any.
  EXPECT_EQ(site->log.entries.Count(), 3u);
}

TEST_F(SerialPortTest, RefusedParametersAreLoggedOnceAndTheLineIsClosed) {
  CCommPort& p = MakePort();
  _tagCOMPARAMS params = Params(kPort);
  // Nine data bits make the line setup fail after the device itself was opened, so the port has
  // something to close again.
  params.nDataBits = 9;
  p.SetParams(params);
  EXPECT_FALSE(p.Open(false, nullptr));
  EXPECT_FALSE(p.Open(false, nullptr));
  ASSERT_EQ(site->log.Count(1003), 1u);
  EXPECT_EQ(site->log.entries.Events()[0].detail, u"5 87");
  nx::serial::SerialPort other;
  // The lock is exclusive, so this opening can succeed only if the failed one let go of the
  // device.
  EXPECT_FALSE(other.Open(m_socat.PathA()).Failed()) << "a port that failed to set up is not kept open";
}

TEST_F(SerialPortTest, UsesAModemLinesPortWithoutClosingIt) {
  nx::serial::SerialPort line;
  ASSERT_FALSE(line.Open(m_socat.PathA()).Failed());
  CCommPort& p = MakePort(PortKind::Modem);
  p.SetParams(Params(kPort));
  // Here the caller owns the line and passes it in already open; the port borrows it and must not
  // close it.
  ASSERT_TRUE(p.Open(false, &line));
  EXPECT_EQ(p.GetOutsideHandle(), &line);
  EXPECT_TRUE(p.IsSerial());

  ASSERT_TRUE(peer->Send(BytesOf("RING")));
  ASSERT_TRUE(site->received.WaitForCount(4));
  const Bytes frame = BytesOf("ATA");
  EXPECT_EQ(p.Send(frame.data(), static_cast<DWORD>(frame.size()), true, nullptr), frame.size());
  EXPECT_EQ(peer->Receive(frame.size()), frame);

  // After closing, the port must no longer read from the line, or it would take the 'Z' sent next
  // and the test's own read would run out after 5 s.
  p.Close();
  ASSERT_TRUE(line.IsOpen());
  ASSERT_TRUE(peer->Send(BytesOf("Z")));
  BYTE got = 0;
  const nx::serial::IoResult read = line.Read(&got, 1, 5s);
  EXPECT_EQ(read.bytes, 1u) << "the line is handed back usable";
  EXPECT_EQ(got, 'Z');
}

TEST_F(SerialPortTest, AThrowingReceiveHookEndsOnlyItsBatch) {
  CCommPort& p = MakePort();
  p.SetParams(Params(kPort));
  // The hook is set before the port opens, since from then on the port's thread may call it.
  site->onByte = [](BYTE byte, DWORD) {
    if (byte == '!') throw std::runtime_error("driver fault");
  };
  ASSERT_TRUE(p.Open(false, nullptr));
  ASSERT_TRUE(peer->Send(BytesOf("!")));
  // Waiting for the first byte keeps "ok" out of its batch. Sent together they could arrive in one
  // read, and the exception on '!' would drop the two letters with it.
  ASSERT_TRUE(site->received.WaitForCount(1));
  ASSERT_TRUE(peer->Send(BytesOf("ok")));
  ASSERT_TRUE(site->received.WaitForCount(3));
  EXPECT_EQ(TextOf(BytesOf(site->received.Events())), "!ok");
  // A fault in the driver's hook must neither close the port nor end the thread that reads for it.
  EXPECT_TRUE(p.IsOpen());
}

}  // namespace
}  // namespace port_tests
