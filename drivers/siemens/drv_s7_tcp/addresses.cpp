#include "drivers/siemens/drv_s7_tcp/addresses.h"

#include <initializer_list>
#include <optional>

#include "drivers/kit/text/text_cursor.h"
#include "drivers/protocols/s7/text_values.h"
#include "drivers/protocols/s7/value_coding.h"
#include "drivers/siemens/drv_s7_tcp/address_tokens.h"
#include "drivers/siemens/drv_s7_tcp/models.h"
#include "drivers/siemens/drv_s7_tcp/syntax_table.h"
#include "drivers/vallib_3/driver_hooks.h"

namespace nx::s7tcp {
namespace {

constexpr std::int64_t kHighestDataBlock = 65535;
constexpr std::int64_t kLongestValue = 218;  // bytes of one item's data in a read job
constexpr std::int64_t kDateAndTimeLength = 26;
constexpr std::int64_t kLastReadOnlySpecialByte = 29;
constexpr int kS200TimerStatusBit = 1;
constexpr int kS200CounterStatusBit = 4;

bool OneOf(DATATYPE type, std::initializer_list<DATATYPE> types) {
  for (const DATATYPE t : types) {
    if (t == type) return true;
  }
  return false;
}

// The highest bit a value of the type holds; nothing for types that hold no bits.
std::optional<std::int64_t> WidthOf(DATATYPE type) {
  switch (type) {
    case DATATYPE_BYTE:
    case DATATYPE_CHAR:
      return 7;
    case DATATYPE_SHORT:
    case DATATYPE_WORD:
    case DATATYPE_BCD:
      return 15;
    case DATATYPE_LONG:
    case DATATYPE_DWORD:
    case DATATYPE_LBCD:
      return 31;
    default:
      return std::nullopt;
  }
}

bool IsS200TimerOrCounter(MemoryClass c) { return c == MemoryClass::S200Timer || c == MemoryClass::S200Counter; }

}  // namespace

bool RowTakesType(const SyntaxRow& row, DATATYPE type, int model) {
  const DATATYPE scalar = ScalarType(type);
  const MemoryClass c = row.memoryClass;
  switch (row.nativeType) {
    case DATATYPE_STRING:
      return type == DATATYPE_STRING;
    case DATATYPE_BOOLEAN:
      return type == DATATYPE_BOOLEAN || (model == kS7200 && type == DATATYPE_STRING);
    case DATATYPE_BYTE:
    case DATATYPE_CHAR:
      return OneOf(type, {DATATYPE_STRING, DATATYPE_BOOLEAN, DATATYPE_CHAR, DATATYPE_BYTE, DATATYPE_CHAR_ARRAY,
                          DATATYPE_BYTE_ARRAY});
    case DATATYPE_SHORT:
    case DATATYPE_WORD:
    case DATATYPE_BCD: {
      if (scalar == DATATYPE_SHORT || scalar == DATATYPE_WORD) return true;
      if (c == MemoryClass::Counter || row.format == ValueFormat::CounterBcd || c == MemoryClass::S200AnalogInputs ||
          c == MemoryClass::S200AnalogOutputs) {
        return false;
      }
      if (c == MemoryClass::S200Counter) return type == DATATYPE_BOOLEAN;
      const bool bcdRow = row.nativeType == DATATYPE_BCD || row.format == ValueFormat::Bcd16;
      return (type == DATATYPE_BOOLEAN && !bcdRow) || scalar == DATATYPE_BCD;
    }
    case DATATYPE_LONG:
    case DATATYPE_DWORD:
    case DATATYPE_LBCD: {
      if (scalar == DATATYPE_LONG || scalar == DATATYPE_DWORD) return true;
      if (c == MemoryClass::Timer || row.format == ValueFormat::S5Time || c == MemoryClass::S200HighSpeed) return false;
      if (c == MemoryClass::S200Timer) return type == DATATYPE_BOOLEAN;
      const bool bcdRow = row.nativeType == DATATYPE_LBCD || row.format == ValueFormat::Bcd32;
      return (type == DATATYPE_BOOLEAN && !bcdRow) || scalar == DATATYPE_FLOAT || scalar == DATATYPE_LBCD;
    }
    case DATATYPE_FLOAT:
      return scalar == DATATYPE_FLOAT;
    default:
      return false;
  }
}

namespace {

// The checks of one address on its matched row, in their order; each returns its code.
class AddressCheck {
 public:
  AddressCheck(const SyntaxRow& row, const AddressTokens& tokens, DATATYPE type, int access, int model)
      : m_row(row), m_tokens(tokens), m_type(type), m_access(access), m_model(model) {}

