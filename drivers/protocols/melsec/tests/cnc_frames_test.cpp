#include "drivers/protocols/melsec/cnc_frames.h"

#include <gtest/gtest.h>

#include <vector>

namespace nx::melsec {
namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr CncRoute kRoute{.sourceNetwork = 1, .sourceStation = 1, .destinationNetwork = 3, .destinationStation = 2};

// The head every request shares, up to the length field, from `kRoute` with `transaction`.
Bytes Head(std::uint8_t transaction, std::uint16_t length) {
  return {0x51,
          0x01,
          transaction,
          0x00,
          0x00,
          0x11,
          0x11,
          0x07,
          0x00,
          0x03,
          0x02,
          0xFF,
          0x03,
          0x01,
          0x01,
          0xFE,
          0x00,
          0x00,
          0x00,
          static_cast<std::uint8_t>(length),
          static_cast<std::uint8_t>(length >> 8)};
}

Bytes Join(Bytes a, const Bytes& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

TEST(CncFrames, BlockReadOf2000BitsFromM0AndWordsFromD100) {
  const CncRequest bits = CncRead(kRoute, 7, 0x90, 0, 2000, 250);
  EXPECT_EQ(bits.bytes,
            Join(Head(7, 14), {0x04, 0x01, 0x07, 0x00, 0x00, 0x00, 0x90, 0x00, 0x00, 0x00, 0x00, 0x00, 0xD0, 0x07}));
  EXPECT_EQ(bits.bytes.size(), kCncReadBytes);
  EXPECT_EQ(bits.expect.length, 29u + 250u);
  EXPECT_EQ(bits.expect.transaction, 7);
  const CncRequest words = CncRead(kRoute, 0xFF, 0xA8, 100, 10, 20);
  EXPECT_EQ(words.bytes,
            Join(Head(0xFF, 14), {0x04, 0x01, 0xFF, 0x00, 0x00, 0x00, 0xA8, 0x00, 0x64, 0x00, 0x00, 0x00, 0x0A, 0x00}));
  EXPECT_EQ(words.expect.length, 49u);
}

TEST(CncFrames, WordWriteCarriesItsDataAndCountsItInTheLength) {
  const Bytes data{0x34, 0x12, 0x78, 0x56};
  const CncRequest write = CncWordWrite(kRoute, 2, 0xAF, 0x1234, 2, data);
  EXPECT_EQ(
      write.bytes,
      Join(Join(Head(2, 18), {0x14, 0x01, 0x02, 0x00, 0x00, 0x00, 0xAF, 0x00, 0x34, 0x12, 0x00, 0x00, 0x02, 0x00}),
           data));
  EXPECT_EQ(write.bytes.size(), 35u + data.size());
  EXPECT_EQ(write.expect.length, kCncResponseHead);
}

TEST(CncFrames, OneBitWriteIsFortyThreeBytes) {
  const CncRequest on = CncBitWrite(kRoute, 9, 0x9D, 0x0E7F, true);
  EXPECT_EQ(on.bytes, Join(Head(9, 22), {0x14, 0x02, 0x09, 0x00, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x9D,
                                         0x00, 0x7F, 0x0E, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x01, 0x00}));
  EXPECT_EQ(on.bytes.size(), kCncBitWriteBytes);
  EXPECT_EQ(CncBitWrite(kRoute, 9, 0x9D, 0x0E7F, false).bytes[41], 0x00);
}

// A response to `kRoute`'s request `transaction` with `error` and `data`.
Bytes Response(std::uint8_t transaction, std::uint16_t error, const Bytes& data = {}) {
  Bytes out{0xD1,
            0x01,
            transaction,
            0x00,
            0x00,
            0x11,
            0x11,
            0x07,
            0x00,
            0x01,
            0x01,
            0xFF,
            0x03,
            0x03,
            0x02,
            0xFE,
            0x00,
            0x00,
            0x00,
            static_cast<std::uint8_t>(8 + data.size()),
            0x00,
            0x04,
            0x81,
            transaction,
            0x00,
            static_cast<std::uint8_t>(error),
            static_cast<std::uint8_t>(error >> 8),
            0x00,
            0x00};
  return Join(out, data);
}

TEST(CncFrames, ResponseCheckTellsItsCause) {
  const CncExpectation read{kRoute, 5, 29 + 4};
  const Bytes data{1, 2, 3, 4};
  struct Case {
    Bytes frame;
    CncCause cause;
    std::uint16_t code;
  };
  Bytes wrongMark = Response(5, 0, data);
  wrongMark[0] = 0xD0;
  Bytes wrongSource = Response(5, 0, data);
  wrongSource[10] = 2;
  Bytes wrongDestination = Response(5, 0, data);
  wrongDestination[13] = 1;
  Bytes cut = Response(5, 0, data);
  cut.resize(28);
  const Case cases[] = {
      {Response(5, 0, data), CncCause::Ok, 0},
      {Response(6, 0, data), CncCause::WrongTransaction, 0},
      {Response(5, 0xC051), CncCause::DeviceError, 0xC051},
      {Response(5, 0, {1, 2}), CncCause::Framing, 0},
      {cut, CncCause::Framing, 0},
      {wrongMark, CncCause::Framing, 0},
      {wrongSource, CncCause::Framing, 0},
      {wrongDestination, CncCause::Framing, 0},
  };
  for (const Case& c : cases) {
    const CncResponse response = CheckCncResponse(read, c.frame);
    EXPECT_EQ(response.cause, c.cause);
    EXPECT_EQ(response.errorCode, c.code);
  }
  const Bytes good = Response(5, 0, data);
  const CncResponse passed = CheckCncResponse(read, good);
  EXPECT_EQ(Bytes(passed.data.begin(), passed.data.end()), data);
}

}  // namespace
}  // namespace nx::melsec
