// Moving values between a scan tag's value and the simulated register areas: every
// multi-byte value is stored little-endian from its register's first byte, so tags of
// different types over the same bytes see each other's values. Reads of ramping registers
// (R) advance the stored value; see ReadRegisterValue.
#pragma once

#include <cstddef>
#include <span>

#include "platform/mfc/cstring.h"
#include "platform/win/types.h"

class CVariantValue;

namespace nx::dbsim {

// What the address parse left in the scan tag for a register value.
struct ValueShape {
  int type = 0;  // the scalar DATATYPE (an array's element type)
  bool isArray = false;
  std::size_t length = 0;  // bytes of an array's data
  DWORD mask = 0;          // the bits a Boolean tests, sets or clears
};

// Where a register's bytes are. The width (1 or 2) is the register's: a Boolean tests a
// byte or a 16-bit word.
struct RegisterSpot {
  std::span<BYTE> area;
  std::size_t offset = 0;
  int width = 1;
};

// Puts the value stored at the spot into `value`. With `counting` (R registers) the stored
// value advances on the way: integers and BCD by one (wrapping), floats by 1.25 (a Float
// above 32767 and a Double above 65535 become 0). A Double and BCD arrays deliver the value
// from before the advance, everything else the value after it; Float and Double arrays do
// not advance. A Float or Double whose exponent bits are all ones or all zeros reads as 0.
// False, with nothing touched, when the bytes are not inside the area or the type has none.
bool ReadRegisterValue(RegisterSpot spot, const ValueShape& shape, bool counting, CVariantValue& value);

// Stores `value` at the spot: integers cut to the type's width, BCD encoded (a value beyond
// four or eight digits stores 0), Booleans setting or clearing the mask's bits, arrays copied
// (BCD arrays encoded element by element). False, with nothing stored, when the bytes are not
// inside the area or an array value does not have the tag's length.
bool WriteRegisterValue(RegisterSpot spot, const ValueShape& shape, CVariantValue& value);

// A string register's text as the tag's value (through 8-bit text), and a written value's
// text into the register.
void ReadStringValue(const CString& text, CVariantValue& value);
void WriteStringValue(const CVariantValue& value, CString& text);

}  // namespace nx::dbsim
