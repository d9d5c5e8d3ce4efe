// Dotted IPv4 address texts as the project files and the configuration pages hold them.
#pragma once

#include "platform/mfc/cstring.h"
#include "platform/win/types.h"

// "%d.%d.%d.%d" of the address as stored in network order: its lowest byte first.
void FormatIPAddress(DWORD address, CString& text);

// True when the text is four numbers of at most three digits and at most 255, separated by
// periods, with blanks allowed around and inside the numbers, and neither 0.0.0.0 nor
// 255.255.255.255; the text is then rewritten in normal form ("192.168.1.10").
bool IsValidIPAddress(CString& text);
