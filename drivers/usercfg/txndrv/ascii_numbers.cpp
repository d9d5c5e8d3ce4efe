/*
 * Turns numbers into characters in a caller's field and back. The two decimal readers first gather
 * the wanted characters in a text area through CopyText, because strtol and strtod need a
 * terminating NUL that a field need not carry. The integer and hex printers format into a local
 * buffer and leave padding and overflow to RightAligned, while the real printers place digit by
 * digit what the functions of decimal_digits.h return. Nothing is kept between calls. A printer's
 * 0 means failure, but a reader's 0 can also be the number itself.
 */
#include "drivers/usercfg/txndrv/ascii_numbers.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "drivers/usercfg/txndrv/decimal_digits.h"
#include "tools/txnedit/model/text_coding.h"

namespace nx::txndrv {
namespace {

// Copies `chars` from `from` on into `area` (forward, so an area holding the characters
// themselves is compacted safely), leaving out spaces and NULs as asked; NUL-terminated.
bool CopyText(std::span<const BYTE> chars, std::size_t from, bool skipSpaces, bool skipNuls, std::span<char> area) {
  // The whole span is measured, skipped characters included, and one more place is kept for the
  // NUL: 8 characters need an area of 9.
  if (chars.size() >= area.size()) return false;
  std::size_t n = 0;
  for (std::size_t i = from; i < chars.size(); ++i) {
    const BYTE c = chars[i];
    if ((skipSpaces && c == ' ') || (skipNuls && c == 0)) continue;
    area[n++] = static_cast<char>(c);
  }
  area[n] = 0;
  return true;
}

std::size_t FirstMinus(std::span<const BYTE> chars) {
  return static_cast<std::size_t>(std::find(chars.begin(), chars.end(), '-') - chars.begin());
}

// Zeros, spaces and points decide nothing, so "00-5" is negative; in "1e-5" the 1 comes first, so
// the exponent's minus is not taken for the sign.
bool NegativeReal(std::span<const BYTE> chars) {
  for (const BYTE c : chars) {
    if (c == '-') return true;
    if ((c >= '1' && c <= '9') || c == 'e' || c == 'E') return false;
  }
  return false;
}

std::size_t Fill(std::span<BYTE> out, std::size_t count, BYTE c) {
  std::memset(out.data(), c, count);
  return count;
}

// The printed digits right-aligned in a fixed length behind pad characters, or filled with
// `overflow` (and a leading '-' where asked) when they do not fit.
std::size_t RightAligned(std::string_view digits, std::size_t fixedLength, char pad, BYTE overflow,
                         bool minusOnOverflow, std::span<BYTE> out) {
  const std::size_t n = digits.size();
  const std::size_t length = fixedLength != 0 ? fixedLength : n;
  if (length > out.size()) return 0;
  if (n > length) {
    Fill(out, length, overflow);
    if (minusOnOverflow) out[0] = '-';
    return length;
  }
  // The sign is part of the digits, so -5 in 4 characters padded with zeros gives "00-5", which
  // ParseAsciiInteger reads back from its '-' as -5.
  Fill(out, length - n, static_cast<BYTE>(pad));
  std::memcpy(out.data() + (length - n), digits.data(), n);
  return length;
}

}  // namespace

char PadCharacter(LONG padType, bool nulAllowed) {
  if (padType == 1) return '0';
  return padType == 2 && nulAllowed ? '\0' : ' ';
}

double ParseAsciiInteger(std::span<const BYTE> chars, std::span<char> area) {
  const std::size_t minus = FirstMinus(chars);
  const bool copied =
      minus < chars.size() ? CopyText(chars, minus, false, false, area) : CopyText(chars, 0, true, true, area);
  if (!copied) return 0;
  const long value = std::strtol(area.data(), nullptr, 10);
  // A long may be wider than 32 bits, so the clamp gives one result for either width: "9999999999"
  // reads as 2147483647.
  return static_cast<double>(std::clamp<long>(value, INT_MIN, INT_MAX));
}

double ParseAsciiReal(std::span<const BYTE> chars, bool decimalComma, bool skipNuls, std::span<char> area) {
  const bool copied = NegativeReal(chars) ? CopyText(chars, FirstMinus(chars), false, false, area)
                                          : CopyText(chars, 0, true, skipNuls, area);
  if (!copied) return 0;
  if (decimalComma) std::replace(area.data(), area.data() + std::strlen(area.data()), ',', '.');
  return std::strtod(area.data(), nullptr);
}

double ParseHexInteger(std::span<const BYTE> chars) {
  DWORD value = 0;
  // The mask lets lower-case letters through: 'a' - 55 is 0x2A, which leaves 0xA. A character
  // below '0' still takes a digit's place, so "1 2" reads as 0x102; past eight characters the
  // first ones are shifted out.
  for (const BYTE c : chars) value = value << 4 | ((c > '9' ? c - 55u : c >= '0' ? c - 48u : 0u) & 0xF);
  return value;
}

std::size_t PrintAsciiInteger(std::int32_t value, std::size_t fixedLength, char pad, std::span<BYTE> out) {
  char digits[16];
  const int n = std::snprintf(digits, sizeof digits, "%d", value);
  return RightAligned(std::string_view(digits, static_cast<std::size_t>(n)), fixedLength, pad, '9', value < 0, out);
}

std::size_t PrintRealVariable(double value, int precision, char mark, std::span<BYTE> out, std::span<char> area) {
  const DecimalDigits d = FractionDigits(value, precision, area);
  if (!d.valid) return 0;
  std::size_t n = 0;
  // Counts on past the end of `out` without writing, so the return below can tell that the text
  // did not fit.
  const auto put = [&](char c) {
    if (n < out.size()) out[n] = static_cast<BYTE>(c);
    ++n;
  };
  if (d.negative) put('-');
  if (d.decimalPoint < 0) {
    put(mark);
    for (int i = 0; i < std::min(-d.decimalPoint, precision); ++i) put('0');
  }
  for (std::size_t i = 0; i < d.digits.size(); ++i) {
    if (static_cast<int>(i) == d.decimalPoint) put(mark);
    put(d.digits[i]);
  }
  // A value that rounds to nothing before the point with no decimals is still a number.
  if (n == (d.negative ? 1u : 0u)) put('0');
  return n <= out.size() ? n : 0;
}

std::size_t PrintRealFixed(double value, std::size_t length, int precision, char mark, char pad, std::span<BYTE> out,
                           std::span<char> area) {
  if (length == 0 || length > out.size() || length > INT_MAX) return 0;
  const DecimalDigits d = SignificantDigits(value, static_cast<int>(length), area);
  if (!d.valid) return 0;
  const int L = static_cast<int>(length);
  const int P = precision;
  // Weight 0 belongs to the mark and the first decimal has weight -1, so a negative decimalPoint
  // moves one further. For 0.05 it is -1, giving -2: weight -1 prints '0' and weight -2 the 5.
  const int point = d.decimalPoint < 0 ? d.decimalPoint - 1 : d.decimalPoint;
  const int room = L - P - 1 - (d.negative ? 1 : 0);
  const auto put = [&](int position, char c) {
    if (position >= 0 && position < L) out[static_cast<std::size_t>(position)] = static_cast<BYTE>(c);
  };
  if (point > room) {
    Fill(out, length, '9');
    put(L - P - 1, mark);
    if (d.negative) put(0, '-');
    return length;
  }
  std::size_t next = 0;
  // With length 8 and precision 2 the mark stands at position 5. For 12.34 the weights 5 to 3 are
  // padded, 2 and 1 take "12", and the places behind the mark take "34".
  for (int i = 0; i < L; ++i) {
    const int weight = L - i - P - 1;
    if (weight == 0) {
      put(i, mark);
    } else if (weight <= point) {
      put(i, next < d.digits.size() ? d.digits[next++] : '0');
    } else {
      put(i, weight > 0 ? pad : '0');
    }
  }
  // The sign goes just left of the first integer digit, or of the mark when there is none:
  // position 2 for -12.34 in the example above.
  if (d.negative) put(d.decimalPoint >= 0 ? L - d.decimalPoint - P - 2 : L - P - 2, '-');
  return length;
}

std::size_t PrintHexInteger(DWORD value, std::size_t fixedLength, char pad, std::span<BYTE> out) {
  char digits[16];
  const int n = std::snprintf(digits, sizeof digits, "%X", static_cast<unsigned>(value));
  return RightAligned(std::string_view(digits, static_cast<std::size_t>(n)), fixedLength, pad, 'F', false, out);
}

bool BytesToHexText(std::span<BYTE> buffer, std::size_t n) {
  if (2 * n > buffer.size()) return false;
  // Backwards, so that each byte is read before its characters cover it.
  for (std::size_t i = n; i-- > 0;) {
    WCHAR high = 0, low = 0;
    txn::ByteToHexChars(buffer[i], high, low, false);
    buffer[2 * i] = static_cast<BYTE>(high);
    buffer[2 * i + 1] = static_cast<BYTE>(low);
  }
  return true;
}

}  // namespace nx::txndrv
