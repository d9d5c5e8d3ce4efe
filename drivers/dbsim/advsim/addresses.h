// Tag addresses of the advanced simulator: 'Table.Column' of the device's table (read-only,
// String by default, any type), or the internal tag '<INTERNALTAG VAR=MoveTo />' (Long by
// default, read/write) that jumps to a record. The check writes an accepted address back in
// its normal form.
#pragma once

#include <string>

#include "platform/mfc/cstring.h"

namespace nx::advsim {

inline constexpr const WCHAR* kMoveToAddress = u"<INTERNALTAG VAR=MoveTo />";

// What the check needs of a device's settings.
struct SimAddressRules {
  DWORD accessMethod = 0;
  CString table;
  bool generationPending = false;
};

// drv_IsAddressValid of the driver: a code of the framework's address check. The data type
// (-1: default) and the client access (-1: default, 0 read only, 1 read/write) are filled
// in.
int CheckSimAddress(const SimAddressRules& rules, CString& address, int& dataType, int& access);

// Whether the address names the "MoveTo" internal tag (letter case ignored).
bool IsMoveToAddress(const std::u16string& address);

// The column a table address reads: the text after its last '.' (all of it without one).
std::u16string ColumnOf(const std::u16string& address);

}  // namespace nx::advsim
