// Property values as they arrive inside an opening and closing tag (ReadProperty-ACK,
// ReadPropertyMultiple-ACK, COV notifications): the datatype of each property identifier picks
// the decoder of its constructed type, arrays and lists honour the array index, and anything
// the table does not know, or a value its decoder refuses, is read generically. A malformed
// value inside a well-formed construct does not fail the reply: it gives whatever could be
// read, possibly no value.
#pragma once

#include <cstdint>
#include <optional>

#include "drivers/protocols/bacnet/tags.h"
#include "drivers/protocols/bacnet/values.h"
#include "platform/bytes/byte_reader.h"

namespace nx::bacnet {

// Reads opening tag `enclosingTag`, the value of `property` at `index` (kNoIndex: the whole
// property), and the closing tag; the cursor then stands after the closing tag. Malformed when
// the construct is not well formed or does not open with that tag.
Status DecodePropertyValue(nx::bytes::ByteReader& in, int enclosingTag, std::int32_t property, std::int32_t index,
                           std::optional<Value>& out);

}  // namespace nx::bacnet
