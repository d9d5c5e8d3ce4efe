/*
 * Checks a simulated PLC that answers MELSEC 3E and 1E frames, using the frame builders and the
 * response check of the melsec protocol code as the other end. Memory is set and inspected
 * directly through the PLC object, while requests go through it as raw bytes, so a test can
 * compare what a frame did with what the memory holds. Except for the last test, which sends the
 * same read over real TCP and UDP sockets, no transport is involved. Each test gets a fresh PLC
 * from the fixture, but settings made within a test stay in force for its later requests.
 */
#include "drivers/mitsubishi/tests/sim/melsec/mc_plc.h"

#include <gtest/gtest.h>

#include <chrono>

#include "drivers/protocols/melsec/melsec_frames.h"
#include "tests/sim/simulator.h"
#include "tests/sim/sockets.h"

namespace nx::sim {
namespace {

using namespace std::chrono_literals;
using melsec::CheckMcResponse;
using melsec::McCause;
using melsec::McRequest;
using melsec::McResponse;
using melsec::McUnits;

// Binary device codes, used both in 3E requests and to address the PLC's memory. The 1E requests
// name a device by letters instead, such as {'D', ' '}, yet reach the same memory.
constexpr std::uint8_t kD = 0xA8;
constexpr std::uint8_t kM = 0x90;
constexpr std::uint8_t kY = 0x9D;
constexpr std::uint8_t kSm = 0x91;
constexpr std::uint8_t kSd = 0xA9;

class McPlcTest : public ::testing::Test {
 protected:
  // The PLC's one response to `request`, kept alive for the check's data.
  McResponse Exchange(const McRequest& request) {
    const Frames frames = plc_.Answer(request.bytes);
    EXPECT_EQ(frames.size(), 1u);
    // A missing answer becomes an empty frame, so the check still has bytes to look at and the
    // test goes on after the failed expectation. The next exchange replaces these bytes, so a
    // response's data has to be compared before it.
    last_ = frames.empty() ? Bytes{} : frames[0];
    return CheckMcResponse(request.expect, last_);
  }

