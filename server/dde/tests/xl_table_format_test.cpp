/*
 * Checks XlTable blocks in both directions. The writing tests take a block apart with Parse and
 * check its shape, cell type and data; the reading tests assemble blocks with Block and Words, or
 * reuse the writer's output for a round trip. Limits get the most attention: the 16-bit size
 * field, the one-byte text length, and blocks that declare more cells than they hold.
 */
#include "server/dde/xl_table_format.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/values/array_descriptor.h"
#include "platform/bytes/byte_reader.h"
#include "platform/bytes/byte_writer.h"

namespace nx::dde {
namespace {

struct Parsed {
  std::uint16_t rows = 0, columns = 0, type = 0, size = 0;
  std::vector<std::uint8_t> data;
};

// Expects one table block followed by exactly one data block. The table block's size is 4 because
// it holds two 16-bit numbers, rows and columns; the data block must then fill the rest to the
// last byte.
Parsed Parse(const std::vector<std::uint8_t>& block) {
  Parsed parsed;
  bytes::ByteReader in(block);
  std::uint16_t tableType = 0, tableSize = 0;
  EXPECT_TRUE(in.u16le(tableType) && in.u16le(tableSize) && in.u16le(parsed.rows) && in.u16le(parsed.columns) &&
              in.u16le(parsed.type) && in.u16le(parsed.size));
  EXPECT_EQ(tableType, kXlTable);
  EXPECT_EQ(tableSize, 4);
  EXPECT_EQ(in.remaining(), parsed.size);
  parsed.data.resize(in.remaining());
  in.bytes(parsed.data.size(), parsed.data.data());
  return parsed;
}

// Each element equals its index. SetDouble comes first because CreateArray takes the element type
// from the value's current type.
CValue DoubleArray(std::size_t count) {
  std::vector<double> numbers(count);
  for (std::size_t i = 0; i < count; ++i) numbers[i] = static_cast<double>(i);
  CValue value;
  value.SetDouble(0);
  value.CreateArray(static_cast<DWORD>(count), numbers.data());
  return value;
}

TEST(XlTableWrite, ScalarsTextsAndInvalidValues) {
  CValue number;
  number.SetLong(7);
  Parsed parsed = Parse(WriteXlTableData(number, true));
  EXPECT_EQ(parsed.rows, 1);
  EXPECT_EQ(parsed.columns, 1);
  EXPECT_EQ(parsed.type, kXlFloat);
  double seven = 0;
  bytes::ByteReader(parsed.data).f64le(seven);
  EXPECT_EQ(seven, 7.0);

  CValue text;
  text.SetString(std::u16string(300, u'x').c_str());
  parsed = Parse(WriteXlTableData(text, true));
  EXPECT_EQ(parsed.type, kXlString);
  // A text carries its length in one byte, so 300 characters are cut to 255, and the length byte
  // brings the size to 256.
  EXPECT_EQ(parsed.size, 256);
  EXPECT_EQ(parsed.data[0], 255);

  CValue three = DoubleArray(3);
  parsed = Parse(WriteXlTableData(three, false));
  EXPECT_EQ(parsed.rows, 1);
  EXPECT_EQ(parsed.columns, 3);
  EXPECT_EQ(parsed.type, kXlError);
  // An invalid value keeps its shape, and each cell holds the 16-bit error code 42 instead of a
  // number.
  EXPECT_EQ(parsed.data, (std::vector<std::uint8_t>{42, 0, 42, 0, 42, 0}));
}

TEST(XlTableWrite, ArraysByElementTypeAndTheCellCap) {
  CValue large = DoubleArray(10000);
  Parsed parsed = Parse(WriteXlTableData(large, true));
  EXPECT_EQ(parsed.rows, 1);
  // 8191 doubles take 65528 bytes; one more would make 65536, which the 16-bit size field cannot
  // hold.
  EXPECT_EQ(parsed.columns, 8191);
  EXPECT_EQ(parsed.size, 65528);

  // A two-dimensional array above the cap keeps whole rows, so the table matches its cells.
  std::vector<double> square(100 * 100, 1.0);
  CValue table;
  table.SetDouble(0);
  table.CreateArray2D(100, 100, square.data());
  parsed = Parse(WriteXlTableData(table, true));
  // 8191 / 100 gives 81 whole rows, so 8100 cells are written and the remaining 91 that would fit
  // are left out.
  EXPECT_EQ(parsed.rows, 81);
  EXPECT_EQ(parsed.columns, 100);
  EXPECT_EQ(parsed.size, 81 * 100 * 8);

  const std::uint8_t bytes[] = {1, 200};
  CValue small;
  small.SetByte(0);
  small.CreateArray(2, bytes);
  parsed = Parse(WriteXlTableData(small, true));
  EXPECT_EQ(parsed.type, kXlInteger);
  // Bytes are widened to 16-bit words, so 200 stays 200 rather than turning negative.
  EXPECT_EQ(parsed.data, (std::vector<std::uint8_t>{1, 0, 200, 0}));

  const VARIANT_BOOL flags[] = {VARIANT_TRUE, VARIANT_FALSE};
  CValue booleans;
  booleans.SetBool(false);
  booleans.CreateArray(2, flags);
  parsed = Parse(WriteXlTableData(booleans, true));
  EXPECT_EQ(parsed.type, kXlBoolean);
  // VARIANT_TRUE is -1 in memory but is written as 1.
  EXPECT_EQ(parsed.data, (std::vector<std::uint8_t>{1, 0, 0, 0}));

  // Signed shorts go out as floats: an integer cell reads back as unsigned, which would turn -2
  // into 65534.
  const std::int16_t shorts[] = {-2};
  CValue negative;
  negative.SetShort(0);
  negative.CreateArray(1, shorts);
  parsed = Parse(WriteXlTableData(negative, true));
  double minusTwo = 0;
  bytes::ByteReader(parsed.data).f64le(minusTwo);
  EXPECT_EQ(minusTwo, -2.0);

  CValue dates;
  dates.vt = VT_DATE;
  dates.date = 0;
  dates.CreateArray(2);
  // An element type without an XlTable form gives no bytes at all, not even the table header.
  EXPECT_TRUE(WriteXlTableData(dates, true).empty());
}

std::vector<std::uint8_t> Block(std::uint16_t rows, std::uint16_t columns, std::uint16_t type,
                                const std::vector<std::uint8_t>& data, int sizeField = -1) {
  std::vector<std::uint8_t> block;
  bytes::ByteWriter out(block);
  out.u16le(kXlTable);
  out.u16le(4);
  out.u16le(rows);
  out.u16le(columns);
  out.u16le(type);
  // A negative sizeField stands for the true data size; any other value is written as given, so a
  // test can declare a size that differs from the data.
  out.u16le(static_cast<std::uint16_t>(sizeField < 0 ? data.size() : sizeField));
  out.bytes(data.data(), data.size());
  return block;
}

std::vector<std::uint8_t> Words(std::initializer_list<std::uint16_t> words) {
  std::vector<std::uint8_t> data;
  bytes::ByteWriter out(data);
  for (std::uint16_t word : words) out.u16le(word);
  return data;
}

TEST(XlTableRead, OneCellAndArraysRoundTrip) {
  CValue value;
  CValue table;
  std::vector<double> numbers{1, 2, 3, 4};
  table.SetDouble(0);
  table.CreateArray2D(2, 2, numbers.data());
  ASSERT_TRUE(ReadXlTableData(WriteXlTableData(table, true), value));
  EXPECT_TRUE(value.IsEqual(table));
  // IsEqual is backed by a check of the rows, so a flat array of four cells would not pass.
  EXPECT_EQ(CArrayDescriptor::FromSafeArray(value.parray)->GetRows(), 2u);

  ASSERT_TRUE(ReadXlTableData(Block(1, 1, kXlString, {3, 'a', 'b', 'c'}), value));
  EXPECT_EQ(std::u16string(value.bstrVal), u"abc");
  // Any nonzero word counts as true.
  ASSERT_TRUE(ReadXlTableData(Block(1, 1, kXlBoolean, Words({5})), value));
  EXPECT_EQ(value.vt, VT_BOOL);
  EXPECT_TRUE(value.GetBool());
  ASSERT_TRUE(ReadXlTableData(Block(1, 1, kXlInteger, Words({65535})), value));
  EXPECT_EQ(value.vt, VT_UI2);
  ASSERT_TRUE(ReadXlTableData(Block(1, 3, kXlInteger, Words({1, 2, 3})), value));
  EXPECT_EQ(value.vt, VT_ARRAY | VT_UI2);
  EXPECT_EQ(value.GetElementCount(), 3u);
}

// Each block breaks one rule of the reader, and the index in the trace tells which one failed. The
// 11 zero bytes are one short of the 12 that the six leading 16-bit fields take.
TEST(XlTableRead, RefusesBlocksThatDoNotHoldTheirCells) {
  const std::vector<std::vector<std::uint8_t>> refused = {
      {},
      std::vector<std::uint8_t>(11, 0),
      Block(0, 5, kXlFloat, {}),
      Block(10, 10, kXlFloat, std::vector<std::uint8_t>(16, 0)),  // 100 cells declared, 2 held
      Block(1, 2, kXlInteger, Words({1, 2}), 2),                  // the size field holds one cell
      Block(1, 1, kXlString, {10, 'a'}),                          // the length byte runs past the block
      Block(1, 2, kXlString, {1, 'a', 1, 'b'}),                   // text in more than one cell
      Block(1, 1, kXlError, Words({42})),
      Block(1, 1, kXlBlank, {}),
  };
  for (std::size_t index = 0; index < refused.size(); ++index) {
    SCOPED_TRACE(index);
    CValue value;
    EXPECT_FALSE(ReadXlTableData(refused[index], value));
  }
}

}  // namespace
}  // namespace nx::dde