  int Run(S7Address& address) {
    for (int (AddressCheck::*step)() :
         {&AddressCheck::DefaultType, &AddressCheck::DateAndTime, &AddressCheck::S7String, &AddressCheck::StringType,
          &AddressCheck::AccessAndType, &AddressCheck::Range, &AddressCheck::ElementCount, &AddressCheck::SizeAndBit}) {
      if (const int code = (this->*step)(); code != kAddressValid) return code;
    }
    Fill(address);
    return kAddressValid;
  }

 private:
  std::int64_t Count() const { return m_tokens.rows * m_tokens.columns; }
  bool IsStringRow() const { return m_row.nativeType == DATATYPE_STRING; }
  bool IsDateAndTimeRow() const { return m_row.format == ValueFormat::DateAndTime; }
  bool IsDataBlockBitRow() const {
    return m_row.memoryClass == MemoryClass::DataBlock && m_row.nativeType == DATATYPE_BOOLEAN;
  }

  // A Default type becomes the row's type; a number after '.' is a bit or a length.
  int DefaultType() {
    if (m_type == DATATYPE_BOOLEAN) m_length = m_tokens.rawBit >= 0 ? std::optional(m_tokens.rawBit) : std::nullopt;
    if (m_type == DATATYPE_STRING && Count() > 0) m_length = Count();
    if (m_type != DATATYPE_DEFAULT) return kAddressValid;
    if (IsStringRow()) {
      if (m_tokens.columns > 0) return kAddressSyntaxError;
      if (m_tokens.rawBit == 0) return kAddressOutOfRange;
      if (m_tokens.rawBit > 0) m_length = m_tokens.rawBit;
      TakeBitAsLength();
      m_type = DATATYPE_STRING;
      return kAddressValid;
    }
    const std::optional<std::int64_t> width = WidthOf(m_row.nativeType);
    const bool isLength =
        m_tokens.rawBit >= 0 && (!m_tokens.token3.empty() || (width && m_tokens.rawBit > *width) ||
                                 OneOf(m_row.nativeType, {DATATYPE_FLOAT, DATATYPE_BCD, DATATYPE_LBCD}));
    if (isLength) {
      if (m_tokens.rawBit == 0) return kAddressBadArraySize;
      if (m_tokens.columns > 0) return kAddressSyntaxError;
      m_tokens.rows = 1;
      m_tokens.columns = m_tokens.rawBit;
      TakeBitAsLength();
      m_type = m_row.nativeType;
    } else {
      m_type = m_tokens.rawBit >= 0 ? DATATYPE_BOOLEAN : m_row.nativeType;
    }
    return kAddressValid;
  }

  // The number after '.' was a length: no bit, and the offset as written.
  void TakeBitAsLength() {
    m_tokens.rawBit = -1;
    m_tokens.bit = -1;
    m_tokens.offset = m_tokens.rawNumber;
  }

  int DateAndTime() {
    if (!IsDateAndTimeRow()) return kAddressValid;
    if (m_tokens.columns > 1 || (m_length && *m_length != 1)) return kAddressOutOfRange;
    m_length = kDateAndTimeLength;
    return kAddressValid;
  }

  int S7String() {
    if (m_row.format != ValueFormat::S7String) return kAddressValid;
    if (m_length == 0) return m_type == DATATYPE_BOOLEAN ? kAddressBadDataType : kAddressOutOfRange;
    if (!m_length) m_length = static_cast<std::int64_t>(protocols::s7::kLongestS7String);
    if (*m_length > static_cast<std::int64_t>(protocols::s7::kLongestS7String)) return kAddressOutOfRange;
    return kAddressValid;
  }

  int StringType() {
    if (m_type != DATATYPE_STRING) return kAddressValid;
    if (!m_length) return kAddressSyntaxError;
    if (!IsStringRow() && !IsDateAndTimeRow() && !m_tokens.dotted) return kAddressBadDataType;
    return kAddressValid;
  }

