// Strings of binary project records: a 32-bit character count, then that many UTF-16 code
// units (little-endian), without terminator. The server calls the pair ReadArchiveString /
// WriteArchiveString, the driver framework ReadFileString / WriteFileString.
#pragma once

#include "platform/mfc/cstring.h"

class CFile;

// The longest string a record may hold, in characters.
inline constexpr int kMaxFileStringLength = 65535;

// Raises the int -1 on a short read or a count outside 0 to kMaxFileStringLength; the text
// is left alone then.
void ReadArchiveString(CFile* file, CString& text);
// Raises the int -1, writing nothing, for a text longer than kMaxFileStringLength: such a
// record could not be read back.
void WriteArchiveString(CFile* file, const CString& text);

inline void ReadFileString(CFile* file, CString& text) { ReadArchiveString(file, text); }
inline void WriteFileString(CFile* file, const CString& text) { WriteArchiveString(file, text); }
