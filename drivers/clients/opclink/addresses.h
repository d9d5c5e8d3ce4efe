// The address rules of a tag: its address is the OPC item ID, passed to the server as it is.
#pragma once

#include <string_view>

#include "drivers/vallib_3/driver_hooks.h"

namespace nx::opclink {

// The codes are the framework's (driver_hooks.h): kAddressSyntaxError gives 2004,
// kAddressBadDataType 2005.

// The placeholder of the address hint, never a real item ID.
inline constexpr std::u16string_view kItemIdPlaceholder = u"<Item ID>";

// Access -1 becomes 1 (read/write); a data type other than Default, the scalar types up to
// Double and Date is refused, then an empty address.
int CheckOpcAddress(std::u16string_view address, int dataType, int& access);

// The placeholder anywhere in the address is a syntax error; otherwise CheckOpcAddress.
int CheckTagAddress(std::u16string_view address, int dataType, int& access);

}  // namespace nx::opclink
