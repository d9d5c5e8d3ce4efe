// Tag addresses of the system monitor: a counter path without its machine part,
// "object(parent/instance#index)\counter" with the parenthesised part and its pieces
// optional. Every address is read-only and reads as Long or Double (the default).
#pragma once

#include "platform/mfc/cstring.h"

namespace nx::sysmon {

// The longest address, in characters; one more is out of range.
inline constexpr int kMaxAddressLength = 1023;

// The prefix of the address hints shown to the user; an address starting with it is
// refused, so that a hint picked from the list never passes as an address.
inline constexpr const WCHAR* kHintPrefix = u"SYSMONHINT:";

// Whether the text is a counter path of the grammar above. Whitespace is skipped
// wherever it stands and kept in the path handed on.
bool CheckAddressSyntax(const CString& address);

// The checks of access, data type and length, in that order: a code of the framework's
// address check. Default access (-1) becomes read only (0), the default data type (-1)
// becomes Double.
int CheckAddressFields(const CString& address, int& dataType, int& access);

// drv_IsAddressValid: the checks above, then the syntax.
int CheckSysMonAddress(const CString& address, int& dataType, int& access);

}  // namespace nx::sysmon
