/*
 * Round-trips device memory through the encoder and decoder, then feeds the decoder altered or
 * hand-built bytes and compares its result code. Changed bytes must stop at the CRC test. The
 * hand-built images get a matching CRC from RepairCrc, so that their faults reach the field tests
 * behind it.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string_view>
#include <vector>

#include "drivers/dbsim/memtags/crc32.h"
#include "drivers/dbsim/memtags/mem_state_format.h"
#include "platform/bytes/byte_writer.h"

namespace nx::memtags {
namespace {

// Replaces the last four bytes by the CRC of the rest, so that a change reaches the check
// after the CRC's.
void RepairCrc(std::vector<BYTE>& bytes) {
  // Needs at least four bytes, since the size is unsigned and would wrap below that.
  bytes.resize(bytes.size() - 4);
  nx::bytes::ByteWriter out(bytes);
  // Crc32 is evaluated before the writer appends, so it covers just the shortened content and not
  // its own four bytes.
  out.u32le(Crc32(bytes));
}

MemStateDecode Decode(const std::vector<BYTE>& bytes) {
  std::vector<MemStateRecord> records;
  return DecodeMemState(bytes, records);
}

TEST(Crc32, StandardCheckValue) {
  constexpr std::string_view kText = "123456789";
  EXPECT_EQ(Crc32({reinterpret_cast<const std::uint8_t*>(kText.data()), kText.size()}), 0xCBF43926u);
  EXPECT_EQ(Crc32({}), 0u);
}

TEST(MemStateFormat, RoundTripWithItsCrc) {
  nx::dbsim::CDeviceSlots<CMemDevice> devices(true);
  CMemDevice* device = devices.Acquire(3, 0);
  device->d[100] = 0x34;
  device->d[19999] = 1;  // the unaddressable half is kept too
  device->strings[7] = u"seven";
  // In the size below, 23780 is 1000 strings with four bytes of overhead each (4000) plus 9890
  // characters of two bytes (10 x 8 + 90 x 9 + 900 x 10). "seven" for "String 7" takes off three
  // characters, or 6 bytes.
  const std::vector<BYTE> bytes = EncodeMemState(devices);
  // Version, count, one record (20018 bytes and the strings "String 0" to "String 999", S0007
  // three characters shorter), the CRC.
  EXPECT_EQ(bytes.size(), 2u + 4 + (4 + 4 + 2 + 4 + 20000 + 4 + 23780 - 2 * 3) + 4);

  std::vector<MemStateRecord> records;
  ASSERT_EQ(DecodeMemState(bytes, records), MemStateDecode::Ok);
  nx::dbsim::CDeviceSlots<CMemDevice> restored(false);
  ASSERT_TRUE(ApplyMemState(records, restored));
  CMemDevice* back = restored.Acquire(3, 0);
  EXPECT_EQ(back->d, device->d);
  EXPECT_EQ(back->strings, device->strings);
}

TEST(MemStateFormat, AnyChangedByteFailsTheCrc) {
  nx::dbsim::CDeviceSlots<CMemDevice> devices(false);
  devices.Acquire(1, 0);
  const std::vector<BYTE> bytes = EncodeMemState(devices);
  for (std::size_t at = 0; at < bytes.size(); at += at < 32 || bytes.size() - at < 32 ? 1 : 499) {
    std::vector<BYTE> changed = bytes;
    // A CRC-32 detects a change of a single bit. Offset 0 lies in the version, yet CrcMismatch is
    // expected there too, so the decoder must judge the CRC before the fields.
    changed[at] ^= 0x01;
    EXPECT_EQ(Decode(changed), MemStateDecode::CrcMismatch) << at;
  }
  for (std::size_t length = 0; length < 4; ++length) {
    EXPECT_EQ(Decode(std::vector<BYTE>(bytes.begin(), bytes.begin() + length)), MemStateDecode::TooShort);
  }
}

std::vector<BYTE> OneRecord(std::uint16_t version, std::int32_t slot, std::int32_t model, std::uint16_t block,
                            std::uint32_t length) {
  std::vector<BYTE> bytes;
  nx::bytes::ByteWriter out(bytes);
  out.u16le(version);
  out.u32le(1);
  out.i32le(slot);
  out.i32le(model);
  out.u16le(block);
  out.u32le(length);
  // The data stops at 20000 bytes even when the record declares 20001, so the length field can be
  // wrong without the image growing.
  bytes.resize(bytes.size() + std::min<std::uint32_t>(length, 20000), 0x5A);
  out.u32le(0);
  out.u32le(0);  // room for the CRC
  RepairCrc(bytes);
  return bytes;
}

TEST(MemStateFormat, VersionsBlocksAndBounds) {
  std::vector<MemStateRecord> records;
  ASSERT_EQ(DecodeMemState(OneRecord(1, 5, 0, 1, 20000), records), MemStateDecode::Ok);
  EXPECT_EQ(records[0].slot, 4);  // old files number devices by ID
  // The same vector is passed again without clearing. The decoder must replace its content, or
  // records[0] would still show slot 4.
  ASSERT_EQ(DecodeMemState(OneRecord(2, 5, 0, 1, 20000), records), MemStateDecode::Ok);
  EXPECT_EQ(records[0].slot, 5);
  EXPECT_EQ(Decode(OneRecord(3, 0, 0, 1, 20000)), MemStateDecode::OtherVersion);
  EXPECT_EQ(Decode(OneRecord(0, 0, 0, 1, 20000)), MemStateDecode::OtherVersion);
  EXPECT_EQ(Decode(OneRecord(2, 0, 0, 0, 20000)), MemStateDecode::UnknownBlock);
  EXPECT_EQ(Decode(OneRecord(2, 0, 1, 1, 20000)), MemStateDecode::Damaged);  // one model only
  EXPECT_EQ(Decode(OneRecord(2, 999, 0, 1, 20000)), MemStateDecode::Damaged);
  EXPECT_EQ(Decode(OneRecord(2, -5, 0, 1, 20000)), MemStateDecode::Damaged);
  EXPECT_EQ(Decode(OneRecord(2, 0, 0, 1, 20001)), MemStateDecode::Damaged);
  std::vector<BYTE> headerOnly{2, 0};
  // RepairCrc cuts these six bytes back to the two of the version and adds four of CRC, which
  // leaves no byte for the count.
  headerOnly.resize(6, 0);
  RepairCrc(headerOnly);
  EXPECT_EQ(Decode(headerOnly), MemStateDecode::Damaged);  // the count is cut short
}

}  // namespace
}  // namespace nx::memtags
