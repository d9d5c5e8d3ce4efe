// The adapter link's byte level: the handshakes of a frame sent, a frame received in bursts,
// a bad check, a frame too long for the buffer, the encapsulation's acknowledgement.
#include "drivers/siemens/drv_s7_mpi/mpi_link.h"

#include <gtest/gtest.h>

#include <vector>

#include "drivers/protocols/s7/mpi_frames.h"

namespace nx::s7mpi {
namespace {

namespace s7 = protocols::s7;
using Bytes = std::vector<std::uint8_t>;
using Event = MpiLink::Event;

struct Wire {
  Bytes sent;
  MpiLink link{[this](std::span<const std::uint8_t> bytes, MpiLink::Sent) {
    sent.insert(sent.end(), bytes.begin(), bytes.end());
  }};

  std::vector<Event> Feed(const Bytes& bytes) {
    std::vector<Event> events;
    for (const std::uint8_t byte : bytes) {
      const Event event = link.Feed(byte);
      if (event != Event::None) events.push_back(event);
    }
    return events;
  }
};

Bytes AdapterFrame(const Bytes& frame) {
  Bytes wire{s7::kMpiStx};
  const Bytes framed = s7::MpiFramed(frame);
  wire.insert(wire.end(), framed.begin(), framed.end());
  return wire;
}

TEST(MpiLink, FrameSentAfterDleAndAcknowledgedWithDleStxGoesStraightIntoReception) {
  Wire wire;
  wire.link.SendStx();
  EXPECT_EQ(wire.sent, Bytes{0x02});
  EXPECT_EQ(wire.Feed({0x10}), std::vector{Event::StxAnswered});
  const Bytes frame = s7::MpiFramed(Bytes{0x00, 0x10, 0x05});
  EXPECT_EQ(frame, (Bytes{0x00, 0x10, 0x10, 0x05, 0x10, 0x03, 0x00 ^ 0x10 ^ 0x10 ^ 0x05 ^ 0x10 ^ 0x03}));
  wire.link.SendFrame(frame);
  wire.sent.clear();
  // DLE STX in one burst: the STX is answered with DLE at once.
  EXPECT_EQ(wire.Feed({0x10, 0x02}), std::vector{Event::Acknowledged});
  EXPECT_EQ(wire.sent, Bytes{0x10});
  EXPECT_EQ(wire.link.state(), MpiLink::State::Receiving);
}

TEST(MpiLink, ReplyInThreeBurstsIsAcknowledgedOnceAfterItsCheck) {
  Wire wire;
  wire.link.SendStx();
  wire.Feed({0x10});
  wire.link.SendFrame(s7::MpiFramed(Bytes{0x01}));
  wire.Feed({0x10});
  const Bytes reply{0x00, 0x0C, 0x03, 0x14, 0x10, 0xF1, 0x01, 0x32};
  const Bytes onWire = AdapterFrame(reply);
  wire.sent.clear();
  EXPECT_TRUE(wire.Feed(Bytes(onWire.begin(), onWire.begin() + 3)).empty());
  EXPECT_TRUE(wire.Feed(Bytes(onWire.begin() + 3, onWire.end() - 1)).empty());
  EXPECT_EQ(wire.sent, Bytes{0x10});  // the answer to the STX only
  EXPECT_EQ(wire.Feed(Bytes(onWire.end() - 1, onWire.end())), std::vector{Event::FrameReceived});
  EXPECT_EQ(wire.sent, (Bytes{0x10, 0x10}));
  EXPECT_EQ(wire.link.Frame(), reply);
  EXPECT_EQ(wire.link.state(), MpiLink::State::Idle);
}

TEST(MpiLink, BadCheckOrByteOutOfPlaceBreaksTheLinkUnacknowledged) {
  struct Case {
    const char* name;
    Bytes input;
  };
  Bytes badBcc = AdapterFrame({0x01, 0x02, 0x03});
  badBcc.back() ^= 0xFF;
  const Case cases[] = {{"bad BCC", badBcc}, {"no STX", {0x05}}};
  for (const Case& c : cases) {
    Wire wire;
    wire.link.SendStx();
    wire.Feed({0x10});
    wire.link.SendFrame(s7::MpiFramed(Bytes{0x01}));
    wire.Feed({0x10});
    wire.sent.clear();
    const std::vector<Event> events = wire.Feed(c.input);
    EXPECT_EQ(events.back(), Event::Broken) << c.name;
    EXPECT_TRUE(wire.sent.size() <= 1) << c.name;  // at most the answer to the STX
    EXPECT_EQ(wire.link.state(), MpiLink::State::Broken) << c.name;
    EXPECT_TRUE(wire.Feed(AdapterFrame({0x01})).empty()) << c.name;
  }
}

TEST(MpiLink, FrameLongerThanTheBufferIsDroppedAndTheNextOneTaken) {
  Wire wire;
  wire.link.SendStx();
  wire.Feed({0x10});
  wire.link.SendFrame(s7::MpiFramed(Bytes{0x01}));
  wire.Feed({0x10});
  EXPECT_TRUE(wire.Feed(AdapterFrame(Bytes(MpiLink::kReceiveBuffer + 10, 0x55))).empty());
  EXPECT_EQ(wire.link.state(), MpiLink::State::AwaitStx);
  EXPECT_EQ(wire.Feed(AdapterFrame({0x01, 0x02})), std::vector{Event::FrameReceived});
  EXPECT_EQ(wire.link.Frame(), (Bytes{0x01, 0x02}));
}

TEST(MpiLink, EncapsulatedLinkAcknowledgesWithDleStx) {
  Wire wire;
  wire.link.SetEncapsulated(true);
  wire.link.SendStx();
  wire.Feed({0x10});
  wire.link.SendFrame(s7::MpiFramed(Bytes{0x01}));
  wire.Feed({0x10});
  wire.sent.clear();
  EXPECT_EQ(wire.Feed(AdapterFrame({0x07})), std::vector{Event::FrameReceived});
  EXPECT_EQ(wire.sent, (Bytes{0x10, 0x10, 0x02}));
}

}  // namespace
}  // namespace nx::s7mpi
