/*
 * Checks ByteReader and ByteWriter against one shared table, kWidths, in which each row pairs a
 * byte sequence with the value it stands for. The reader tests decode a row's bytes and compare
 * text, once with the full input and once with a byte missing; the writer test encodes the value
 * and compares bytes. Since both directions use the same rows, the two classes are held to the
 * same layout. The remaining tests cover sub-readers, skipping, raw copies and empty readers.
 */
#include "platform/bytes/byte_reader.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/bytes/byte_writer.h"

namespace nx::bytes {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Wraps one read method as a function that returns its value as text. With the method as a
// template argument, each instance has the same signature whatever the value type, so all widths
// fit in one table. A failed read gives nullopt, which no text can be mistaken for.
template <typename T, bool (ByteReader::*Read)(T&)>
std::optional<std::string> ReadAs(ByteReader& r) {
  T value{};
  if (!(r.*Read)(value)) return std::nullopt;
  std::ostringstream text;
  text << +value;  // unary plus prints 8-bit values as numbers
  return text.str();
}

// One width and byte order: the encoded bytes, how to read them, how to write them, and the
// decoded value as text. A new accessor pair needs just one more row.
struct WidthCase {
  const char* name;
  Bytes bytes;
  std::function<std::optional<std::string>(ByteReader&)> read;
  std::function<void(ByteWriter&)> write;
  const char* want;
};

// The 16-bit unsigned rows show how byte order is told apart: 01 02 is 2 * 256 + 1 = 513 in
// little-endian order and 1 * 256 + 2 = 258 in big-endian. Negative numbers and the lowest 32-bit
// values check that the sign bit survives the trip through the unsigned type.
const WidthCase kWidths[] = {
    {"u8", {0xFE}, ReadAs<std::uint8_t, &ByteReader::u8>, [](ByteWriter& w) { w.u8(254); }, "254"},
    {"i8", {0xFE}, ReadAs<std::int8_t, &ByteReader::i8>, [](ByteWriter& w) { w.i8(-2); }, "-2"},
    {"u16le", {0x01, 0x02}, ReadAs<std::uint16_t, &ByteReader::u16le>, [](ByteWriter& w) { w.u16le(0x0201); }, "513"},
    {"u16be", {0x01, 0x02}, ReadAs<std::uint16_t, &ByteReader::u16be>, [](ByteWriter& w) { w.u16be(0x0102); }, "258"},
    {"i16le", {0xFE, 0xFF}, ReadAs<std::int16_t, &ByteReader::i16le>, [](ByteWriter& w) { w.i16le(-2); }, "-2"},
    {"i16be", {0xFF, 0xFE}, ReadAs<std::int16_t, &ByteReader::i16be>, [](ByteWriter& w) { w.i16be(-2); }, "-2"},
    {"u32le",
     {0x01, 0x02, 0x03, 0x04},
     ReadAs<std::uint32_t, &ByteReader::u32le>,
     [](ByteWriter& w) { w.u32le(0x04030201); },
     "67305985"},
    {"u32be",
     {0x01, 0x02, 0x03, 0x04},
     ReadAs<std::uint32_t, &ByteReader::u32be>,
     [](ByteWriter& w) { w.u32be(0x01020304); },
     "16909060"},
    {"i32le",
     {0x00, 0x00, 0x00, 0x80},
     ReadAs<std::int32_t, &ByteReader::i32le>,
     [](ByteWriter& w) { w.i32le(INT32_MIN); },
     "-2147483648"},
    {"i32be",
     {0x80, 0x00, 0x00, 0x00},
     ReadAs<std::int32_t, &ByteReader::i32be>,
     [](ByteWriter& w) { w.i32be(INT32_MIN); },
     "-2147483648"},
    {"u64le",
     {0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0xF8},
     ReadAs<std::uint64_t, &ByteReader::u64le>,
     [](ByteWriter& w) { w.u64le(0xF807060504030201ull); },
     "17872260264855011841"},
    {"u64be",
     {0xF8, 0x07, 0x06, 0x05, 0x04, 0x03, 0x02, 0x01},
     ReadAs<std::uint64_t, &ByteReader::u64be>,
     [](ByteWriter& w) { w.u64be(0xF807060504030201ull); },
     "17872260264855011841"},
    {"i64le",
     {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF},
     ReadAs<std::int64_t, &ByteReader::i64le>,
     [](ByteWriter& w) { w.i64le(-1); },
     "-1"},
    {"i64be",
     {0x80, 0, 0, 0, 0, 0, 0, 0},
     ReadAs<std::int64_t, &ByteReader::i64be>,
     [](ByteWriter& w) { w.i64be(INT64_MIN); },
     "-9223372036854775808"},
    {"f32le", {0x00, 0x00, 0xC0, 0x3F}, ReadAs<float, &ByteReader::f32le>, [](ByteWriter& w) { w.f32le(1.5f); }, "1.5"},
    {"f32be",
     {0xC0, 0x20, 0x00, 0x00},
     ReadAs<float, &ByteReader::f32be>,
     [](ByteWriter& w) { w.f32be(-2.5f); },
     "-2.5"},
    {"f64le",
     {0, 0, 0, 0, 0, 0, 0xF0, 0x3F},
     ReadAs<double, &ByteReader::f64le>,
     [](ByteWriter& w) { w.f64le(1.0); },
     "1"},
    {"f64be",
     {0xC0, 0x08, 0, 0, 0, 0, 0, 0},
     ReadAs<double, &ByteReader::f64be>,
     [](ByteWriter& w) { w.f64be(-3.0); },
     "-3"},
};

TEST(ByteReaderTest, EachWidthReadsItsByteOrderAndConsumesItsWidth) {
  for (const auto& c : kWidths) {
    ByteReader r{c.bytes};
    EXPECT_EQ(c.read(r), std::optional<std::string>(c.want)) << c.name;
    // The row holds exactly one value, so a reader that consumed too few bytes would not be empty
    // here.
    EXPECT_TRUE(r.empty()) << c.name;
    EXPECT_EQ(r.position(), c.bytes.size()) << c.name;
  }
}

// A failed read must leave the position alone, so that a caller can still try a shorter read or
// report how much was left.
TEST(ByteReaderTest, ShortReadFailsAndConsumesNothing) {
  for (const auto& c : kWidths) {
    // For the 8-bit rows this leaves no bytes at all. The vector is a named local because the
    // reader only views it.
    const Bytes one_short(c.bytes.begin(), c.bytes.end() - 1);
    ByteReader r{one_short};
    EXPECT_EQ(c.read(r), std::nullopt) << c.name;
    EXPECT_EQ(r.position(), 0u) << c.name;
    EXPECT_EQ(r.remaining(), one_short.size()) << c.name;
  }
}

// Compares the whole vector, so a missing byte, an extra byte or an overwritten 0xAA prefix would
// each fail.
TEST(ByteWriterTest, EachWidthWritesTheBytesTheReaderAccepts) {
  for (const auto& c : kWidths) {
    Bytes out{0xAA};  // the writer appends behind what the vector holds
    ByteWriter w{out};
    c.write(w);
    Bytes want{0xAA};
    want.insert(want.end(), c.bytes.begin(), c.bytes.end());
    EXPECT_EQ(out, want) << c.name;
  }
}

// Models a reply with a count byte, a payload and a trailer: 03, then 11 22 33, then CC DD.
TEST(ByteReaderTest, TakeBoundsTheSubReaderAndAdvancesTheParent) {
  const Bytes bytes{0x03, 0x11, 0x22, 0x33, 0xCC, 0xDD};
  ByteReader r{bytes};
  std::uint8_t count = 0;
  ASSERT_TRUE(r.u8(count));
  ByteReader payload = r.take(count);
  ASSERT_TRUE(payload);
  EXPECT_EQ(payload.remaining(), 3u);
  // One count byte plus three payload bytes: take moves the parent past the payload at once,
  // however much of it the sub-reader goes on to read.
  EXPECT_EQ(r.position(), 4u);

  std::uint16_t word = 0;
  ASSERT_TRUE(payload.u16be(word));
  EXPECT_EQ(word, 0x1122);
  std::uint16_t past_end = 0;
  // One payload byte, 33, is left. CC follows it in memory, but the sub-reader ends before it, and
  // the failed read leaves its position at 2.
  EXPECT_FALSE(payload.u16be(past_end)) << "the trailer behind the payload is out of reach";
  EXPECT_EQ(payload.position(), 2u);

  std::uint16_t trailer = 0;
  // The parent continues right behind the payload, although the payload was not read to its end.
  ASSERT_TRUE(r.u16be(trailer));
  EXPECT_EQ(trailer, 0xCCDD);
}

// Separates a failed take from an empty one: both give a reader without bytes, but only the failed
// one tests false.
TEST(ByteReaderTest, FailedTakeConsumesNothingAndYieldsAnEmptyFalseReader) {
  const Bytes bytes{0x01, 0x02};
  ByteReader r{bytes};
  ByteReader too_long = r.take(3);
  EXPECT_FALSE(too_long);
  EXPECT_TRUE(too_long.empty());
  std::uint8_t b = 0;
  EXPECT_FALSE(too_long.u8(b));
  EXPECT_EQ(r.position(), 0u);

  // A length of 0 is valid, as for a reply whose count byte is 0, so the result tests true.
  ByteReader nothing = r.take(0);
  EXPECT_TRUE(nothing);
  EXPECT_TRUE(nothing.empty());
  // Both bytes can still be taken, which shows that the failed take(3) moved nothing.
  EXPECT_TRUE(r.take(2));
  EXPECT_TRUE(r.empty());
}

TEST(ByteReaderTest, SkipAndBytesAreBoundedLikeTheOtherReads) {
  const Bytes bytes{0x01, 0x02, 0x03, 0x04};
  ByteReader r{bytes};
  EXPECT_FALSE(r.skip(5));
  EXPECT_TRUE(r.skip(1));
  std::uint8_t out[4] = {};
  // Three bytes remain after the skip, so a request for four is refused as a whole instead of
  // being filled in part.
  EXPECT_FALSE(r.bytes(4, out));
  EXPECT_EQ(r.position(), 1u);
  ASSERT_TRUE(r.bytes(3, out));
  EXPECT_EQ(out[0], 0x02);
  EXPECT_EQ(out[2], 0x04);
  // Copying nothing succeeds even at the end of the data and with a null target.
  EXPECT_TRUE(r.bytes(0, nullptr));
  EXPECT_TRUE(r.empty());
}

// A null pointer counts as no data whatever size comes with it, so the claimed 16 bytes are never
// reachable. Such a reader is empty but not failed, and take(0) on it still succeeds.
TEST(ByteReaderTest, DefaultAndNullReadersAreEmpty) {
  for (ByteReader r : {ByteReader{}, ByteReader{nullptr, 16}}) {
    std::uint8_t b = 0;
    EXPECT_TRUE(r.empty());
    EXPECT_EQ(r.remaining(), 0u);
    EXPECT_FALSE(r.u8(b));
    EXPECT_TRUE(r.take(0));
  }
}

}  // namespace
}  // namespace nx::bytes
