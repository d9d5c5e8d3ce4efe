/*
 * Carries a symbolic tag from its address to its values. The address gives the name to look up,
 * and the record found is checked against the tag and stored in its GE fields. Reads and writes
 * then take the controller's type and length from those fields, not from the address, so a lookup
 * must have been applied before a value is decoded or encoded.
 */
#include "drivers/ge/drv_ge_srtp/symbolic_tags.h"

#include <algorithm>
#include <cstring>

#include "drivers/ge/drv_ge_srtp/tag_fields.h"
#include "drivers/kit/values/register_values.h"
#include "drivers/vallib_3/scan/scan_tag.h"
#include "platform/mfc/cstring_view.h"
#include "platform/text/ansi.h"

namespace nx::ge::srtp {
namespace {

namespace ge = nx::protocols::ge;

// Least significant byte first throughout: 0x12345678 travels as 78 56 34 12.
constexpr kit::WordOrder kGeOrder{.highByteFirst = false, .lowWordFirst = true};
constexpr std::size_t kLongestText = 255;

// Elements of a BYTE array take two bytes each on the wire, with the value in the first; the tag's
// own array holds one byte per element.
bool IsWideByteArray(const CScanTag& record, const GeSrtpTagFields& fields) {
  return record.flags.isArray && fields.symbolType == ge::kSymbolByte;
}

}  // namespace

// The array suffix is cut before the braces are converted, so "!Line {2}.Speeds [4]" as an array
// gives "Line[2].Speeds". With no suffix, find returns npos and substr keeps the whole address.
std::string GeSymbolName(std::u16string_view address, bool array) {
  if (!address.empty() && address.front() == u'!') address.remove_prefix(1);
  if (array) address = address.substr(0, address.find(u" ["));
  std::u16string name;
  for (std::size_t i = 0; i < address.size(); ++i) {
    // The space goes together with the brace it precedes; any other space stays in the name.
    if (address[i] == u' ' && i + 1 < address.size() && address[i + 1] == u'{') {
      name += u'[';
      ++i;
    } else if (address[i] == u'}') {
      name += u']';
    } else {
      name += address[i];
    }
  }
  return nx::text::Utf16ToAnsi(name);
}

// Signed and unsigned types of one width are interchangeable, as their bytes are the same. An
// unknown code accepts no data type.
bool SymbolTypeAccepts(std::uint8_t type, int dataType) {
  switch (type) {
    case ge::kSymbolBool:
      return dataType == DATATYPE_BOOLEAN;
    case ge::kSymbolDint:
    case ge::kSymbolUdint:
      return dataType == DATATYPE_LONG || dataType == DATATYPE_DWORD;
    case ge::kSymbolByte:
      return dataType == DATATYPE_CHAR || dataType == DATATYPE_BYTE;
    case ge::kSymbolInt:
    case ge::kSymbolUint:
    case ge::kSymbolWord:
      return dataType == DATATYPE_SHORT || dataType == DATATYPE_WORD;
    case ge::kSymbolString:
      return dataType == DATATYPE_STRING;
    case ge::kSymbolReal:
      return dataType == DATATYPE_FLOAT;
    default:
      return false;
  }
}

LookupOutcome ApplyLookupRecord(CScanTag& record, const ge::SrtpSymbolRecord& found, std::uint32_t version,
                                std::uint32_t blockSize) {
  GeSrtpTagFields& fields = GeFieldsOf(record);
  LookupOutcome outcome = LookupOutcome::Found;
  // A tag that is no array counts as 0 by 0. A one-dimensional record has its count in rows and 0
  // columns, while the tag has it in columns: a record of 10 and 0 matches a tag of 1 by 10, but a
  // record of 2 and 5 needs a tag of 2 by 5.
  const std::uint32_t rows = record.flags.isArray ? record.arrayRows : 0;
  const std::uint32_t columns = record.flags.isArray ? record.arrayColumns : 0;
  if (!found.known) {
    outcome = LookupOutcome::Absent;
  } else if (found.columns != 0 ? found.rows != rows || found.columns != columns : found.rows != columns) {
    outcome = LookupOutcome::ArraySize;
  } else if (!SymbolTypeAccepts(found.type, ScalarType(record.dataType))) {
    outcome = LookupOutcome::Incompatible;
  }
  fields.symbolVersion = version;
  // Any outcome but Found leaves the tag without an address, even when the variable exists.
  fields.symbolAddress = outcome == LookupOutcome::Found ? static_cast<std::int32_t>(found.address) : kNoSymbolAddress;
  // An absent variable has no type or length to offer, so the fields below keep their values.
  if (!found.known) return outcome;
  fields.symbolType = found.type;
  std::uint32_t length = found.length;
  if (found.type == ge::kSymbolString) length = std::min(length, blockSize);
  // Two bytes per element: a BYTE array of length 10 takes 20 in the reply.
  if (found.type == ge::kSymbolByte && found.rows != 0) length *= 2;
  // Capped before narrowing, as 70000 would otherwise wrap to 4464.
  fields.symbolLength = static_cast<std::uint16_t>(std::min<std::uint32_t>(length, 0xFFFF));
  fields.symbolBit = found.bitNumber;
  fields.symbolBits = found.bitVariable;
  return outcome;
}

std::size_t SymbolicReadBytes(const CScanTag& record) {
  const GeSrtpTagFields& fields = GeFieldsOf(record);
  if (fields.symbolBits) return 1;
  return fields.symbolLength;
}

bool DecodeSymbolicValue(CScanTag& record, std::span<const std::uint8_t> data) {
  const GeSrtpTagFields& fields = GeFieldsOf(record);
  const std::size_t needed = SymbolicReadBytes(record);
  // A needed size of 0 is refused too, which lets the scalar cases below read data[0].
  if (data.size() < needed || needed == 0) return false;
  // Drops what follows the tag's own bytes, so a string without a terminator cannot run into the
  // next value.
  data = data.first(needed);
  if (record.flags.isArray) {
    auto* target = static_cast<std::uint8_t*>(record.value.GetDataPtr());
    if (target == nullptr) return false;
    const std::size_t room = record.value.GetDataSize();
    if (IsWideByteArray(record, fields)) {
      // Bounded by the reply and by the tag's room: 05 00 07 00 09 00 gives 05 07 09.
      for (std::size_t i = 0; 2 * i < data.size() && i < room; ++i) target[i] = data[2 * i];
    } else {
      std::memcpy(target, data.data(), std::min(room, data.size()));
    }
    return true;
  }
  const auto type = static_cast<DATATYPE>(record.dataType);
  switch (fields.symbolType) {
    case ge::kSymbolBool:
      record.value.SetBool(data[0] != 0);
      return true;
    case ge::kSymbolByte:
      if (type == DATATYPE_CHAR) {
        record.value.SetChar(static_cast<std::int8_t>(data[0]));
      } else {
        record.value.SetByte(data[0]);
      }
      return true;
    case ge::kSymbolString: {
      std::string text(data.begin(), data.end());
      // Without a terminator find returns npos, and the smaller of the two keeps the full text.
      text.resize(std::min(text.find('\0'), text.size()));
      record.value.SetStringA(text.c_str());
      return fields.symbolLength <= kLongestText;
    }
    case ge::kSymbolDint:
    case ge::kSymbolUdint:
    case ge::kSymbolInt:
    case ge::kSymbolUint:
    case ge::kSymbolWord:
    case ge::kSymbolReal:
      return kit::DecodeRegisterValue(type, data, kGeOrder, record.value);
    default:
      return false;
  }
}

std::optional<std::vector<std::uint8_t>> SymbolicWriteBytes(const CScanTag& record) {
  const GeSrtpTagFields& fields = GeFieldsOf(record);
  const CVariantValue& value = record.writeValue;
  if (record.flags.isArray) {
    const auto* bytes = static_cast<const std::uint8_t*>(const_cast<CVariantValue&>(value).GetDataPtr());
    if (bytes == nullptr) return std::nullopt;
    const std::size_t size = value.GetDataSize();
    std::vector<std::uint8_t> out;
    if (IsWideByteArray(record, fields)) {
      for (std::size_t i = 0; i < size; ++i) {
        out.push_back(bytes[i]);
        out.push_back(0);
      }
    } else {
      out.assign(bytes, bytes + size);
    }
    // The write has the length the lookup stored: a shorter value is filled with zeros, a longer
    // one cut.
    out.resize(fields.symbolLength, 0);
    return out;
  }
  const auto type = static_cast<DATATYPE>(record.dataType);
  switch (fields.symbolType) {
    case ge::kSymbolBool:
      return std::vector<std::uint8_t>{static_cast<std::uint8_t>(value.GetBool() ? 1 : 0)};
    case ge::kSymbolByte:
      return std::vector<std::uint8_t>{value.GetByte()};
    case ge::kSymbolString: {
      CString text;
      CVariantValue::ValueToText(value, text);
      // The limit counts UTF-16 units, before the conversion to ANSI.
      if (static_cast<std::size_t>(text.GetLength()) > kLongestText) return std::nullopt;
      std::string bytes = nx::text::Utf16ToAnsi(ViewOf(text));
      // Fills or cuts to the tag's data size: "PUMP" in a tag of 8 bytes is followed by four
      // zeros, which clear the rest of an older, longer text.
      bytes.resize(static_cast<std::size_t>(std::max(record.dataSize, 0)), '\0');
      return std::vector<std::uint8_t>(bytes.begin(), bytes.end());
    }
    case ge::kSymbolDint:
    case ge::kSymbolUdint:
    case ge::kSymbolInt:
    case ge::kSymbolUint:
    case ge::kSymbolWord:
    case ge::kSymbolReal: {
      std::vector<std::uint8_t> bytes(kit::RegisterValueBytes(type));
      // No bytes means the data type has no register form; the write is then given up, as it is
      // when the value cannot be encoded.
      if (bytes.empty() || !kit::EncodeRegisterValue(type, value, kGeOrder, bytes)) return std::nullopt;
      return bytes;
    }
    default:
      return std::nullopt;
  }
}

}  // namespace nx::ge::srtp
