/*
 * Checks the packed DDE messages byte by byte, in both directions. The reading tests build client
 * messages with the shared helpers and pass them to the Read functions, including records that are
 * cut short or carry wrong lengths. The writing tests compare a finished PackedMessageWriter
 * message with bytes laid out by hand, or parse its single value record back through
 * OnlyValueRecord. All numbers in these messages are little-endian.
 */
#include "server/dde/packed_message.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "packed_test_messages.h"
#include "platform/bytes/byte_reader.h"
#include "platform/bytes/byte_writer.h"

namespace nx::dde {
namespace {

using testing::AddRecord;
using testing::Message;
using testing::WriteRecord;

// The header is 2 bytes of magic, 4 of length, 2 of type and 2 of record count. A message without
// records is therefore exactly ten bytes, and removing one byte makes it unreadable.
TEST(PackedHeader, NeedsTheMagicAndTenBytes) {
  PackedHeader header;
  auto message = Message(PackedType::kRead, 3, {});
  ASSERT_TRUE(ReadPackedHeader(message, header));
  EXPECT_EQ(header.type, PackedType::kRead);
  EXPECT_EQ(header.recordCount, 3);
  message[0] = 0x30;
  EXPECT_FALSE(ReadPackedHeader(message, header));
  auto shortMessage = Message(PackedType::kRead, 3, {});
  shortMessage.pop_back();
  EXPECT_FALSE(ReadPackedHeader(shortMessage, header));
}

TEST(PackedRecords, AddRecordsReadAsFarAsTheyFit) {
  std::vector<std::uint8_t> records;
  bytes::ByteWriter out(records);
  AddRecord(out, 11, kPackedAddInactive, "Channel1.Device1.Tag1");
  AddRecord(out, 12, kPackedAddNotifyOnly, "Tag2");
  // A third record whose name runs past the block.
  out.u32le(13);
  out.u8(0);
  for (int i = 0; i < 5; ++i) out.u8(0);
  out.u16le(400);
  out.bytes("abc", 3);

  const auto added = ReadAddRecords(Message(PackedType::kAddItems, 5, records));
  ASSERT_EQ(added.size(), 2u);
  EXPECT_EQ(added[0].clientHandle, 11u);
  EXPECT_EQ(added[0].flags, kPackedAddInactive);
  EXPECT_EQ(added[0].name, "Channel1.Device1.Tag1");
  EXPECT_EQ(added[1].name, "Tag2");
  // The header's count bounds the records too.
  EXPECT_EQ(ReadAddRecords(Message(PackedType::kAddItems, 1, records)).size(), 1u);
  EXPECT_TRUE(ReadAddRecords(Message(PackedType::kAddItems, 2, {})).empty());
}

// The same 12 bytes are read in two ways. As handles they are three 4-byte records, the middle one
// being the flag's value 1; as set-active records of 8 bytes they give one whole record, and the 4
// bytes left over are dropped.
TEST(PackedRecords, HandleAndSetActiveRecords) {
  std::vector<std::uint8_t> records;
  bytes::ByteWriter out(records);
  out.u32le(7);
  out.u32le(kPackedDeactivate);
  out.u32le(9);
  EXPECT_EQ(ReadHandleRecords(Message(PackedType::kRead, 3, records)), (std::vector<std::uint32_t>{7, 1, 9}));
  const auto active = ReadSetActiveRecords(Message(PackedType::kSetActive, 2, records));
  ASSERT_EQ(active.size(), 1u);
  EXPECT_EQ(active[0].serverHandle, 7u);
  EXPECT_EQ(active[0].flags, kPackedDeactivate);
}

// A record that cannot be decoded is still returned with its handle and decoded set to false. The
// reader moves on by the record's size field, so the records after it stay aligned.
TEST(PackedRecords, WriteRecordsDecodeEveryValueCode) {
  std::vector<std::uint8_t> records;
  bytes::ByteWriter out(records);
  WriteRecord(out, 1, 8, 1, {0, 0, 0, 0, 0, 0, 0xF8, 0x3F});  // 1.5
  WriteRecord(out, 2, 3, 2, {0xFE, 0xFF, 3, 0});              // -2, 3
  // The text's own length, 4, counts its terminating null.
  WriteRecord(out, 3, 9, 1, {4, 0, 'a', 'b', 'c', 0});
  WriteRecord(out, 4, 11, 1, {2, 0, 7, 8});
  WriteRecord(out, 5, 0, 1, {1, 2, 3, 4});  // a code clients do not write
  WriteRecord(out, 6, 6, 4, {1, 0, 0, 0});  // four elements declared, one held
  WriteRecord(out, 7, 9, 1, {9, 0, 'a'});   // text length past the record
  const auto writes = ReadWriteRecords(Message(PackedType::kWrite, 7, records));
  ASSERT_EQ(writes.size(), 7u);

  EXPECT_TRUE(writes[0].decoded);
  EXPECT_EQ(writes[0].value.vt, VT_R8);
  EXPECT_EQ(writes[0].value.dblVal, 1.5);
  EXPECT_EQ(writes[1].value.vt, VT_ARRAY | VT_I2);
  EXPECT_EQ(static_cast<const std::int16_t*>(const_cast<CValue&>(writes[1].value).GetDataPtr())[0], -2);
  EXPECT_EQ(writes[2].value.vt, VT_BSTR);
  EXPECT_EQ(std::u16string(writes[2].value.bstrVal), u"abc");
  EXPECT_EQ(writes[3].value.vt, VT_ARRAY | VT_UI1);
  EXPECT_EQ(writes[3].value.GetElementCount(), 2u);
  EXPECT_EQ(writes[4].serverHandle, 5u);
  EXPECT_FALSE(writes[4].decoded);
  EXPECT_FALSE(writes[5].decoded);
  EXPECT_FALSE(writes[6].decoded);
}

// Unlike a value that cannot be decoded, a size of 1000 with no data behind it leaves no place
// where a next record could start. Reading ends there, and the first record is kept.
TEST(PackedRecords, AWriteRecordWhoseSizeRunsPastTheBlockEndsTheMessage) {
  std::vector<std::uint8_t> records;
  bytes::ByteWriter out(records);
  WriteRecord(out, 1, 1, 1, {5});
  out.u32le(2);
  out.u16le(1000);
  out.u16le(1);
  EXPECT_EQ(ReadWriteRecords(Message(PackedType::kWrite, 2, records)).size(), 1u);
}

// Takes the real message length, header included, because the writer fills that field in; the
// client messages built by Message leave it 0.
std::vector<std::uint8_t> Header(std::uint32_t length, PackedType type, std::uint16_t count) {
  std::vector<std::uint8_t> bytes;
  bytes::ByteWriter out(bytes);
  out.u16le(kPackedMagic);
  out.u32le(length);
  out.u16le(static_cast<std::uint16_t>(type));
  out.u16le(count);
  return bytes;
}

TEST(PackedWriter, AddReplyBytes) {
  PackedMessageWriter writer(PackedType::kAddReply);
  writer.AddReply(11, 0x1001, kPackedOk);
  writer.AddReply(12, 0, kPackedUnknownItem);
  // Each reply takes 12 bytes: client handle, server handle, 16-bit status and 16 bits of zero.
  // Two of them after the 10-byte header give 34.
  std::vector<std::uint8_t> expected = Header(10 + 24, PackedType::kAddReply, 2);
  bytes::ByteWriter out(expected);
  out.u32le(11);
  out.u32le(0x1001);
  // One 32-bit zero covers both the status kPackedOk and the padding; the second reply writes the
  // two halves separately.
  out.u32le(0);
  out.u32le(12);
  out.u32le(0);
  out.u16le(0x0010);
  out.u16le(0);
  EXPECT_EQ(writer.Finish(), expected);
}

struct ValueRecord {
  std::uint32_t handle = 0;
  std::uint16_t status = 0, size = 0, code = 0, count = 0, length = 0;
  std::vector<std::uint8_t> data;
};

// Writes the value as the message's only record and reads it back. The size field counts what
// follows it: code, count and length (6 bytes) plus the data, so a 2-byte boolean has length 2 and
// size 8.
ValueRecord OnlyValueRecord(const CValue& value) {
  PackedMessageWriter writer(PackedType::kValues);
  writer.Value(5, value);
  const std::vector<std::uint8_t> message = writer.Finish();
  bytes::ByteReader in(message);
  EXPECT_TRUE(in.skip(kPackedHeaderSize));
  ValueRecord record;
  EXPECT_TRUE(in.u32le(record.handle) && in.u16le(record.status) && in.u16le(record.size) && in.u16le(record.code) &&
              in.u16le(record.count) && in.u16le(record.length));
  EXPECT_EQ(record.size, record.length + 6);
  EXPECT_EQ(in.remaining(), record.length);
  record.data.resize(in.remaining());
  in.bytes(record.data.size(), record.data.data());
  return record;
}

TEST(PackedWriter, ValueRecordsByType) {
  CValue flag;
  flag.SetBool(true);
  ValueRecord record = OnlyValueRecord(flag);
  EXPECT_EQ(record.code, 4);
  // True travels as the 16-bit VARIANT_TRUE, which is -1 and so two 0xFF bytes.
  EXPECT_EQ(record.data, (std::vector<std::uint8_t>{0xFF, 0xFF}));

  CValue text;
  text.SetString(u"ab");
  record = OnlyValueRecord(text);
  EXPECT_EQ(record.code, 9);
  EXPECT_EQ(record.data, (std::vector<std::uint8_t>{3, 0, 'a', 'b', 0}));

  // An array larger than a record can carry keeps its whole elements that fit.
  std::vector<double> numbers(10000, 2.0);
  CValue many;
  // Sets the element type that CreateArray then uses for the array.
  many.SetDouble(0);
  many.CreateArray(10000, numbers.data());
  record = OnlyValueRecord(many);
  EXPECT_EQ(record.code, 8);
  // The record's size is a 16-bit field: 8191 doubles take 65528 bytes, 65534 with the 6 bytes of
  // fields, while 8192 would need 65542.
  EXPECT_EQ(record.count, 8191);
  EXPECT_EQ(record.length, 8191 * 8);

  CValue date;
  date.vt = VT_DATE;
  date.date = 1.0;
  record = OnlyValueRecord(date);
  // A date has no code of its own here: it goes out with code 0 and its 8 bytes.
  EXPECT_EQ(record.code, 0);
  EXPECT_EQ(record.length, 8);
}

TEST(PackedWriter, StatusStateAndRemoveRecords) {
  PackedMessageWriter writer(PackedType::kStateReply);
  writer.StateReply(3, kPackedStateInactive | kPackedStateWaitingForAck);
  std::vector<std::uint8_t> expected = Header(18, PackedType::kStateReply, 1);
  bytes::ByteWriter out(expected);
  out.u32le(3);
  // The two state flags combined, which shows that they are separate bits.
  out.u32le(5);
  EXPECT_EQ(writer.Finish(), expected);

  PackedMessageWriter values(PackedType::kValues);
  values.Status(4, kPackedWaitingForAck);
  values.RemoveReply(4);
  EXPECT_EQ(values.RecordCount(), 2u);
  // Different record kinds can share a message: a status record takes 8 bytes and a remove record
  // 4, after the 10-byte header.
  EXPECT_EQ(values.Finish().size(), 10u + 8 + 4);
}

}  // namespace
}  // namespace nx::dde
