#include "drivers/dbsim/sim_common/register_address.h"

#include <algorithm>
#include <limits>

#include "drivers/kit/text/text_cursor.h"
#include "platform/text/chars.h"
#include "platform/text/compare.h"

namespace nx::dbsim {
namespace {

constexpr int kSyntaxError = 1;
constexpr int kOutOfRange = 5;

// Numbers stop growing just above the 32-bit range, so that a long run of digits can
// neither wrap round to a valid register nor overflow the accumulator.
constexpr std::uint64_t kNumberCap = std::uint64_t{std::numeric_limits<std::int32_t>::max()} + 1;

bool IsLetter(WCHAR c) {
  if ((c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z')) return true;
  return c > 0x7F && nx::text::ToUpper(c) != nx::text::ToLower(c);
}

int Clamped(std::uint64_t value) {
  return static_cast<int>(std::min<std::uint64_t>(value, std::numeric_limits<std::int32_t>::max()));
}

}  // namespace

int ParseSimRegister(const CString& text, RegisterAddress& address) {
  address = RegisterAddress{};
  // White space may stand anywhere.
  const std::u16string written = nx::kit::WithoutBlanks(
      std::u16string_view(static_cast<const WCHAR*>(text), static_cast<std::size_t>(text.GetLength())),
      nx::kit::Blanks::AnyWhiteSpace);
  nx::kit::TextCursor cursor(written);
  if (!IsLetter(cursor.Peek())) return kSyntaxError;
  address.letter = cursor.Peek();
  cursor.Advance();
  const nx::kit::NumberRules numbers{.cap = kNumberCap};
  const auto number = cursor.Number(numbers);
  if (!number) return kSyntaxError;
  nx::kit::DotSuffix bit;
  nx::kit::ArrayDimensions dimensions;
  nx::kit::SuffixRead array = nx::kit::SuffixRead::Absent;
  const nx::kit::SuffixRead dot = nx::kit::ReadDotSuffix(cursor, numbers, u"", bit);
  if (dot == nx::kit::SuffixRead::Absent) {
    // The last bracket may stay open at the end: "K0100 [10".
    array = nx::kit::ReadArraySuffix(cursor, {.number = numbers, .openAtEnd = true}, dimensions);
  }
  if (dot == nx::kit::SuffixRead::Syntax || array == nx::kit::SuffixRead::Syntax || !cursor.AtEnd()) {
    return kSyntaxError;
  }
  if (*number >= kNumberCap) return kOutOfRange;
  address.number = static_cast<int>(*number);
  if (dot == nx::kit::SuffixRead::Read) address.bit = Clamped(bit.number);
  if (array == nx::kit::SuffixRead::Read) {
    address.rows = Clamped(dimensions.rows);
    address.columns = Clamped(dimensions.columns);
  }
  if (address.IsArray()) {
    address.count = std::int64_t{address.rows} * address.columns;
    if (address.count == 1) {
      address.rows = -1;
      address.columns = -1;
      address.count = 0;
    }
  }
  return 0;
}

CString FormatRegisterAddress(const RegisterAddress& address) {
  CString text;
  if (address.HasBit()) {
    text.Format(u"%c%04d.%02d", address.letter, address.number, address.bit);
  } else if (!address.IsArray()) {
    text.Format(u"%c%04d", address.letter, address.number);
  } else if (address.rows == 1) {
    text.Format(u"%c%04d [%d]", address.letter, address.number, address.columns);
  } else {
    text.Format(u"%c%04d [%d] [%d]", address.letter, address.number, address.rows, address.columns);
  }
  return text;
}

}  // namespace nx::dbsim
