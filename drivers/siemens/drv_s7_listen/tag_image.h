// Tags of a virtual CPU read and written in its image: the value of the tag's data type in the
// controller's byte order (S5 times for KT items, three BCD digits for KC items, four for BCD
// items), strings as 8-bit text ending at a NUL, arrays element by element. Each tag's bytes
// are read or written whole under the image's lock. No tag access causes traffic.
#pragma once

#include "drivers/siemens/drv_s7_listen/addresses.h"
#include "drivers/siemens/drv_s7_listen/virtual_image.h"

class CVariantValue;

namespace nx::s7listen {

// The tag's value from the image; false when the address leaves the image.
bool ReadTagValue(const VirtualS7Image& image, const ListenAddress& address, CVariantValue& value);

// Writes `value` into the image: a shorter string is followed by one NUL and leaves the rest
// of its field as it was; a negative S5 time is written as 0. False when the address leaves
// the image or an array value does not fit the tag's elements.
bool WriteTagValue(VirtualS7Image& image, const ListenAddress& address, const CVariantValue& value);

}  // namespace nx::s7listen