  int AccessAndType() {
    const bool specialReadOnly =
        m_row.memoryClass == MemoryClass::S200Special && m_tokens.offset <= kLastReadOnlySpecialByte;
    if (m_access == kAccessReadWrite && (!m_row.writable || specialReadOnly)) return kAddressReadOnly;
    if (m_access == kAccessDriverChooses) {
      const bool statusBit = m_type == DATATYPE_BOOLEAN && IsS200TimerOrCounter(m_row.memoryClass);
      m_access = m_row.writable && !specialReadOnly && !statusBit ? kAccessReadWrite : kAccessReadOnly;
    }
    if (Count() > 0 && m_type != DATATYPE_STRING) m_type = static_cast<DATATYPE>(m_type + kArrayDataTypeOffset);
    return RowTakesType(m_row, m_type, m_model) ? kAddressValid : kAddressBadDataType;
  }

  int Range() {
    if (m_tokens.rawNumber > m_row.maxOffset) return kAddressOutOfRange;
    const bool analog =
        m_row.memoryClass == MemoryClass::S200AnalogInputs || m_row.memoryClass == MemoryClass::S200AnalogOutputs;
    if (analog && m_tokens.rawNumber % 2 != 0) return kAddressOutOfRange;
    if (m_row.memoryClass == MemoryClass::DataBlock) {
      if (m_tokens.dataBlock < 1 || m_tokens.dataBlock > kHighestDataBlock) return kAddressOutOfRange;
    } else if (m_tokens.numberAfterTypeToken) {
      return kAddressSyntaxError;
    }
    if (m_row.memoryClass == MemoryClass::S200VMemory) m_tokens.dataBlock = 1;
    return kAddressValid;
  }

  int ElementCount() {
    if (m_type >= DATATYPE_STRING_ARRAY) {
      if (!m_row.arrays) return kAddressNoArrays;
      const DATATYPE element = ScalarType(m_type);
      const auto size = static_cast<std::int64_t>(GetDataTypeSize(element));
      if (size == 0 || Count() > kLongestValue / size) return kAddressBadArraySize;
      const auto plcSize = static_cast<std::int64_t>(protocols::s7::PlcBytes(element, Coding()));
      if (m_tokens.rawNumber + (Count() - 1) * plcSize > m_row.maxOffset) return kAddressOutOfRange;
      m_dataSize = Count() * size;
    } else if (m_type == DATATYPE_STRING) {
      if (*m_length > kLongestValue) return kAddressOutOfRange;
      if (!IsDateAndTimeRow() && m_tokens.rawNumber + *m_length - 1 > m_row.maxOffset) return kAddressOutOfRange;
      m_dataSize = *m_length;
    }
    return kAddressValid;
  }

  int SizeAndBit() {
    const MemoryClass c = m_row.memoryClass;
    if (m_type == DATATYPE_STRING || m_type >= DATATYPE_STRING_ARRAY) return kAddressValid;
    if (m_type != DATATYPE_BOOLEAN) {
      if (c == MemoryClass::Timer || m_row.format == ValueFormat::S5Time) {
        m_dataSize = 2;
      } else if (protocols::s7::HasStatusByte(c)) {
        m_dataSize = protocols::s7::ElementBytes(c);
      } else {
        m_dataSize = GetDataTypeSize(m_type);
      }
      return kAddressValid;
    }
    if (IsS200TimerOrCounter(c)) {
      if (m_tokens.rawBit != -1) return kAddressOutOfRange;
      if (m_access == kAccessReadWrite) return kAddressReadOnly;
      m_tokens.bit = c == MemoryClass::S200Timer ? kS200TimerStatusBit : kS200CounterStatusBit;
      m_dataSize = protocols::s7::ElementBytes(c);
    } else {
      if (m_tokens.bit < 0) return kAddressSyntaxError;
      std::int64_t highestBit = 7;
      if (m_row.nativeType != DATATYPE_BOOLEAN) {
        const bool dataBlockByte =
            c == MemoryClass::DataBlock && OneOf(m_row.nativeType, {DATATYPE_BYTE, DATATYPE_CHAR});
        m_dataSize = dataBlockByte ? 2 : GetDataTypeSize(m_row.nativeType);
        highestBit = WidthOf(m_row.nativeType).value_or(7);
      } else if (IsDataBlockBitRow()) {
        m_dataSize = 2;
        highestBit = 15;
      } else {
        m_dataSize = 1;
      }
      if (m_tokens.bit > highestBit) return kAddressOutOfRange;
    }
    return kAddressValid;
  }

