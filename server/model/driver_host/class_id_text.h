// Class IDs in their braced text form, as the project files store them.
#pragma once

#include "platform/com/guid.h"
#include "platform/win/types.h"

// {6E0B3A52-8C41-4F0D-9B6A-2D5C7E1F4A90}: what a bad class ID text reads as.
inline constexpr CLSID kServerDefaultClassId{
    0x6E0B3A52, 0x8C41, 0x4F0D, {0x9B, 0x6A, 0x2D, 0x5C, 0x7E, 0x1F, 0x4A, 0x90}};

// Reads the first 128 characters of the text as a braced class ID; anything else gives the
// server's default class ID. Never fails.
void StringToCLSID(const WCHAR* text, CLSID& clsid);
