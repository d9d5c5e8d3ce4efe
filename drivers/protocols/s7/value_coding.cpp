/*
 * Turns PLC bytes into numbers and back, steered by the tag type and a Coding whose memory class,
 * format and byte order act together. DecodeInteger and EncodeInteger handle one value, carried as
 * a 64-bit integer so that signed LONG and unsigned DWORD both fit. PrepareArray and EncodeArray
 * cut a buffer into elements and pass each through the single-value functions, floats through
 * their own pair. PlcBytes is the common rule for an element's size when read; decoding, reply
 * sizes and array splitting all depend on it.
 */
#include "drivers/protocols/s7/value_coding.h"

#include <cstring>

#include "drivers/protocols/common/word_order.h"
#include "drivers/protocols/s5/s5_numbers.h"

namespace nx::protocols::s7 {
namespace {

namespace s5 = nx::protocols::s5;

// Counters and timers keep the S7 order whatever the device's setting.
WordOrder OrderOf(const Coding& coding) {
  // Little-endian turns the bytes in a word and the words in a dword alike, so 01 02 03 04 reads
  // as 0x04030201.
  const bool little = coding.littleEndian && !IsCounterOrTimer(coding.memoryClass);
  return {.highByteFirst = !little, .lowWordFirst = little};
}

// Either the class or the format makes a 4-byte LONG or DWORD tag a 2-byte time word in the PLC.
// PlcBytes, DecodeInteger and EncodeInteger all ask here, so that they agree on the size.
bool IsS5Time(const Coding& coding) {
  return coding.memoryClass == MemoryClass::Timer || coding.format == ValueFormat::S5Time;
}
// Serves writing, where class and format are coded alike; DecodeInteger tells the two apart.
bool IsCounterCoded(const Coding& coding) {
  return coding.memoryClass == MemoryClass::Counter || coding.format == ValueFormat::CounterBcd;
}
// These classes are written as a status byte and a 4-byte value. S200Counter is not among them
// because its value has 2 bytes.
bool HasLongAfterStatus(const Coding& coding) {
  return coding.memoryClass == MemoryClass::S200Timer || coding.memoryClass == MemoryClass::S200HighSpeed;
}

// Here and in Dword the caller must have checked the size, as first does not report a span that is
// too short.
std::uint16_t Word(std::span<const std::uint8_t> bytes, WordOrder order) { return GetU16(bytes.first<2>(), order); }
std::uint32_t Dword(std::span<const std::uint8_t> bytes, WordOrder order) { return GetU32(bytes.first<4>(), order); }
Bytes WordBytes(std::uint16_t value, WordOrder order) {
  Bytes out(2);
  PutU16(value, order, std::span<std::uint8_t, 2>(out.data(), 2));
  return out;
}
Bytes DwordBytes(std::uint32_t value, WordOrder order) {
  Bytes out(4);
  PutU32(value, order, std::span<std::uint8_t, 4>(out.data(), 4));
  return out;
}
// The status byte and the value high byte first (S7-200 counters, timers, high-speed counters).
Bytes AfterStatusByte(Bytes value) {
  value.insert(value.begin(), 0x00);
  return value;
}

// The tag type is asked before the coding, so a BCD tag is coded as four digits even in a counter.
// Without a format the low 16 bits go out: -2 becomes 0xFFFE.
std::uint16_t WordValue(DATATYPE type, std::int64_t value, const Coding& coding) {
  if (type == DATATYPE_BCD) return s5::WordToBcd(value);
  if (IsCounterCoded(coding)) return s5::CounterToBcd(value);
  if (coding.format == ValueFormat::Bcd16) return s5::WordToBcd(value);
  return static_cast<std::uint16_t>(value);
}

std::uint32_t DwordValue(DATATYPE type, std::int64_t value, const Coding& coding) {
  if (type == DATATYPE_LBCD || coding.format == ValueFormat::Bcd32) return s5::DwordToBcd(value);
  return static_cast<std::uint32_t>(value);
}

// One element of the tag's type in this machine's layout, and back.
void StoreElement(DATATYPE type, std::int64_t value, std::uint8_t* out) {
  // Floats do not come through here; PrepareArray copies them itself. The unsigned casts keep the
  // low bits, which is also right for negative values, and memcpy needs no alignment of the
  // target.
  const std::size_t size = GetDataTypeSize(type);
  if (size == 1) {
    const auto v = static_cast<std::uint8_t>(value);
    std::memcpy(out, &v, 1);
  } else if (size == 2) {
    const auto v = static_cast<std::uint16_t>(value);
    std::memcpy(out, &v, 2);
  } else {
    const auto v = static_cast<std::uint32_t>(value);
    std::memcpy(out, &v, 4);
  }
}

// Undoes StoreElement. The signed types must be loaded as signed: the bytes of 0xFFFE are -2 for a
// SHORT but 65534 for a WORD. In EncodeArray the default branch serves DWORD and LBCD.
std::int64_t LoadElement(DATATYPE type, const std::uint8_t* in) {
  switch (type) {
    case DATATYPE_CHAR:
      return static_cast<std::int8_t>(in[0]);
    case DATATYPE_BYTE:
      return in[0];
    case DATATYPE_SHORT: {
      std::int16_t v;
      std::memcpy(&v, in, 2);
      return v;
    }
    case DATATYPE_WORD:
    case DATATYPE_BCD: {
      std::uint16_t v;
      std::memcpy(&v, in, 2);
      return v;
    }
    case DATATYPE_LONG: {
      std::int32_t v;
      std::memcpy(&v, in, 4);
      return v;
    }
    default: {
      std::uint32_t v;
      std::memcpy(&v, in, 4);
      return v;
    }
  }
}

// Gate for the array functions. PrepareArray dereferences what the decoders return, so a type may
// be listed here only if it decodes whenever its bytes are present; BOOLEAN has a size but no
// integer reading and stays out.
bool HasNumbers(DATATYPE type) {
  return type == DATATYPE_CHAR || type == DATATYPE_BYTE || type == DATATYPE_SHORT || type == DATATYPE_WORD ||
         type == DATATYPE_LONG || type == DATATYPE_DWORD || type == DATATYPE_BCD || type == DATATYPE_LBCD ||
         type == DATATYPE_FLOAT;
}

}  // namespace

// Size of one element as it is read, without the status byte that EncodeInteger puts before S7-200
// values. 0 marks a type without an element size; callers test for it before they divide.
std::size_t PlcBytes(DATATYPE type, const Coding& coding) {
  switch (type) {
    case DATATYPE_BOOLEAN:
    case DATATYPE_CHAR:
    case DATATYPE_BYTE:
      return 1;
    case DATATYPE_SHORT:
    case DATATYPE_WORD:
    case DATATYPE_BCD:
      return 2;
    case DATATYPE_LONG:
    case DATATYPE_DWORD:
      return IsS5Time(coding) ? 2 : 4;
    case DATATYPE_FLOAT:
    case DATATYPE_LBCD:
      return 4;
    default:
      return 0;
  }
}

std::optional<std::int64_t> DecodeInteger(DATATYPE type, std::span<const std::uint8_t> bytes, const Coding& coding) {
  const std::size_t size = PlcBytes(type, coding);
  // BOOLEAN and FLOAT have a size but are not read as integers. With them and the sizeless types
  // gone, LBCD is all that reaches the default branch below.
  if (size == 0 || type == DATATYPE_BOOLEAN || type == DATATYPE_FLOAT || bytes.size() < size) return std::nullopt;
  const WordOrder order = OrderOf(coding);
  switch (type) {
    case DATATYPE_CHAR:
      return static_cast<std::int8_t>(bytes[0]);
    case DATATYPE_BYTE:
      return bytes[0];
    case DATATYPE_SHORT:
    case DATATYPE_WORD: {
      const std::uint16_t word = Word(bytes, order);
      // The format comes before the memory class: 0x1234 in the counter format is held to 999,
      // while a counter without that format reads as four digits, 1234.
      if (coding.format == ValueFormat::CounterBcd) return s5::CounterFromBcd(word);
      if (coding.memoryClass == MemoryClass::Counter || coding.format == ValueFormat::Bcd16) {
        return s5::WordFromBcd(word);
      }
      // The cast to 16 signed bits must come before the widening, or 0xFFFE would read as 65534
      // and not as -2.
      return type == DATATYPE_SHORT ? std::int64_t{static_cast<std::int16_t>(word)} : std::int64_t{word};
    }
    case DATATYPE_LONG:
    case DATATYPE_DWORD: {
      // Must come before Dword: for an S5 time only two bytes have been checked.
      if (IsS5Time(coding)) return s5::TimeWordToMs(Word(bytes, order));
      const std::uint32_t dword = Dword(bytes, order);
      if (coding.format == ValueFormat::Bcd32) return s5::DwordFromBcd(dword);
      return type == DATATYPE_LONG ? std::int64_t{static_cast<std::int32_t>(dword)} : std::int64_t{dword};
    }
    case DATATYPE_BCD:
      return s5::WordFromBcd(Word(bytes, order));
    default:  // LBCD
      return s5::DwordFromBcd(Dword(bytes, order));
  }
}

std::optional<float> DecodeFloat(std::span<const std::uint8_t> bytes, const Coding& coding) {
  if (bytes.size() < 4) return std::nullopt;
  return ZeroIfNotNormal(GetFloat(bytes.first<4>(), OrderOf(coding)));
}

Bytes EncodeInteger(DATATYPE type, std::int64_t value, const Coding& coding) {
  const WordOrder order = OrderOf(coding);
  constexpr WordOrder kS7Order{.highByteFirst = true, .lowWordFirst = false};
  switch (type) {
    case DATATYPE_CHAR:
    case DATATYPE_BYTE:
      return {static_cast<std::uint8_t>(value)};
    case DATATYPE_SHORT:
    case DATATYPE_WORD:
    case DATATYPE_BCD:
      // Comes before any number format is applied, so the value goes out in binary with the high
      // byte first: 0x0102 becomes 00 01 02.
      if (coding.memoryClass == MemoryClass::S200Counter) {
        return AfterStatusByte(WordBytes(static_cast<std::uint16_t>(value), kS7Order));
      }
      return WordBytes(WordValue(type, value, coding), order);
    case DATATYPE_LONG:
    case DATATYPE_DWORD:
    case DATATYPE_LBCD:
      // Five bytes with a fixed order, whatever the coding says: 0x01020304 becomes 00 01 02 03
      // 04.
      if (HasLongAfterStatus(coding)) return AfterStatusByte(DwordBytes(static_cast<std::uint32_t>(value), kS7Order));
      // LBCD is excepted because PlcBytes gives it four bytes even in a timer; as a time word it
      // would be written shorter than it is read.
      if (IsS5Time(coding) && type != DATATYPE_LBCD) {
        return WordBytes(s5::MsToTimeWord(value, s5::NegativeTime::LowBits), order);
      }
      return DwordBytes(DwordValue(type, value, coding), order);
    default:
      // Types without an integer coding give empty bytes, not a null result as in DecodeInteger.
      return {};
  }
}

Bytes EncodeFloat(float value, const Coding& coding) {
  Bytes out(4);
  PutFloat(value, OrderOf(coding), std::span<std::uint8_t, 4>(out.data(), 4));
  return out;
}

std::size_t ReplyBytes(DATATYPE type, const Coding& coding, std::size_t dataSize) {
  if (type == DATATYPE_STRING) {
    if (coding.format == ValueFormat::DateAndTime) return 8;
    if (coding.format == ValueFormat::S7String) return dataSize + 2;
    return dataSize;
  }
  // Relies on the array types being numbered from DATATYPE_STRING_ARRAY upwards, above the scalar
  // ones.
  if (type >= DATATYPE_STRING_ARRAY) {
    const DATATYPE element = ScalarType(type);
    const std::size_t tagSize = GetDataTypeSize(element);
    const std::size_t plcSize = PlcBytes(element, coding);
    // The division comes first and yields whole elements: 40 bytes of LONG as S5 times are 40 / 4
    // * 2 = 20.
    if (tagSize != 0 && plcSize != 0) return dataSize / tagSize * plcSize;
  }
  return dataSize;
}

std::optional<Bytes> PrepareArray(DATATYPE elementType, const Coding& coding, std::span<const std::uint8_t> plc) {
  const std::size_t plcSize = PlcBytes(elementType, coding);
  const std::size_t tagSize = GetDataTypeSize(elementType);
  // The test for 0 has to stand before the remainder, which would otherwise divide by it. Empty
  // input passes and gives an empty array, not nothing.
  if (!HasNumbers(elementType) || plcSize == 0 || plc.size() % plcSize != 0) return std::nullopt;
  const std::size_t count = plc.size() / plcSize;
  // Source and target step by different sizes: two S5 time words, 4 bytes, fill 8 bytes of LONG.
  Bytes out(count * tagSize);
  for (std::size_t i = 0; i < count; ++i) {
    const std::span<const std::uint8_t> element = plc.subspan(i * plcSize, plcSize);
    if (elementType == DATATYPE_FLOAT) {
      const float value = *DecodeFloat(element, coding);
      std::memcpy(out.data() + i * tagSize, &value, 4);
    } else {
      StoreElement(elementType, *DecodeInteger(elementType, element, coding), out.data() + i * tagSize);
    }
  }
  return out;
}

std::optional<Bytes> EncodeArray(DATATYPE elementType, const Coding& coding, std::span<const std::uint8_t> elements) {
  const std::size_t tagSize = GetDataTypeSize(elementType);
  if (!HasNumbers(elementType) || tagSize == 0 || elements.size() % tagSize != 0) return std::nullopt;
  Bytes out;
  for (std::size_t at = 0; at < elements.size(); at += tagSize) {
    Bytes element;
    if (elementType == DATATYPE_FLOAT) {
      float value;
      std::memcpy(&value, elements.data() + at, 4);
      element = EncodeFloat(value, coding);
    } else {
      element = EncodeInteger(elementType, LoadElement(elementType, elements.data() + at), coding);
    }
    // Appended and not placed by index, because an encoded element can differ in size from the
    // tag's: 2 bytes for a LONG as S5 time, 3 for a WORD in an S7-200 counter.
    out.insert(out.end(), element.begin(), element.end());
  }
  return out;
}

std::uint16_t WriteLengthField(DATATYPE type, MemoryClass memoryClass, std::size_t byteCount, bool netLink) {
  // Asked first, so that a gateway gets a byte count for a BOOLEAN and a counter too.
  if (netLink) return static_cast<std::uint16_t>(byteCount);
  if (type == DATATYPE_BOOLEAN) return 1;
  if (memoryClass == MemoryClass::Counter || memoryClass == MemoryClass::Timer) {
    return static_cast<std::uint16_t>(byteCount);
  }
  // The field has 16 bits, so a count in bits holds up to 8191 bytes; 8192 * 8 would wrap to 0.
  return static_cast<std::uint16_t>(byteCount * 8);
}

}  // namespace nx::protocols::s7