  McPlc plc_;
  Bytes last_;
};

TEST_F(McPlcTest, ThreeEReadsAndWritesWordsAndBits) {
  plc_.SetWord(kD, 100, 0x1234);
  plc_.SetWord(kD, 101, 0xABCD);
  McResponse read = Exchange(melsec::Mc3eRead({}, 100, kD, 2));
  ASSERT_EQ(read.cause, McCause::Ok);
  EXPECT_EQ(Bytes(read.data.begin(), read.data.end()), (Bytes{0x34, 0x12, 0xCD, 0xAB}));

  // Bit units pack two points into a byte with the first in the high half: 10h sets the one point
  // written.
  const Bytes on{0x10};
  ASSERT_EQ(Exchange(melsec::Mc3eWrite({}, 210, kSm, McUnits::Bits, 1, on)).cause, McCause::Ok);
  EXPECT_TRUE(plc_.Bit(kSm, 210));
  // The clock words are binary-coded decimal: year 26 and month 12 make 2612h in the first word,
  // and the fourth starts with the century's 20.
  const Bytes clock = melsec::McClockData({.year = 2026, .month = 12, .day = 29, .hour = 1, .minute = 2});
  ASSERT_EQ(Exchange(melsec::Mc3eWrite({}, 210, kSd, McUnits::Words, 4, clock)).cause, McCause::Ok);
  EXPECT_EQ(plc_.Word(kSd, 210), 0x2612);
  EXPECT_EQ(plc_.Word(kSd, 213), 0x2000);

  // Reading bits in words puts the head device in bit 0, so M17 read from M16 is bit 1, giving
  // 0002h, sent low byte first as 02 00.
  plc_.SetBit(kM, 17, true);
  read = Exchange(melsec::Mc3eRead({}, 16, kM, 1));
  ASSERT_EQ(read.cause, McCause::Ok);
  EXPECT_EQ(Bytes(read.data.begin(), read.data.end()), (Bytes{0x02, 0x00}));
}

TEST_F(McPlcTest, OneEReadsBitDevicesInWordsAndWritesBits) {
  plc_.SetBit(kY, 0x21, true);
  McResponse read = Exchange(melsec::Mc1eRead(0xFF, 0, 0x20, {'Y', ' '}, 1));
  ASSERT_EQ(read.cause, McCause::Ok);
  EXPECT_EQ(Bytes(read.data.begin(), read.data.end()), (Bytes{0x02, 0x00}));
  // Two points in one byte: the high half 0 is for Y20 and the low half 1 for Y21.
  const Bytes onOff{0x01};
  ASSERT_EQ(Exchange(melsec::Mc1eWrite(0xFF, 0, 0x20, {'Y', ' '}, McUnits::Bits, 2, onOff)).cause, McCause::Ok);
  EXPECT_FALSE(plc_.Bit(kY, 0x20));
  EXPECT_TRUE(plc_.Bit(kY, 0x21));
  const Bytes word{0x78, 0x56};
  ASSERT_EQ(Exchange(melsec::Mc1eWrite(0xFF, 0, 7, {'D', ' '}, McUnits::Words, 1, word)).cause, McCause::Ok);
  EXPECT_EQ(plc_.Word(kD, 7), 0x5678);
}

TEST_F(McPlcTest, RefusesWritesInRunModeAndOtherPcNumbers) {
  plc_.SetWritesRefused(true);
  const Bytes word{0x01, 0x00};
  EXPECT_EQ(Exchange(melsec::Mc3eWrite({}, 0, kD, McUnits::Words, 1, word)).endCode, melsec::kMcRunModeWriteRefused);
  // The 20 bytes are 9 of header with the length field, 2 of end code and 9 of error information.
  EXPECT_EQ(last_.size(), 20u);  // with the error information
  EXPECT_EQ(Exchange(melsec::Mc1eWrite(0xFF, 0, 0, {'D', ' '}, McUnits::Words, 1, word)).endCode,
            melsec::kMcRunModeWriteRefused);
  // Reads are used from here on, because writes are still refused and would hide the PC number's
  // effect.
  plc_.SetPcNumber(3);
  EXPECT_EQ(Exchange(melsec::Mc3eRead({.network = 0, .pc = 4}, 0, kD, 1)).endCode, melsec::kMc3ePcNumberError);
  EXPECT_TRUE(Exchange(melsec::Mc1eRead(4, 0, 0, {'D', ' '}, 1)).Is1ePcNumberError());
  // The PC number matches now, so this refusal comes from the device code 01h.
  EXPECT_EQ(Exchange(melsec::Mc3eRead({.network = 0, .pc = 3}, 0, 0x01, 1)).endCode, 0xC059);
}

TEST_F(McPlcTest, RefusesRequestsPastADevicesLastNumber) {
  struct Case {
    const char* name;
    McRequest request;
    std::uint16_t endCode;
  };
  const Bytes word{0x01, 0x00};
  // D ends at 12287 and M at 16383. A word read of M covers 16 bits, so head 16368 just fits
  // (16368 + 15 = 16383) and 16369 does not. 3E has one end code for both kinds of overrun, while
  // 1E tells a bad head (58h) from too many points (57h).
  const Case cases[] = {
      {"3E the last D", melsec::Mc3eRead({}, 12287, kD, 1), 0},
      {"3E a head past D", melsec::Mc3eRead({}, 12288, kD, 1), 0xC056},
      {"3E points past D", melsec::Mc3eRead({}, 12286, kD, 3), 0xC056},
      {"3E a write past D", melsec::Mc3eWrite({}, 12288, kD, McUnits::Words, 1, word), 0xC056},
      {"3E M in words to its end", melsec::Mc3eRead({}, 16368, kM, 1), 0},
      {"3E M in words past its end", melsec::Mc3eRead({}, 16369, kM, 1), 0xC056},
      {"3E M bits past its end", melsec::Mc3eWrite({}, 16383, kM, McUnits::Bits, 2, Bytes{0x11}), 0xC056},
      {"1E the last D", melsec::Mc1eRead(0xFF, 0, 12287, {'D', ' '}, 1), 0},
      {"1E a head past D", melsec::Mc1eRead(0xFF, 0, 12288, {'D', ' '}, 1), 0x58},
      {"1E points past D", melsec::Mc1eRead(0xFF, 0, 12286, {'D', ' '}, 3), 0x57},
      {"1E bits past Y", melsec::Mc1eWrite(0xFF, 0, 0x3FFF, {'Y', ' '}, McUnits::Bits, 2, Bytes{0x11}), 0x57},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const McResponse response = Exchange(c.request);
    EXPECT_EQ(response.cause, c.endCode == 0 ? McCause::Ok : McCause::EndCode);
    EXPECT_EQ(response.endCode, c.endCode);
  }
}

TEST_F(McPlcTest, StreamIsCutAtEachRequestsLength) {
  const McRequest write = melsec::Mc3eWrite({}, 0, kD, McUnits::Words, 2, Bytes{1, 0, 2, 0});
  Bytes stream = write.bytes;
  // Ten bytes reach past the length field but not to the end of the request, and 0 means that more
  // input is needed.
  EXPECT_EQ(plc_.RequestLength(std::span(stream).first(10)), 0u);
  stream.insert(stream.end(), write.bytes.begin(), write.bytes.end());
  // With two requests back to back, only the first one's length may be returned, or the second
  // would be swallowed.
  EXPECT_EQ(plc_.RequestLength(stream), write.bytes.size());
  const McRequest bits = melsec::Mc1eWrite(0xFF, 0, 0, {'M', ' '}, McUnits::Bits, 3, Bytes{0x11, 0x10});
  // 12 bytes up to the data, then 2 for three points, the odd last point taking a byte of its own.
  EXPECT_EQ(plc_.RequestLength(bits.bytes), 14u);
}

TEST_F(McPlcTest, AnswersOverTcpAndUdp) {
  plc_.SetWord(kD, 5, 0x0102);
  Simulator simulator(plc_);
  const McRequest read = melsec::Mc3eRead({}, 5, kD, 1);
  TcpServer tcp(simulator, TestLoopbackAddress());
  ASSERT_TRUE(tcp.Listening());
  net::Socket client;
  ASSERT_EQ(net::Socket::Create(net::Protocol::Tcp, client), 0);
  ASSERT_EQ(client.Connect(tcp.Endpoint(), 2s, nullptr), 0);
  std::size_t sent = 0;
  ASSERT_EQ(client.SendAll(read.bytes.data(), read.bytes.size(), sent, 1s, nullptr), 0);
  Bytes got(read.expect.length);
  std::size_t have = 0;
  // TCP may deliver the answer in pieces, so reading goes on until the expected length is there.
  while (have < got.size()) {
    std::size_t received = 0;
    ASSERT_EQ(client.Receive(got.data() + have, got.size() - have, received, 2s, nullptr), 0);
    // Without this check, a receive that brings no bytes would repeat the loop without progress.
    ASSERT_GT(received, 0u);
    have += received;
  }
  const McResponse response = CheckMcResponse(read.expect, got);
  ASSERT_EQ(response.cause, McCause::Ok);
  EXPECT_EQ(Bytes(response.data.begin(), response.data.end()), (Bytes{0x02, 0x01}));

  UdpServer udp(simulator, TestLoopbackAddress());
  ASSERT_TRUE(udp.Listening());
  net::Socket datagrams;
  ASSERT_EQ(net::Socket::Create(net::Protocol::Udp, datagrams), 0);
  ASSERT_EQ(datagrams.SendTo(udp.Endpoint(), read.bytes.data(), read.bytes.size(), sent), 0);
  // Larger than the answer, so that surplus bytes in the datagram would show up in the comparison
  // with the TCP frame.
  Bytes answer(64);
  std::size_t received = 0;
  net::Endpoint from;
  ASSERT_EQ(datagrams.ReceiveFrom(answer.data(), answer.size(), received, from, 2s, nullptr), 0);
  answer.resize(received);
  EXPECT_EQ(answer, got);
}

}  // namespace
}  // namespace nx::sim
