#include "drivers/ab_pccc/cipnet/tags/logix_address.h"

#include <algorithm>

#include "common/values/datatype.h"
#include "drivers/ab_pccc/cipnet/settings/statistics.h"
#include "drivers/kit/text/text_cursor.h"
#include "drivers/kit/values/element_type.h"
#include "drivers/protocols/enip/segments.h"
#include "drivers/vallib_3/driver_hooks.h"

namespace nx::cipnet {
namespace {

constexpr std::size_t kMaxNameLength = 40;
constexpr std::size_t kMaxScopedNameLength = 48;  // "Program:" and a 40-character program name
constexpr std::size_t kMaxProgramName = 40;
constexpr std::uint64_t kMaxIndex = 0xFFFF;
constexpr std::uint64_t kMaxBit = 31;
constexpr std::uint64_t kMaxArrayElements = 65536;
constexpr std::uint32_t kMinStringBuffer = 32;

bool IsLetter(char16_t c) { return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z'); }
bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

bool IsKnownType(int type) { return type == DATATYPE_STRING || GetDataTypeSize(static_cast<DATATYPE>(type)) != 0; }

enum class State : std::uint8_t {
  NameStart,
  Name,
  AfterUnderscore,
  FirstIndexStart,
  FirstIndex,
  NextIndexStart,
  NextIndex,
  AfterIndex,
  AfterMultiIndex,
  BitIndexStart,
  BitIndex,
  AfterBitIndex,
  AfterDot,
  BitNumber,
  StringLengthStart,
  ElementStringLengthStart,
  StringLength,
  ArraySuffix,
};

// The tokenizer: one state per place in the address, the request path written as it goes.
// Each step returns an address check code, kAddressValid to go on.
class AddressMachine {
 public:
  AddressMachine(std::u16string_view text, int& dataType, bool typeIsDefault, LogixTagAddress& address)
      : m_cursor(text), m_type(dataType), m_typeIsDefault(typeIsDefault), m_a(address) {
    m_nameLimit = m_a.programScope ? kMaxScopedNameLength : kMaxNameLength;
  }

  int Run() {
    while (!m_cursor.AtEnd() && m_state != State::ArraySuffix) {
      if (const int code = Step(m_cursor.Peek()); code != kAddressValid) return code;
    }
    if (const int code = Finish(); code != kAddressValid) return code;
    return FinalChecks();
  }

 private:
  int Step(char16_t c) {
    switch (m_state) {
      case State::NameStart:
        if (!IsLetter(c) && c != u'_') return kAddressSyntaxError;
        m_nameStart = m_a.path.size();
        m_a.path.push_back(enip::kSymbolSegment);
        m_a.path.push_back(0);
        m_a.path.push_back(static_cast<std::uint8_t>(c));
        return Next(c == u'_' ? State::AfterUnderscore : State::Name);
      case State::Name:
        return InName(c);
      case State::AfterUnderscore:
        if (!IsLetter(c) && !IsDigit(c)) return kAddressSyntaxError;
        return InName(c);
      case State::FirstIndexStart:
        return Subscript(c, true);
      case State::NextIndexStart:
        return Subscript(c, false);
      case State::FirstIndex:
      case State::NextIndex:
        if (c == u',') return Next(State::NextIndexStart);
        if (c == u']') return Next(m_state == State::FirstIndex ? State::AfterIndex : State::AfterMultiIndex);
        return kAddressSyntaxError;
      case State::AfterIndex:
      case State::AfterMultiIndex:
        return AfterSubscripts(c);
      case State::BitIndexStart:
        return BitDigits(c, State::BitIndex);
      case State::BitIndex:
        return c == u']' ? Next(State::AfterBitIndex) : kAddressSyntaxError;
      case State::AfterBitIndex:
      case State::BitNumber:
        if (c != u'{') return kAddressSyntaxError;
        if (const int code = BecomeType(DATATYPE_BOOLEAN); code != kAddressValid) return code;
        m_a.boolArray = false;
        return StartArraySuffix();
      case State::AfterDot:
        if (c == u'[') return Next(State::BitIndexStart);
        if (IsDigit(c)) return BitDigits(c, State::BitNumber);
        if (!IsLetter(c) && c != u'_') return kAddressSyntaxError;
        ForgetLastElement();
        m_state = State::NameStart;  // the same character starts the next member's name
        return kAddressValid;
      case State::StringLengthStart:
      case State::ElementStringLengthStart:
        return StringDigits(c);
      case State::StringLength:
      case State::ArraySuffix:
        break;
    }
    return kAddressSyntaxError;
  }

  int Next(State state) {
    m_cursor.Advance();
    m_state = state;
    return kAddressValid;
  }

  int InName(char16_t c) {
    switch (c) {
      case u'.':
        return CloseThen(State::AfterDot);
      case u'/':
        return CloseThen(State::StringLengthStart);
      case u'[':
        return CloseThen(State::FirstIndexStart);
      case u'{':
        if (m_type == DATATYPE_BOOLEAN) m_a.boolArray = true;
        if (const int code = CloseSegment(); code != kAddressValid) return code;
        return StartArraySuffix();
      default:
        break;
    }
    if (!IsLetter(c) && !IsDigit(c) && c != u'_' && c != u':') return kAddressSyntaxError;
    m_a.path.push_back(static_cast<std::uint8_t>(c));
    if (m_capturing) {
      if (m_a.programName.size() < kMaxProgramName) m_a.programName.push_back(c);
    } else if (c == u':' && m_a.programScope && !m_programNameTaken) {
      m_capturing = true;
    }
    return Next(c == u'_' ? State::AfterUnderscore : State::Name);
  }

  int CloseThen(State state) {
    if (const int code = CloseSegment(); code != kAddressValid) return code;
    return Next(state);
  }

  // Stores the name's length, pads it to a word and ends a program name being captured.
  int CloseSegment() {
    const std::size_t length = m_a.path.size() - m_nameStart - 2;
    if (length > m_nameLimit) return kAddressSyntaxError;
    m_a.path[m_nameStart + 1] = static_cast<std::uint8_t>(length);
    if (length % 2 != 0) m_a.path.push_back(0);
    if (m_capturing) {
      m_capturing = false;
      m_programNameTaken = true;
    }
    return kAddressValid;
  }

  int Subscript(char16_t c, bool first) {
    if (!IsDigit(c)) return kAddressSyntaxError;
    const std::uint64_t value = *m_cursor.Number();
    if (value > kMaxIndex) return kAddressOutOfRange;
    const auto index = static_cast<std::uint16_t>(value);
    const auto offset = static_cast<std::int32_t>(m_a.path.size());
    if (first) {
      m_firstIndex = index;
      m_firstIndexOffset = offset;
    }
    enip::AppendElementSegment(m_a.path, index);
    m_a.lastElementIndex = index;
    m_a.lastElementOffset = offset;
    m_state = first ? State::FirstIndex : State::NextIndex;
    return kAddressValid;
  }

  int AfterSubscripts(char16_t c) {
    switch (c) {
      case u'.':
        return Next(State::AfterDot);
      case u'/':
        return Next(State::ElementStringLengthStart);
      case u'[':
        return Next(State::BitIndexStart);
      case u'{':
        if (m_type == DATATYPE_BOOLEAN) {
          if (m_state == State::AfterMultiIndex) return kAddressBadDataType;
          m_a.boolArray = true;
        }
        return StartArraySuffix();
      default:
        return kAddressSyntaxError;
    }
  }

  int BitDigits(char16_t c, State next) {
    if (!IsDigit(c)) return kAddressSyntaxError;
    const std::uint64_t value = *m_cursor.Number();
    if (value > kMaxBit) return kAddressOutOfRange;
    SetBit(static_cast<std::uint16_t>(value));
    m_state = next;
    return kAddressValid;
  }

  int StringDigits(char16_t c) {
    if (!IsDigit(c)) return kAddressSyntaxError;
    if (const int code = BecomeType(DATATYPE_STRING); code != kAddressValid) return code;
    const std::uint64_t value = *m_cursor.Number();
    if (m_state == State::ElementStringLengthStart && value != 1) return kAddressSyntaxError;
    if (value > kMaxIndex) return kAddressOutOfRange;
    m_a.stringLength = static_cast<std::uint16_t>(value);
    m_state = State::StringLength;
    return kAddressValid;
  }

  void SetBit(std::uint16_t number) {
    m_a.bitNumber = number;
    m_a.bit = true;
    m_a.bitMask = std::uint32_t{1} << (number % 32);
  }

  void ForgetLastElement() {
    m_a.lastElementIndex = kNoElement;
    m_a.lastElementOffset = -1;
  }

  // The type an address form asks for: taken when the type was Default, else it must be it.
  int BecomeType(int type) {
    if (!m_typeIsDefault && m_type != type) return kAddressBadDataType;
    m_type = type;
    return kAddressValid;
  }

  // A single subscript of a Boolean tag numbers a bit of a BOOL array: the path addresses the
  // 32-bit word that holds it (no element segment for word 0).
  void ConvertToBoolElement() {
    SetBit(m_firstIndex);
    m_a.boolArray = true;
    CutToFirstSubscript();
    m_a.lastElementIndex = static_cast<std::uint16_t>(m_firstIndex / 32);
    m_a.lastElementOffset = m_firstIndexOffset;
  }

  void CutToFirstSubscript() {
    if (m_firstIndexOffset < 0) return;
    m_a.path.resize(static_cast<std::size_t>(m_firstIndexOffset));
    if (m_firstIndex / 32 > 0) enip::AppendElement16Segment(m_a.path, static_cast<std::uint16_t>(m_firstIndex / 32));
  }

  // "{cols}" or "{rows}{cols}", which ends the address.
  int StartArraySuffix() {
    ForgetLastElement();
    m_state = State::ArraySuffix;
    if (m_type == DATATYPE_STRING) return kAddressBadDataType;
    if (m_type == DATATYPE_BOOLEAN) {
      if (m_a.bitNumber == kNoBit) SetBit(m_firstIndexOffset >= 0 ? m_firstIndex : 0);
      m_a.bitMask = kAllBits;
      if (m_a.boolArray) CutToFirstSubscript();
    }
    kit::ArrayDimensions dimensions;
    const kit::ArrayRules rules{.open = u'{', .close = u'}'};
    if (kit::ReadArraySuffix(m_cursor, rules, dimensions) != kit::SuffixRead::Read || !m_cursor.AtEnd()) {
      return kAddressSyntaxError;
    }
    if (dimensions.rows == 0 || dimensions.columns == 0 || dimensions.rows * dimensions.columns > kMaxArrayElements) {
      return kAddressBadArraySize;
    }
    m_a.rows = static_cast<std::uint32_t>(dimensions.rows);
    m_a.columns = static_cast<std::uint32_t>(dimensions.columns);
    m_a.elementCount = m_a.rows * m_a.columns;
    return kAddressValid;
  }

  // What the last character leaves to do, and whether the address may end here.
  int Finish() {
    switch (m_state) {
      case State::Name:
        return CloseSegment();
      case State::AfterIndex:
        if (m_type == DATATYPE_BOOLEAN) ConvertToBoolElement();
        return kAddressValid;
      case State::AfterBitIndex:
      case State::BitNumber:
        return BecomeType(DATATYPE_BOOLEAN);
      case State::AfterMultiIndex:
      case State::StringLength:
      case State::ArraySuffix:
        return kAddressValid;
      default:
        return kAddressSyntaxError;
    }
  }

  int FinalChecks() {
    if (m_state == State::ArraySuffix) {
      m_a.dataSize = m_a.elementCount * GetDataTypeSize(static_cast<DATATYPE>(m_type));
      if (m_type == DATATYPE_BOOLEAN) {
        const bool wordStart = m_a.bitNumber % 32 == 0;
        const bool wholeBytes = m_a.elementCount % 8 == 0;
        const bool insideWord = m_a.boolArray || m_a.elementCount + m_a.bitNumber - 1 <= kMaxBit;
        if (!wordStart || !wholeBytes || !insideWord) return kAddressOutOfRange;
      }
      m_type += DATATYPE_STRING_ARRAY;
    }
    if (m_a.bit) {
      if (m_type == DATATYPE_STRING) return kAddressBadDataType;
      const unsigned bit = m_a.bitNumber % 32;
      m_a.bitWidth = bit < 8 ? 1 : bit < 16 ? 2 : 4;
    }
    if (m_type == DATATYPE_STRING) {
      if (m_a.stringLength == 0) return kAddressBadDataType;
      m_a.dataSize = std::max<std::uint32_t>(m_a.stringLength + 1u, kMinStringBuffer);
    }
    return kAddressValid;
  }

  kit::TextCursor m_cursor;
  int& m_type;
  const bool m_typeIsDefault;
  LogixTagAddress& m_a;
  State m_state = State::NameStart;
  std::size_t m_nameLimit = kMaxNameLength;
  std::size_t m_nameStart = 0;
  bool m_capturing = false;
  bool m_programNameTaken = false;
  std::uint16_t m_firstIndex = 0;
  std::int32_t m_firstIndexOffset = -1;
};

bool StatisticsTypeFits(int entryType, int type) {
  if (entryType == DATATYPE_DWORD) return type == DATATYPE_LONG || type == DATATYPE_DWORD;
  return type == entryType;
}

}  // namespace

int ParseLogixAddress(std::u16string_view text, int& dataType, bool typeIsDefault, LogixTagAddress& address) {
  address = {};
  if (!IsKnownType(dataType)) return kAddressBadDataType;
  dataType = kit::ScalarType(dataType);
  const std::u16string compact = kit::WithoutBlanks(text);
  if (compact.empty() || compact.size() > kMaxAddressLength) return kAddressSyntaxError;
  address.text = kit::UpperAscii(compact);
  address.programScope = address.text.find(u"PROGRAM:") != std::u16string::npos;
  return AddressMachine(compact, dataType, typeIsDefault, address).Run();
}

int ParseLogixTagAddress(std::u16string_view text, int& dataType, int deviceDefaultType, LogixTagAddress& address) {
  address = {};
  if (dataType == DATATYPE_STRING_ARRAY || dataType == DATATYPE_DATE_ARRAY) return kAddressBadDataType;
  const bool typeIsDefault = dataType == DATATYPE_DEFAULT;
  const std::u16string compact = kit::WithoutBlanks(text);
  if (compact.starts_with(u'_')) {
    if (const StatisticsTag* tag = FindStatisticsTag(compact)) {
      if (typeIsDefault) dataType = tag->type;
      if (!StatisticsTypeFits(tag->type, dataType)) return kAddressBadDataType;
      address.text = kit::UpperAscii(compact);
      address.statisticId = tag->id;
      return kAddressValid;
    }
  }
  if (typeIsDefault) dataType = deviceDefaultType;
  return ParseLogixAddress(text, dataType, typeIsDefault, address);
}

std::u16string StringLengthAddress(std::u16string_view text) {
  const std::size_t data = text.find(u".DATA/");
  if (data == std::u16string_view::npos) return {};
  return std::u16string(text.substr(0, data)) + u".LEN";
}

namespace {

// A character of a tag, program or member name (a colon belongs to module and scope names).
bool IsNameCharacter(char16_t c) {
  return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9') || c == u'_' || c == u':';
}

}  // namespace

std::u16string_view BlankInsideName(std::u16string_view text) {
  for (std::size_t blank = text.find(u' '); blank != std::u16string_view::npos; blank = text.find(u' ', blank)) {
    const std::size_t after = text.find_first_not_of(u' ', blank);
    if (blank > 0 && after != std::u16string_view::npos && IsNameCharacter(text[blank - 1]) &&
        IsNameCharacter(text[after])) {
      std::size_t first = blank;
      while (first > 0 && IsNameCharacter(text[first - 1])) --first;
      std::size_t last = after;
      while (last < text.size() && IsNameCharacter(text[last])) ++last;
      return text.substr(first, last - first);
    }
    blank = after == std::u16string_view::npos ? text.size() : after;
  }
  return {};
}

}  // namespace nx::cipnet
