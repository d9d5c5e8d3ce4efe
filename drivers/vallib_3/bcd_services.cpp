// Packed BCD and hexadecimal text conversions of the driver services.
#include "drivers/vallib_3/services.h"

namespace {

template <typename Result>
Result Overflowed(BOOL* overflow) {
  if (overflow != nullptr) *overflow = TRUE;
  return 0;
}

void NoOverflow(BOOL* overflow) {
  if (overflow != nullptr) *overflow = FALSE;
}

}  // namespace

BYTE FwBcdToByte(BYTE bcd) { return static_cast<BYTE>((bcd & 0x0F) + (bcd >> 4) * 10); }

WORD FwBcdToWord(WORD bcd) { return static_cast<WORD>(FwBcdToByte(LOBYTE(bcd)) + FwBcdToByte(HIBYTE(bcd)) * 100); }

DWORD FwBcdToDword(DWORD bcd) {
  return FwBcdToWord(LOWORD(bcd)) + static_cast<DWORD>(FwBcdToWord(HIWORD(bcd))) * 10000;
}

BYTE FwByteToBcd(BYTE value, BOOL* overflow) {
  if (value > 99) return Overflowed<BYTE>(overflow);
  NoOverflow(overflow);
  return static_cast<BYTE>(((value / 10) << 4) | (value % 10));
}

WORD FwWordToBcd(WORD value, BOOL* overflow) {
  if (value > 9999) return Overflowed<WORD>(overflow);
  NoOverflow(overflow);
  return MAKEWORD(FwByteToBcd(static_cast<BYTE>(value % 100), nullptr),
                  FwByteToBcd(static_cast<BYTE>(value / 100), nullptr));
}

DWORD FwDwordToBcd(DWORD value, BOOL* overflow) {
  if (value > 99999999) return Overflowed<DWORD>(overflow);
  NoOverflow(overflow);
  return MAKELONG(FwWordToBcd(static_cast<WORD>(value % 10000), nullptr),
                  FwWordToBcd(static_cast<WORD>(value / 10000), nullptr));
}

DWORD FwHexTextToInt(const char* text, int count) {
  DWORD result = 0;
  for (int i = 0; i < count; ++i) {
    const auto code = static_cast<unsigned char>(text[i]);
    result = (result << 4) + ((code & 0x40) != 0 ? code - 55u : code - 48u);
  }
  return result;
}
