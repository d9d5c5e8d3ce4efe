// The binary commands as they go out (the golden frames of the controllers' manuals and the
// driver's own), the relay wrapping, the shape of the response a request expects, and the
// acceptance of responses: whole, rejected at the first byte that cannot belong, or short.
#include "drivers/protocols/toyopuc/binary_frames.h"

#include <gtest/gtest.h>

#include <string>

namespace nx::toyopuc {
namespace {

using Status = Response::Status;

TEST(ToyopucBinaryFrames, CommandsGoOutAsTheControllersTakeThem) {
  struct Case {
    const char* name;
    Bytes frame;
    Bytes expected;
  };
  const std::uint8_t word[] = {0x34, 0x12};
  const std::uint8_t dword[] = {0x78, 0x56, 0x34, 0x12};
  const Case kCases[] = {
      {"D0100 read on a PC2",
       ReadFrame({.byteAddress = 0x2200}, 2),
       {0x00, 0x00, 0x05, 0x00, 0x1E, 0x00, 0x22, 0x02, 0x00}},
      {"P1-D0100 read on a PC3",
       ReadFrame({.byteAddress = 0x2200, .program = 1}, 2),
       {0x00, 0x00, 0x06, 0x00, 0x96, 0x01, 0x00, 0x22, 0x02, 0x00}},
      {"U08000 read on a PC10G",
       ReadFrame({.byteAddress = 0x0000, .bank = 0x04}, 2),
       {0x00, 0x00, 0x07, 0x00, 0xC2, 0x00, 0x00, 0x04, 0x00, 0x02, 0x00}},
      {"a word written",
       WriteFrame({.byteAddress = 0x2200}, word),
       {0x00, 0x00, 0x05, 0x00, 0x1F, 0x00, 0x22, 0x34, 0x12}},
      {"a word written in the U area",
       WriteFrame({.byteAddress = 0x0010, .program = 5}, word),
       {0x00, 0x00, 0x06, 0x00, 0x97, 0x08, 0x10, 0x00, 0x34, 0x12}},
      {"a word written in a bank",
       WriteFrame({.byteAddress = 0x0010, .bank = 0x41}, word),
       {0x00, 0x00, 0x07, 0x00, 0xC3, 0x10, 0x00, 0x41, 0x00, 0x34, 0x12}},
      {"a double word byte by byte",
       ByteByByteWriteFrame(0x2200, dword),
       {0x00, 0x00, 0x0D, 0x00, 0x25, 0x00, 0x22, 0x78, 0x01, 0x22, 0x56, 0x02, 0x22, 0x34, 0x03, 0x22, 0x12}},
      {"a bit of X on a PC2", BitWriteFrame(0x1010, true), {0x00, 0x00, 0x04, 0x00, 0x21, 0x10, 0x10, 0x01}},
      {"bit 3 of EX in program 4",
       ExtendedBitWriteFrame(4, 0x0B01, 3, false),
       {0x00, 0x00, 0x08, 0x00, 0x99, 0x01, 0x00, 0x00, 0x30, 0x01, 0x0B, 0x00}},
      {"bit 5 of P1-M",
       ExtendedBitWriteFrame(1, 0x0300, 5, true),
       {0x00, 0x00, 0x08, 0x00, 0x99, 0x01, 0x00, 0x00, 0x51, 0x00, 0x03, 0x01}},
      {"two words by word address",
       MultiPointReadFrame(std::vector<std::uint16_t>{0x1100, 0x1101}),
       {0x00, 0x00, 0x05, 0x00, 0x22, 0x00, 0x11, 0x01, 0x11}},
      {"two words with program numbers",
       ExtendedMultiPointReadFrame(std::vector<ProgramPoint>{{1, 0x2200}, {6, 0x2001}}),
       {0x00, 0x00, 0x0A, 0x00, 0x98, 0x00, 0x00, 0x02, 0x01, 0x00, 0x22, 0x07, 0x01, 0x20}},
  };
  for (const Case& c : kCases) EXPECT_EQ(c.frame, c.expected) << c.name;
}

TEST(ToyopucBinaryFrames, ExNumbersOfTheProgramNumbers) {
  const std::uint8_t kEx[] = {0, 1, 2, 3, 0, 8, 7};
  for (std::uint8_t program = 0; program < sizeof kEx; ++program) EXPECT_EQ(ExNumber(program), kEx[program]);
}

TEST(ToyopucBinaryFrames, RelaysWrapTheLastHopInnermost) {
  const Bytes read = ReadFrame({.byteAddress = 0x2200}, 2);
  const RelayHop hop{.link = 2, .program = 1, .station = 3};
  EXPECT_EQ(WrapInRelays(read, std::span(&hop, 1)), (Bytes{0x00, 0x00, 0x0D, 0x00, 0x60, 0x12, 0x03, 0x00, 0x05, 0x05,
                                                           0x00, 0x1E, 0x00, 0x22, 0x02, 0x00, 0x00}));
  const RelayHop hops[] = {{.link = 1, .station = 0x0102}, {.link = 15, .program = 3, .station = 0xFFFF}};
  const Bytes twice = WrapInRelays(read, hops);
  ASSERT_EQ(twice.size(), read.size() + 16);
  EXPECT_EQ(Bytes(twice.begin(), twice.begin() + 9), (Bytes{0x00, 0x00, 0x15, 0x00, 0x60, 0x01, 0x02, 0x01, 0x05}));
  EXPECT_EQ(Bytes(twice.begin() + 9, twice.begin() + 16), (Bytes{0x0D, 0x00, 0x60, 0x3F, 0xFF, 0xFF, 0x05}));
  EXPECT_EQ(Bytes(twice.end() - 2, twice.end()), (Bytes{0x00, 0x00}));
}

TEST(ToyopucBinaryFrames, TheShapeOfTheResponseComesFromTheRequest) {
  const RelayHop hop{.link = 2, .program = 1, .station = 3};
  struct Case {
    const char* name;
    Bytes request;
    std::optional<std::size_t> length;
    bool write;
  };
  const std::uint16_t words[] = {1, 2, 3};
  const ProgramPoint points[] = {{1, 0}, {1, 2}};
  const Case kCases[] = {
      {"a two-byte read", ReadFrame({.byteAddress = 0x2200}, 2), 7, false},
      {"through one relay", WrapInRelays(ReadFrame({.byteAddress = 0x2200}, 2), std::span(&hop, 1)), 15, false},
      {"a bank read", ReadFrame({.byteAddress = 0, .bank = 0x10}, 512), 517, false},
      {"three words", MultiPointReadFrame(words), 11, false},
      {"two words with programs", ExtendedMultiPointReadFrame(points), 9, false},
      {"a write", WriteFrame({.byteAddress = 0x2200, .program = 2}, Bytes{1, 2}), 5, true},
      {"a bit write", BitWriteFrame(5, false), 5, true},
      {"no command", Bytes{0x00, 0x00, 0x01, 0x00, 0x42}, std::nullopt, false},
      {"cut short", Bytes{0x00, 0x00, 0x05, 0x00, 0x1E, 0x00}, std::nullopt, false},
      {"a relay cut short", Bytes{0x00, 0x00, 0x0D, 0x00, 0x60, 0x12, 0x03}, std::nullopt, false},
  };
  for (const Case& c : kCases) {
    const auto shape = ShapeOf(c.request);
    ASSERT_EQ(shape.has_value(), c.length.has_value()) << c.name;
    if (!shape) continue;
    EXPECT_EQ(shape->Length(), *c.length) << c.name;
    EXPECT_EQ(shape->write, c.write) << c.name;
  }
}

TEST(ToyopucBinaryFrames, ResponsesAreWholeRejectedOrShort) {
  const RelayHop hop{.link = 2, .program = 1, .station = 3};
  const Bytes read = ReadFrame({.byteAddress = 0x2200}, 2);
  const Bytes relayed = WrapInRelays(read, std::span(&hop, 1));
  const Bytes bankRead = ReadFrame({.byteAddress = 0, .bank = 0x04}, 2);
  const Bytes write = WriteFrame({.byteAddress = 0x2200}, Bytes{1, 2});
  struct Case {
    const char* name;
    const Bytes& request;
    Bytes response;
    Status status;
    ResponseCause cause;
    std::size_t length;
  };
  const Case kCases[] = {
      {"a read's data", read, {0x80, 0x00, 0x03, 0x00, 0x1E, 0x34, 0x12}, Status::Whole, ResponseCause::Data, 7},
      {"echo 0x98 to 0x1E", read, {0x80, 0x00, 0x03, 0x00, 0x98, 0x34, 0x12}, Status::Whole, ResponseCause::Data, 7},
      {"bytes behind it",
       read,
       {0x80, 0x00, 0x03, 0x00, 0x1E, 0x34, 0x12, 0x00},
       Status::Whole,
       ResponseCause::Data,
       7},
      {"a data byte short", read, {0x80, 0x00, 0x03, 0x00, 0x1E, 0x34}, Status::NeedMore, ResponseCause::Data, 0},
      {"a device error", read, {0x80, 0x11, 0x01, 0x00, 0x20}, Status::Whole, ResponseCause::DeviceError, 5},
      {"a device error to a write",
       write,
       {0x80, 0x11, 0x01, 0x00, 0x40},
       Status::Whole,
       ResponseCause::DeviceError,
       5},
      {"no response", read, {0x00, 0x00, 0x03, 0x00, 0x1E}, Status::Rejected, ResponseCause::NotResponse, 0},
      {"a write's echo to a read", read, {0x80, 0x00, 0x03, 0x00, 0x1F}, Status::Rejected, ResponseCause::WrongEcho, 0},
      {"0xC2 to a read", read, {0x80, 0x00, 0x03, 0x00, 0xC2, 1, 2}, Status::Rejected, ResponseCause::WrongEcho, 0},
      {"0xC2 to a bank read", bankRead, {0x80, 0x00, 0x03, 0x00, 0xC2, 1, 2}, Status::Whole, ResponseCause::Data, 7},
      {"another length",
       read,
       {0x80, 0x00, 0x05, 0x00, 0x1E, 1, 2, 3, 4},
       Status::Rejected,
       ResponseCause::WrongLength,
       0},
      {"a write echoed", write, {0x80, 0x00, 0x01, 0x00, 0x1F}, Status::Whole, ResponseCause::Written, 5},
      {"a write echoed with any length",
       write,
       {0x80, 0x00, 0x07, 0x00, 0x1F},
       Status::Whole,
       ResponseCause::Written,
       5},
      {"a write echoed wrong", write, {0x80, 0x00, 0x01, 0x00, 0x1E}, Status::Whole, ResponseCause::WrongWriteEcho, 5},
      {"through a relay",
       relayed,
       {0x80, 0x00, 0x0B, 0x00, 0x60, 0x12, 0x03, 0x00, 0x06, 0x03, 0x00, 0x1E, 0x34, 0x12, 0x00},
       Status::Whole,
       ResponseCause::Data,
       14},
      {"another station",
       relayed,
       {0x80, 0x00, 0x0B, 0x00, 0x60, 0x12, 0x04},
       Status::Rejected,
       ResponseCause::RelayEcho,
       0},
      {"the relay failed",
       relayed,
       {0x80, 0x00, 0x0B, 0x00, 0x60, 0x12, 0x03, 0x00, 0x15},
       Status::Rejected,
       ResponseCause::RelayStatus,
       0},
      {"a relay's part short", relayed, {0x80, 0x00, 0x0B, 0x00, 0x60, 0x12}, Status::NeedMore, ResponseCause::Data, 0},
  };
  for (const Case& c : kCases) {
    const auto shape = ShapeOf(c.request);
    ASSERT_TRUE(shape) << c.name;
    const Response response = ReadResponse(c.response, *shape);
    EXPECT_EQ(response.status, c.status) << c.name;
    if (response.status == Status::NeedMore) continue;
    EXPECT_EQ(response.cause, c.cause) << c.name;
    if (response.status == Status::Whole) {
      EXPECT_EQ(response.length, c.length) << c.name;
    }
  }
  const auto shape = ShapeOf(read);
  const Bytes data{0x80, 0x00, 0x03, 0x00, 0x1E, 0x34, 0x12};
  EXPECT_EQ(Bytes(ReadResponse(data, *shape).data.begin(), ReadResponse(data, *shape).data.end()), (Bytes{0x34, 0x12}));
  EXPECT_EQ(ReadResponse(Bytes{0x80, 0x11, 0x01, 0x00, 0x20}, *shape).errorCode, 0x20);
}

}  // namespace
}  // namespace nx::toyopuc
