// A scan tag's value between the server's variant and the PCCC library's value form, for every
// Allen-Bradley driver that reads and writes through the library.
#pragma once

#include "drivers/protocols/pccc/tag_messages.h"

class CScanTag;
class CVariantValue;

namespace nx::pccc {

// The value of the write being handed out, in the form the library writes it.
PcccValue WrittenValue(const CScanTag& record);

// Stores `value` as the tag's value of its data type.
void SetTagValue(CScanTag& record, const PcccValue& value);

}  // namespace nx::pccc
