// Packed BCD and hexadecimal text conversions of the driver services; the BCD codec is the
// pure one of drivers/protocols/common/bcd.h.
#include <optional>

#include "drivers/protocols/common/bcd.h"
#include "drivers/vallib_3/services.h"

namespace {

// The BCD form of `value` in `digits` digits; 0 and the overflow flag (when given) set where it
// has more digits.
DWORD ToBcdOrOverflow(DWORD value, unsigned digits, BOOL* overflow) {
  const std::optional<std::uint64_t> bcd = nx::protocols::ToBcd(value, digits);
  if (overflow != nullptr) *overflow = bcd ? FALSE : TRUE;
  return static_cast<DWORD>(bcd.value_or(0));
}

}  // namespace

BYTE FwBcdToByte(BYTE bcd) { return static_cast<BYTE>(nx::protocols::WeighBcdDigits(bcd, 2)); }

WORD FwBcdToWord(WORD bcd) { return static_cast<WORD>(nx::protocols::WeighBcdDigits(bcd, 4)); }

DWORD FwBcdToDword(DWORD bcd) { return static_cast<DWORD>(nx::protocols::WeighBcdDigits(bcd, 8)); }

BYTE FwByteToBcd(BYTE value, BOOL* overflow) { return static_cast<BYTE>(ToBcdOrOverflow(value, 2, overflow)); }

WORD FwWordToBcd(WORD value, BOOL* overflow) { return static_cast<WORD>(ToBcdOrOverflow(value, 4, overflow)); }

DWORD FwDwordToBcd(DWORD value, BOOL* overflow) { return ToBcdOrOverflow(value, 8, overflow); }

DWORD FwHexTextToInt(const char* text, int count) {
  DWORD result = 0;
  for (int i = 0; i < count; ++i) {
    const auto code = static_cast<unsigned char>(text[i]);
    result = (result << 4) + ((code & 0x40) != 0 ? code - 55u : code - 48u);
  }
  return result;
}
