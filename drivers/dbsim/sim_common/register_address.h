// Register and string addresses of the simulation drivers: a letter, a register number, and
// either a bit (".b") or one or two array dimensions ("[c]" or "[r] [c]"), with white space
// allowed anywhere. Both drivers parse with this state machine and write accepted addresses
// back in the canonical forms below.
#pragma once

#include <cstdint>

#include "platform/mfc/cstring.h"
#include "platform/win/types.h"

namespace nx::dbsim {

struct RegisterAddress {
  WCHAR letter = 0;
  int number = 0;
  int bit = -1;      // -1: no bit
  int rows = -1;     // -1: no array
  int columns = -1;  // -1: no array
  // Rows times columns for an array, 0 for a plain register. An array whose count is 0
  // ("[0]") stays an array: the checks refuse its size.
  std::int64_t count = 0;

  bool HasBit() const { return bit >= 0; }
  bool IsArray() const { return rows >= 0; }
};

// Parses an upper-cased address; returns 0 or a check code (1 syntax, 5 a register number
// beyond 32 bits). One dimension counts as the columns of one row; an array of exactly one
// element is the plain register.
int ParseSimRegister(const CString& text, RegisterAddress& address);

// "K0001", "R0010.05", "K0100 [10]", "K0100 [2] [5]".
CString FormatRegisterAddress(const RegisterAddress& address);

}  // namespace nx::dbsim