  protocols::s7::Coding Coding() const { return {.memoryClass = m_row.memoryClass, .format = m_row.format}; }

  void Fill(S7Address& a) const {
    const MemoryClass c = m_row.memoryClass;
    a.type = m_type;
    a.access = m_access;
    a.memoryClass = c;
    a.format = m_row.format;
    a.bareBit = m_row.bareBit;
    a.offset = static_cast<std::uint32_t>(m_tokens.offset);
    a.dataBlock = static_cast<std::uint32_t>(m_tokens.dataBlock);
    a.bit = static_cast<int>(m_tokens.bit);
    if (m_type == DATATYPE_BOOLEAN) a.bitMask = 1u << a.bit;
    a.dataSize = static_cast<std::uint32_t>(m_dataSize);
    if (m_type >= DATATYPE_STRING_ARRAY) {
      a.rows = static_cast<std::uint32_t>(m_tokens.rows);
      a.columns = static_cast<std::uint32_t>(m_tokens.columns);
    }
    a.position = a.offset;
    if (protocols::s7::IsCounterOrTimer(c)) {
      a.position = a.offset * protocols::s7::ElementBytes(c);
      if (protocols::s7::HasStatusByte(c) && m_type != DATATYPE_BOOLEAN) a.byteAdjust = 1;
    } else if (IsDataBlockBitRow() && a.offset >= 1) {
      // The bit's byte is read as the low byte of a word.
      a.position = a.offset - 1;
      a.byteAdjust = 1;
    }
  }

  const SyntaxRow& m_row;
  AddressTokens m_tokens;
  DATATYPE m_type;
  int m_access;
  const int m_model;
  std::optional<std::int64_t> m_length;  // of a string; an element count in the dot form
  std::int64_t m_dataSize = 0;
};

int ParseInternalTag(std::u16string_view text, int model, int type, int access, S7Address& address) {
  const std::u16string name = kit::UpperAscii(text);
  const InternalTag tag = name == u"_RACK"   ? InternalTag::Rack
                          : name == u"_SLOT" ? InternalTag::Slot
                                             : InternalTag::None;
  if (tag == InternalTag::None || !IsDirectS7300Or400(model)) return kAddressSyntaxError;
  if (type != DATATYPE_DEFAULT && type != DATATYPE_BYTE && type != DATATYPE_CHAR) return kAddressBadDataType;
  address.internal = tag;
  address.type = type == DATATYPE_DEFAULT ? DATATYPE_BYTE : static_cast<DATATYPE>(type);
  address.access = access == kAccessReadOnly ? kAccessReadOnly : kAccessReadWrite;
  address.dataSize = 1;
  return kAddressValid;
}

}  // namespace

std::uint32_t UsableBlockSize(std::uint32_t registryValue) {
  if (registryValue == 0) return 1;
  return registryValue > kScanBlockBytes ? kScanBlockBytes : registryValue;
}

int ParseS7Address(std::u16string_view text, int model, std::uint32_t blockSize, int type, int access,
                   S7Address& address) {
  address = S7Address{};
  type = ScalarType(type);
  if (model < 0 || model >= kModelCount) return kAddressModelNotServed;
  address.model = model;
  address.blockSize = UsableBlockSize(blockSize);
  if (!text.empty() && text.front() == u'_') return ParseInternalTag(text, model, type, access, address);
  bool typeError = false;
  const std::optional<AddressTokens> tokens = ReadAddressTokens(text, static_cast<DATATYPE>(type), typeError);
  if (typeError) return kAddressBadDataType;
  if (!tokens) return kAddressSyntaxError;
  const std::optional<std::size_t> row = MatchSyntaxRow(tokens->token1, tokens->token2, tokens->token3, model);
  if (!row) return kAddressSyntaxError;
  address.row = *row;
  AddressCheck check(SyntaxTable()[*row], *tokens, static_cast<DATATYPE>(type), access, model);
  return check.Run(address);
}

std::u16string NormalAddressText(std::u16string_view text) {
  return kit::UpperAscii(kit::WithoutBlanks(text, kit::Blanks::AnyWhiteSpace));
}

}  // namespace nx::s7tcp
