// The packets byte for byte, and the check of responses: a table of causes (label, code byte,
// transaction code, data length), labels wrapping after 63, and the simulator's reading of
// requests.
#include "drivers/protocols/optommp/packets.h"

#include <gtest/gtest.h>

namespace nx::protocols::optommp {
namespace {

// Labels 3, 63 and 1 appear as 12, 252 and 4, since they are shifted by two bits. The block write
// leaves its length field at 0: the 4 in the packet comes from the size of the data.
TEST(OptoPackets, GoldenRequests) {
  EXPECT_EQ(Encode({.kind = Transaction::ReadBlock, .label = 3, .address = 0xF060000C, .length = 4, .data = {}}),
            (Bytes{0, 0, 12, 0x50, 0, 0, 0xFF, 0xFF, 0xF0, 0x60, 0x00, 0x0C, 0, 4, 0, 0}));
  EXPECT_EQ(Encode({.kind = Transaction::WriteBlock, .label = 63, .address = 0xF0900140, .data = {0, 0, 0, 1}}),
            (Bytes{0, 0, 252, 0x10, 0, 0, 0xFF, 0xFF, 0xF0, 0x90, 0x01, 0x40, 0, 4, 0, 0, 0, 0, 0, 1}));
  EXPECT_EQ(Encode(PowerUpClear(1)), (Bytes{0, 0, 4, 0x00, 0, 0, 0xFF, 0xFF, 0xF0, 0x38, 0, 0, 0, 0, 0, 1}));
}

TEST(OptoPackets, LabelsRunOneToSixtyThree) {
  EXPECT_EQ(NextLabel(1), 2);
  EXPECT_EQ(NextLabel(63), 1);
  // A label of 0 also leads to 1, so the sequence does not return to 0 from any start.
  EXPECT_EQ(NextLabel(0), 1);
}

TEST(OptoPackets, ResponsesAreJudgedAgainstTheirRequest) {
  const Request read{.kind = Transaction::ReadBlock, .label = 5, .address = 0xF0600000, .length = 4, .data = {}};
  const Request write{.kind = Transaction::WriteBlock, .label = 5, .address = 0xF0700000, .data = {1, 2, 3, 4}};
  const std::uint8_t four[] = {1, 2, 3, 4};
  struct Case {
    const char* name;
    const Request* request;
    Bytes frame;
    ResponseCause cause;
    std::uint8_t code;
  };
  Bytes wrongLength = ReadResponse(5, 0, four);
  // Byte 13 is the low byte of the data length, so the frame announces 8 bytes while it carries 4.
  wrongLength[13] = 8;
  Bytes foreignCode = WriteResponse(5, 0);
  // The label still matches; the upper half of the code byte, 8, is what makes the frame foreign.
  foreignCode[6] = 0x85;
  const Case cases[] = {
      {"a read's data", &read, ReadResponse(5, 0, four), ResponseCause::Ok, 0},
      {"another label", &read, ReadResponse(6, 0, four), ResponseCause::Foreign, 0},
      {"a code byte of no response", &write, foreignCode, ResponseCause::Foreign, 0},
      {"code 4 on a read", &read, ReadResponse(5, 4, {}), ResponseCause::Ok, 4},
      {"a read answered as a write", &read, WriteResponse(5, 0), ResponseCause::WrongCode, 0},
      {"a write answered as a read", &write, ReadResponse(5, 0, four), ResponseCause::WrongCode, 0},
      {"a length the request did not ask", &read, wrongLength, ResponseCause::BadLength, 0},
      {"a short read", &read, ReadResponse(5, 0, std::span(four, 2)), ResponseCause::BadLength, 0},
      {"fewer than twelve bytes", &write, Bytes(11), ResponseCause::Short, 0},
      {"a write done", &write, WriteResponse(5, 0), ResponseCause::Ok, 0},
      {"a write refused", &write, WriteResponse(5, 6), ResponseCause::Ok, 6},
  };
  // The code is compared for failures too: it stays 0 for a foreign or short frame, which is left
  // before the code is read.
  for (const Case& c : cases) {
    const Response response = CheckResponse(*c.request, c.frame);
    EXPECT_EQ(response.cause, c.cause) << c.name;
    EXPECT_EQ(response.code, c.code) << c.name;
  }
  // The frame needs a name, because the response's data point into it and are read after the call.
  const Bytes goodFrame = ReadResponse(5, 0, four);
  const Response good = CheckResponse(read, goodFrame);
  EXPECT_EQ(Bytes(good.data.begin(), good.data.end()), Bytes(four, four + 4));
}

TEST(OptoPackets, TheSimulatorReadsWhatTheDriverSends) {
  const Request write{.kind = Transaction::WriteBlock, .label = 9, .address = 0xF180C080, .data = Bytes(16, 7)};
  // 16 header bytes and 16 data bytes make a packet of 32.
  const Bytes packet = Encode(write);
  // One byte short of a header, the length cannot be told yet.
  EXPECT_EQ(RequestBytes(std::span(packet).first(15)), 0u);
  EXPECT_EQ(RequestBytes(packet), packet.size());
  IncomingRequest incoming;
  ASSERT_TRUE(ReadRequest(packet, incoming));
  EXPECT_EQ(incoming.kind, Transaction::WriteBlock);
  EXPECT_EQ(incoming.label, 9);
  EXPECT_EQ(incoming.address, 0xF180C080u);
  EXPECT_EQ(incoming.data.size(), 16u);
  // The header is whole, but 4 of the 16 announced data bytes are there, so the request is
  // refused.
  EXPECT_FALSE(ReadRequest(std::span(packet).first(20), incoming));
  const Bytes clear = Encode(PowerUpClear(2));
  ASSERT_TRUE(ReadRequest(clear, incoming));
  EXPECT_EQ(incoming.kind, Transaction::WriteQuadlet);
  // The quadlet's 1 is in the last of its four bytes, most significant byte first.
  EXPECT_EQ(incoming.data[3], 1);
}

}  // namespace
}  // namespace nx::protocols::optommp
