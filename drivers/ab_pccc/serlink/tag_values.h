// A tag's value between the server's variant and the PCCC library's value form.
#pragma once

#include "drivers/protocols/pccc/tag_messages.h"

class CScanTag;
class CVariantValue;

namespace nx::serlink {

// The value of the write being handed out, in the form the library writes it.
pccc::PcccValue WrittenValue(const CScanTag& record);

// Stores `value` as the tag's value of its data type.
void SetTagValue(CScanTag& record, const pccc::PcccValue& value);

}  // namespace nx::serlink
