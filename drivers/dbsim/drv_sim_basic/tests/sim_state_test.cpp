/*
 * Checks the binary format that keeps simulated devices between runs. Images come either from
 * EncodeSimState, for sizes and round trips, or from FileWith, which builds a single record by
 * hand so that one field at a time can be made wrong. DecodeSimState turns the bytes into records
 * without touching devices, and ApplySimState then copies those records into a device table.
 * Damaged input must therefore be caught in the decoding step.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "drivers/dbsim/sim_common/sim_address.h"
#include "drivers/dbsim/sim_common/sim_state_format.h"
#include "platform/bytes/byte_writer.h"

namespace nx::dbsim {
namespace {

// A file with one record whose fields a test chooses.
struct RecordFields {
  // The defaults describe a valid image, so a test changes only the field it is about.
  std::uint16_t version = 1;
  std::uint32_t count = 1;
  std::int32_t slot = 0;
  std::int32_t model = 0;
  std::uint16_t block = 0;
  std::uint32_t kLength = 20000;
  std::uint32_t rLength = 20000;
  std::uint32_t stringCount = 1;
  std::uint32_t stringLength = 2;
};

// Writes the lengths and counts as given but caps what follows them, at 20000 bytes per area and 4
// characters of text. A huge declared length thus costs no memory and leaves an image shorter than
// it claims. One record with one string is written, whatever the counts say.
std::vector<BYTE> FileWith(const RecordFields& f) {
  std::vector<BYTE> bytes;
  nx::bytes::ByteWriter out(bytes);
  out.u16le(f.version);
  out.u32le(f.count);
  out.i32le(f.slot);
  out.i32le(f.model);
  out.u16le(f.block);
  out.u32le(f.kLength);
  bytes.resize(bytes.size() + std::min<std::uint32_t>(f.kLength, 20000), 0x11);
  out.u32le(f.rLength);
  bytes.resize(bytes.size() + std::min<std::uint32_t>(f.rLength, 20000), 0x22);
  out.u32le(f.stringCount);
  out.u32le(f.stringLength);
  for (std::uint32_t i = 0; i < std::min<std::uint32_t>(f.stringLength, 4); ++i) out.u16le(u'x');
  return bytes;
}

// For tests that need only the verdict; the decoded records are dropped.
SimStateDecode Decode(const std::vector<BYTE>& bytes) {
  std::vector<SimStateRecord> records;
  return DecodeSimState(bytes, records);
}

TEST(SimStateFormat, RecordSizesAndSlots) {
  // Passing true fills the strings with "String 0" and so on; passing false leaves them empty.
  CDeviceSlots<CSimDevice> devices(true);
  ASSERT_NE(devices.Acquire(1, kModel16Bit), nullptr);
  ASSERT_NE(devices.Acquire(7, kModel8Bit), nullptr);
  const std::vector<BYTE> bytes = EncodeSimState(devices);
  // The image has a 6-byte header, version and record count. Each record takes 40022 bytes for its
  // fields and both areas, 4000 for the string lengths and 19780 for 9890 characters of two bytes,
  // 63802 in all.
  EXPECT_EQ(bytes.size(), 127610u);  // two records of 63802 bytes with "String 0" to "String 999"

  std::vector<SimStateRecord> records;
  ASSERT_EQ(DecodeSimState(bytes, records), SimStateDecode::Ok);
  ASSERT_EQ(records.size(), 2u);
  // Slots count from 0 and device IDs from 1, so IDs 1 and 7 are saved as slots 0 and 6.
  EXPECT_EQ(records[0].slot, 0);
  EXPECT_EQ(records[1].slot, 6);
  EXPECT_EQ(records[1].model, kModel8Bit);
  EXPECT_EQ(records[1].strings[999], CString(u"String 999"));

  CDeviceSlots<CSimDevice> empty(false);
  ASSERT_NE(empty.Acquire(999, kModel16Bit), nullptr);
  // Empty strings still cost their 4-byte length each.
  EXPECT_EQ(EncodeSimState(empty).size(), 6u + 40022u + 1000u * 4);
}

TEST(SimStateFormat, RoundTripRestoresEveryArea) {
  CDeviceSlots<CSimDevice> devices(false);
  CSimDevice* device = devices.Acquire(5, kModel8Bit);
  device->k[0] = 42;
  device->k[19999] = 7;
  device->r[123] = 9;
  device->strings[0] = u"first";
  device->strings[999] = CString(u"\u00e9\u4e2d");

  std::vector<SimStateRecord> records;
  ASSERT_EQ(DecodeSimState(EncodeSimState(devices), records), SimStateDecode::Ok);
  CDeviceSlots<CSimDevice> restored(true);
  CSimDevice* other = restored.Acquire(5, kModel16Bit);  // exists with another model
  other->strings[500] = u"overwritten";
  // Applying must reuse the device that already exists: `other` stays valid, takes the saved
  // model, and its default and changed texts are all replaced.
  ASSERT_TRUE(ApplySimState(records, restored));
  ASSERT_EQ(restored.Count(), 1);
  EXPECT_EQ(other->Model(), kModel8Bit);
  EXPECT_EQ(other->k, device->k);
  EXPECT_EQ(other->r, device->r);
  EXPECT_EQ(other->strings, device->strings);
}

TEST(SimStateFormat, OldFilesNumberDevicesById) {
  RecordFields fields;
  // Version 0 stored the device ID where version 1 stores the slot, so a stored 5 means slot 4.
  fields.version = 0;
  fields.slot = 5;
  std::vector<SimStateRecord> records;
  ASSERT_EQ(DecodeSimState(FileWith(fields), records), SimStateDecode::Ok);
  EXPECT_EQ(records[0].slot, 4);
  CDeviceSlots<CSimDevice> devices(false);
  ASSERT_TRUE(ApplySimState(records, devices));
  devices.ForEach([](int slot, const CSimDevice& device) {
    EXPECT_EQ(slot, 4);
    EXPECT_EQ(device.k[0], 0x11);
    EXPECT_EQ(device.strings[0], CString(u"xx"));
  });
  fields.slot = 0;  // slot 0 stays 0
  ASSERT_EQ(DecodeSimState(FileWith(fields), records), SimStateDecode::Ok);
  EXPECT_EQ(records[0].slot, 0);
}

TEST(SimStateFormat, RefusesWhatWouldReachOutside) {
  const auto with = [](auto change) {
    RecordFields fields;
    change(fields);
    return Decode(FileWith(fields));
  };
  // The unchanged image must pass, otherwise the refusals below would prove nothing about their
  // field.
  EXPECT_EQ(with([](RecordFields&) {}), SimStateDecode::Ok);
  EXPECT_EQ(with([](RecordFields& f) { f.version = 2; }), SimStateDecode::NewerVersion);
  EXPECT_EQ(with([](RecordFields& f) { f.block = 1; }), SimStateDecode::UnknownBlock);
  // The highest ID used here, 999, sits in slot 998, so 999 is the first slot beyond the table.
  EXPECT_EQ(with([](RecordFields& f) { f.slot = 999; }), SimStateDecode::Damaged);
  EXPECT_EQ(with([](RecordFields& f) { f.slot = -1; }), SimStateDecode::Damaged);
  EXPECT_EQ(with([](RecordFields& f) { f.model = 2; }), SimStateDecode::Damaged);
  EXPECT_EQ(with([](RecordFields& f) { f.model = -1; }), SimStateDecode::Damaged);
  EXPECT_EQ(with([](RecordFields& f) { f.kLength = 20001; }), SimStateDecode::Damaged);
  EXPECT_EQ(with([](RecordFields& f) { f.rLength = 0xFFFFFFFF; }), SimStateDecode::Damaged);
  EXPECT_EQ(with([](RecordFields& f) { f.stringCount = 1001; }), SimStateDecode::Damaged);
  EXPECT_EQ(with([](RecordFields& f) { f.stringCount = 2; }), SimStateDecode::Damaged);  // short
  EXPECT_EQ(with([](RecordFields& f) { f.stringLength = 65536; }), SimStateDecode::Damaged);
  // Five characters are declared but FileWith writes four, so the text runs past the end of the
  // image.
  EXPECT_EQ(with([](RecordFields& f) { f.stringLength = 5; }), SimStateDecode::Damaged);
  EXPECT_EQ(with([](RecordFields& f) { f.count = 2; }), SimStateDecode::Damaged);
  // An absurd record count has to end as damaged when the data runs out after the first record.
  EXPECT_EQ(with([](RecordFields& f) { f.count = 0xFFFFFFFF; }), SimStateDecode::Damaged);
  EXPECT_EQ(with([](RecordFields& f) { f.kLength = 10; }), SimStateDecode::Ok);  // shorter areas are fine
}

TEST(SimStateFormat, EveryTruncationIsDamaged) {
  CDeviceSlots<CSimDevice> devices(false);
  devices.Acquire(3, kModel16Bit)->strings[2] = u"abc";
  const std::vector<BYTE> bytes = EncodeSimState(devices);
  // Goes byte by byte through the first 64 lengths, where the header and the record's leading
  // fields are cut, then in strides of 331 to keep the number of decodes small.
  for (std::size_t length = 0; length < bytes.size(); length += length < 64 || bytes.size() - length < 64 ? 1 : 331) {
    std::vector<SimStateRecord> records;
    EXPECT_EQ(DecodeSimState(std::span(bytes.data(), length), records), SimStateDecode::Damaged) << length;
    // A failed decode hands out no partial records, so a caller cannot apply half a file.
    EXPECT_TRUE(records.empty());
  }
}

}  // namespace
}  // namespace nx::dbsim
