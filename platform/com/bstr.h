// System strings (BSTR): a pointer to UTF-16 text with its length in bytes in the four
// bytes before it and a zero character after it. A null BSTR is the empty string.
//
// Blocks come from the C heap (malloc/free), so a counted string built by hand in that
// layout with malloc can be freed here and the other way round.
#pragma once

#include "platform/com/guid.h"

using BSTR = OLECHAR*;
using LPBSTR = BSTR*;

// Copies a zero-terminated text; null gives null.
BSTR SysAllocString(const OLECHAR* text);
// `length` characters copied from `text`, or zeros when it is null.
BSTR SysAllocStringLen(const OLECHAR* text, UINT length);
// `length` bytes copied from `bytes`, or zeros when it is null; the byte length may be odd.
BSTR SysAllocStringByteLen(LPCSTR bytes, UINT length);
// Replace *string with a new copy (the old one is freed only after the copy is made, so the
// text may point into it). FALSE, with *string unchanged, when memory runs out.
INT SysReAllocString(BSTR* string, const OLECHAR* text);
// As above with a length; a null `text` keeps the first characters of the old string and
// fills the rest with zeros.
INT SysReAllocStringLen(BSTR* string, const OLECHAR* text, UINT length);
// Null is ignored.
void SysFreeString(BSTR string);
// Characters and bytes recorded in the length prefix (0 for null).
UINT SysStringLen(BSTR string);
UINT SysStringByteLen(BSTR string);
