// Reading and writing the single fields that service parameters and constructed values are
// made of: an unsigned, enumeration, boolean or object identifier with a context tag or an
// application tag, and a look at the next tag's number.
#pragma once

#include <cstdint>

#include "drivers/protocols/bacnet/tags.h"
#include "drivers/protocols/bacnet/values.h"
#include "platform/bytes/byte_reader.h"

// Returns the status of `expr` from the enclosing function unless it is Status::Ok.
#define NX_BACNET_TRY(expr)                                                      \
  do {                                                                           \
    const ::nx::bacnet::Status nx_bacnet_status_ = (expr);                       \
    if (nx_bacnet_status_ != ::nx::bacnet::Status::Ok) return nx_bacnet_status_; \
  } while (false)

namespace nx::bacnet {

// `tag` is a context tag number, or kApplicationTag.
Status ReadUnsigned(nx::bytes::ByteReader& in, int tag, std::uint32_t& out);
Status ReadEnumerated(nx::bytes::ByteReader& in, int tag, std::uint32_t& out);
Status ReadSigned32(nx::bytes::ByteReader& in, int tag, std::int32_t& out);
Status ReadBoolean(nx::bytes::ByteReader& in, int tag, bool& out);
Status ReadObject(nx::bytes::ByteReader& in, int tag, ObjectId& out);
// One part of a constructed value: a primitive of `kind` appended to `into.items`.
Status ReadPart(nx::bytes::ByteReader& in, Kind kind, int tag, Value& into);

// Whether the next tag byte has this tag number (any class).
bool NextTagIs(nx::bytes::ByteReader in, int tag);
// Whether the next byte is exactly this one.
bool NextByteIs(nx::bytes::ByteReader in, std::uint8_t byte);

void WriteUnsigned(Bytes& out, std::uint32_t value, int tag);
void WriteEnumerated(Bytes& out, std::uint32_t value, int tag);
void WriteBoolean(Bytes& out, bool value, int tag);
void WriteObject(Bytes& out, const ObjectId& value, int tag);

}  // namespace nx::bacnet
