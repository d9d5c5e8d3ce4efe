/*
 * Checks the CRC code against the published results for the text "123456789", then checks the
 * properties that callers rely on: a check may be computed in pieces, empty input has a defined
 * result, and unsupported widths give 0. Both ways in are used, ComputeCrc with a table built per
 * call and the tables built at compile time.
 */
#include "platform/bytes/crc.h"

#include <gtest/gtest.h>

#include <string_view>
#include <vector>

namespace {

using nx::bytes::CrcModel;

// Views the characters as bytes without copying, so the text must outlive the span; string
// literals do.
std::span<const std::uint8_t> Bytes(std::string_view text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

struct CheckValue {
  const char* name;
  CrcModel model;
  std::uint32_t check;  // of "123456789"
};

TEST(Crc, GivesTheStandardCheckValueOfEachModel) {
  // The rows mix widths with reflected and plain input. CRC-12/UMTS is the one whose input and
  // output reflection differ, so it reaches the bit reversal in Finish.
  const CheckValue cases[] = {
      {"CRC-16/MODBUS", nx::bytes::kCrc16Modbus, 0x4B37},
      {"CRC-16/CCITT-FALSE", nx::bytes::kCrc16CcittFalse, 0x29B1},
      {"CRC-16/KERMIT", nx::bytes::kCrc16Kermit, 0x2189},
      {"CRC-16/XMODEM", nx::bytes::kCrc16Xmodem, 0x31C3},
      {"CRC-32", nx::bytes::kCrc32, 0xCBF43926},
      {"CRC-32/BZIP2", {32, 0x04C11DB7, 0xFFFFFFFF, false, false, 0xFFFFFFFF}, 0xFC891918},
      {"CRC-16/ARC", nx::bytes::kCrc16Arc, 0xBB3D},
      {"CRC-16/GENIBUS", {16, 0x1021, 0xFFFF, false, false, 0xFFFF}, 0xD64E},
      {"CRC-8/SMBUS", {8, 0x07, 0x00, false, false, 0}, 0xF4},
      {"CRC-8/MAXIM", {8, 0x31, 0x00, true, true, 0}, 0xA1},
      {"CRC-12/UMTS", {12, 0x80F, 0x000, false, true, 0}, 0xDAF},
  };
  for (const CheckValue& c : cases) {
    EXPECT_EQ(nx::bytes::ComputeCrc(c.model, Bytes("123456789")), c.check) << c.name;
  }
  EXPECT_EQ(nx::bytes::kCrc16ModbusTable.Compute(Bytes("123456789")), 0x4B37u);
  EXPECT_EQ(nx::bytes::kCrc32Table.Compute(Bytes("123456789")), 0xCBF43926u);
}

// Start, Update and Finish must give what Compute gives when the register is carried from piece to
// piece. An empty piece leaves the register as it was.
TEST(Crc, ComputedInPiecesEqualsComputedAtOnce) {
  const nx::bytes::CrcTable table(nx::bytes::kCrc16CcittFalse);
  std::uint32_t crc = table.Start();
  crc = table.Update(crc, Bytes("1234"));
  crc = table.Update(crc, Bytes(""));
  crc = table.Update(crc, Bytes("56789"));
  EXPECT_EQ(table.Finish(crc), 0x29B1u);
}

TEST(Crc, OfNothingIsTheInitialValueFinished) {
  // The initial 0xFFFF is unchanged by reflection and by a final XOR of 0.
  EXPECT_EQ(nx::bytes::kCrc16ModbusTable.Compute({}), 0xFFFFu);
  // The initial 0xFFFFFFFF is XORed with 0xFFFFFFFF, which gives 0.
  EXPECT_EQ(nx::bytes::kCrc32Table.Compute({}), 0u);
  // A Modbus RTU frame with its CRC appended low byte first checks to zero.
  std::vector<std::uint8_t> frame{0x01, 0x03, 0x00, 0x00, 0x00, 0x0A};
  const std::uint32_t crc = nx::bytes::kCrc16ModbusTable.Compute(frame);
  EXPECT_EQ(crc, 0xCDC5u);
  // The low byte 0xC5 goes first, then 0xCD. In that order each byte cancels the low byte of the
  // register, which ends at 0; swapped, they would not.
  frame.push_back(static_cast<std::uint8_t>(crc));
  frame.push_back(static_cast<std::uint8_t>(crc >> 8));
  EXPECT_EQ(nx::bytes::kCrc16ModbusTable.Compute(frame), 0u);
}

// Widths on either side of the 8 to 32 range return 0 before a table is built.
TEST(Crc, RefusesWidthsItCannotCompute) {
  EXPECT_EQ(nx::bytes::ComputeCrc({4, 0x3, 0, false, false, 0}, Bytes("123456789")), 0u);
  EXPECT_EQ(nx::bytes::ComputeCrc({33, 0x3, 0, false, false, 0}, Bytes("123456789")), 0u);
}

}  // namespace
