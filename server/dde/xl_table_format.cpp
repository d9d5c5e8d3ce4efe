/*
 * Converts values to and from XlTable blocks: a table header with rows and columns, then one data
 * block of cells. Writing first settles the shape with ShapeOf, which caps the cells so that the
 * 16-bit sizes hold, and then picks the block type from the value's type. Reading checks the
 * declared cell count against the bytes at hand before it fills a scalar or an array. An empty
 * result from the writer or false from the reader means that the data has no supported form.
 */
#include "server/dde/xl_table_format.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "common/values/array_descriptor.h"
#include "platform/bytes/byte_reader.h"
#include "platform/bytes/byte_writer.h"
#include "server/dde/value_text.h"

namespace nx::dde {
namespace {

// The defaults make a scalar a table of one cell.
struct TableShape {
  std::size_t rows = 1;
  std::size_t columns = 1;
  std::size_t Cells() const { return rows * columns; }
};

// Rows and columns of the value as a table, cut to kXlMaxCells cells.
TableShape ShapeOf(const CValue& value) {
  if ((value.vt & VT_ARRAY) == 0 || value.parray == nullptr) return {};
  const CArrayDescriptor& array = *CArrayDescriptor::FromSafeArray(value.parray);
  TableShape shape{array.GetRows(), array.GetColumns()};
  if (shape.Cells() > kXlMaxCells) {
    // Columns are cut first, then rows to as many whole ones as fit: 1 x 10000 becomes 1 x 8191,
    // and 100 x 100 becomes 81 x 100. Keeping the row width matters because the writers take the
    // first cells in order; a narrower row would shift the later rows. More than kXlMaxCells cells
    // means at least one column, so the division is defined.
    shape.columns = std::min(shape.columns, kXlMaxCells);
    shape.rows = std::max<std::size_t>(1, kXlMaxCells / shape.columns);
  }
  return shape;
}

// The size must fit 16 bits; the cell cap ensures it even for 8-byte cells, with 8191 * 8 = 65528.
void WriteBlockHeader(bytes::ByteWriter& out, std::uint16_t type, std::size_t size) {
  out.u16le(type);
  out.u16le(static_cast<std::uint16_t>(size));
}

// The value's array elements (the first `count`) converted to doubles.
template <typename Element>
void WriteFloats(bytes::ByteWriter& out, const void* data, std::size_t count) {
  const auto* elements = static_cast<const Element*>(data);
  for (std::size_t index = 0; index < count; ++index) out.f64le(static_cast<double>(elements[index]));
}

// As booleans, nonzero elements become 1, so VARIANT_TRUE (-1) is not written as 65535; otherwise
// the element is widened to an unsigned word.
template <typename Element>
void WriteWords(bytes::ByteWriter& out, const void* data, std::size_t count, bool asBoolean) {
  const auto* elements = static_cast<const Element*>(data);
  for (std::size_t index = 0; index < count; ++index) {
    out.u16le(asBoolean ? (elements[index] != 0 ? 1 : 0) : static_cast<std::uint16_t>(elements[index]));
  }
}

// Writes the data block of an array's first `cells` elements; false when the element type has
// no XlTable form.
bool WriteArrayBlock(bytes::ByteWriter& out, const CValue& value, std::size_t cells) {
  // The data is read as raw memory, so the element type chosen in each case must match the array's
  // type in width and sign.
  const void* data = CArrayDescriptor::FromSafeArray(value.parray)->pvData;
  // Signed and 32-bit integers go out as doubles, which hold them exactly. Only unsigned types of
  // up to 16 bits use integer cells, since those are read back as unsigned words.
  switch (value.vt & ~VT_ARRAY) {
    case VT_I1:
      WriteBlockHeader(out, kXlFloat, cells * 8);
      WriteFloats<std::int8_t>(out, data, cells);
      return true;
    case VT_I2:
      WriteBlockHeader(out, kXlFloat, cells * 8);
      WriteFloats<std::int16_t>(out, data, cells);
      return true;
    case VT_I4:
      WriteBlockHeader(out, kXlFloat, cells * 8);
      WriteFloats<std::int32_t>(out, data, cells);
      return true;
    case VT_UI4:
      WriteBlockHeader(out, kXlFloat, cells * 8);
      WriteFloats<std::uint32_t>(out, data, cells);
      return true;
    case VT_R4:
      WriteBlockHeader(out, kXlFloat, cells * 8);
      WriteFloats<float>(out, data, cells);
      return true;
    case VT_R8:
      WriteBlockHeader(out, kXlFloat, cells * 8);
      WriteFloats<double>(out, data, cells);
      return true;
    case VT_UI1:
      WriteBlockHeader(out, kXlInteger, cells * 2);
      WriteWords<std::uint8_t>(out, data, cells, false);
      return true;
    case VT_UI2:
      WriteBlockHeader(out, kXlInteger, cells * 2);
      WriteWords<std::uint16_t>(out, data, cells, false);
      return true;
    case VT_BOOL:
      WriteBlockHeader(out, kXlBoolean, cells * 2);
      WriteWords<std::int16_t>(out, data, cells, true);
      return true;
    default:
      return false;
  }
}

}  // namespace

std::vector<std::uint8_t> WriteXlTableData(const CValue& value, bool valid) {
  const bool isArray = (value.vt & VT_ARRAY) != 0 && value.parray != nullptr;
  const TableShape shape = ShapeOf(value);
  std::vector<std::uint8_t> data;
  bytes::ByteWriter out(data);
  WriteBlockHeader(out, kXlTable, 4);
  out.u16le(static_cast<std::uint16_t>(shape.rows));
  out.u16le(static_cast<std::uint16_t>(shape.columns));

  // Checked before the type, so even an array that could not be written as values yields error
  // cells in its own shape.
  if (!valid) {
    WriteBlockHeader(out, kXlError, shape.Cells() * 2);
    for (std::size_t cell = 0; cell < shape.Cells(); ++cell) out.u16le(kXlNotAvailable);
  } else if (isArray) {
    // The table header is already in the buffer, so it is cleared to give the caller an empty
    // result instead of a header without cells.
    if (!WriteArrayBlock(out, value, shape.Cells())) data.clear();
  } else if (value.vt == VT_BSTR) {
    std::string text = ValueAsAnsiText(value);
    // The length is stored in one byte, which ends at 255.
    if (text.size() > 255) text.resize(255);
    WriteBlockHeader(out, kXlString, text.size() + 1);
    out.u8(static_cast<std::uint8_t>(text.size()));
    out.bytes(text.data(), text.size());
  } else {
    WriteBlockHeader(out, kXlFloat, 8);
    out.f64le(value.GetDouble());
  }
  return data;
}

namespace {

// Reads `count` 16-bit cells as they are into an array of the value's (16-bit) type.
bool ReadWordArray(bytes::ByteReader& cells, std::size_t count, const TableShape& shape, CValue& value) {
  // The reads are not checked here: the caller must have made sure that count * 2 bytes remain.
  // The value's current type decides what the words become.
  std::vector<std::uint16_t> words(count);
  for (std::uint16_t& word : words) cells.u16le(word);
  value.CreateArray2D(static_cast<WORD>(shape.rows), static_cast<WORD>(shape.columns), words.data());
  return true;
}

}  // namespace

bool ReadXlTableData(std::span<const std::uint8_t> block, CValue& value) {
  bytes::ByteReader in(block);
  std::uint16_t tableType = 0;
  std::uint16_t tableSize = 0;
  std::uint16_t rows = 0;
  std::uint16_t columns = 0;
  std::uint16_t type = 0;
  std::uint16_t size = 0;
  if (!in.u16le(tableType) || !in.u16le(tableSize) || !in.u16le(rows) || !in.u16le(columns) || !in.u16le(type) ||
      !in.u16le(size)) {
    return false;
  }
  // The first data block's own byte count bounds what its cells may use.
  bytes::ByteReader cells = in.take(std::min<std::size_t>(size, in.remaining()));
  const TableShape shape{rows, columns};
  const std::size_t count = shape.Cells();
  // Zero rows or columns are refused here, which also guarantees that numbers[0] exists below.
  if (count == 0) return false;

  // From here on a false result leaves the value cleared; the refusals above leave it untouched.
  value.Clear();
  switch (type) {
    case kXlFloat: {
      // Checked before the vector is sized: 10 x 10 cells need 800 bytes, so a block holding 16 is
      // refused without allocating for them. It also covers the unchecked reads in the loop.
      if (cells.remaining() < count * 8) return false;
      std::vector<double> numbers(count);
      for (double& number : numbers) cells.f64le(number);
      // One cell stays a plain double; for more, this call sets the element type of the array made
      // next.
      value.SetDouble(numbers[0]);
      if (count > 1) value.CreateArray2D(rows, columns, numbers.data());
      return true;
    }
    case kXlString: {
      std::uint8_t length = 0;
      std::string text;
      // Text is accepted for a single cell only, as one length byte followed by that many
      // characters.
      if (count != 1 || !cells.u8(length)) return false;
      text.resize(length);
      if (!cells.bytes(length, text.data())) return false;
      value.SetStringA(text.c_str());
      return true;
    }
    case kXlBoolean:
    case kXlInteger: {
      // Covers both the single word and the array, whose reads are not checked again.
      if (cells.remaining() < count * 2) return false;
      if (count == 1) {
        std::uint16_t word = 0;
        cells.u16le(word);
        if (type == kXlBoolean) {
          value.SetBool(word != 0);
        } else {
          value.SetWord(word);
        }
        return true;
      }
      // The value written here is only a placeholder that gives CreateArray2D its element type,
      // VT_BOOL or VT_UI2.
      if (type == kXlBoolean) {
        value.SetBool(false);
      } else {
        value.SetWord(0);
      }
      return ReadWordArray(cells, count, shape, value);
    }
    // Error and blank cells end up here too, so they cannot be poked as values.
    default:
      return false;
  }
}

}  // namespace nx::dde
