// Address hints of the simulation drivers' register and string areas, as the server shows
// them in its address help ("K0-K9998 Long", "R0-R9992 [r][c] Double", "S0-S999 String").
#pragma once

#include "platform/win/types.h"

class CModelInfo;

namespace nx::dbsim {

// The hints of one numeric area: for Char, Byte (unless left out), Boolean, Short, Word,
// Long, DWord, BCD, LBCD, Float and Double in that order; Boolean as the bits of registers 0
// to 9999, every other type as a plain and an array range ending where its last value fits.
void AddRegisterHints(CModelInfo& info, WCHAR letter, int registerWidth, bool withByteTypes, bool readWrite);

// "S0-S999 String".
void AddStringHint(CModelInfo& info);

}  // namespace nx::dbsim
