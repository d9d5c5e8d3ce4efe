/*
 * Wraps the general value codec, DecodeValue and EncodeValue, into one-field calls that hand back
 * plain C++ types. Readers advance the caller's ByteReader, while the two look-ahead functions
 * work on a copy and leave it where it was.
 */
#include "drivers/protocols/bacnet/fields.h"

#include <utility>

namespace nx::bacnet {

using nx::bytes::ByteReader;

Status ReadUnsigned(ByteReader& in, int tag, std::uint32_t& out) {
  Value v;
  const Status status = DecodeValue(in, Kind::Unsigned, tag, v);
  // Assigned whatever the status, so `out` means something only after Ok.
  out = v.number;
  return status;
}

Status ReadEnumerated(ByteReader& in, int tag, std::uint32_t& out) {
  Value v;
  const Status status = DecodeValue(in, Kind::Enumerated, tag, v);
  out = v.number;
  return status;
}

// Reads an Unsigned from the wire and converts it, so numbers from 2147483648 up come out
// negative.
Status ReadSigned32(ByteReader& in, int tag, std::int32_t& out) {
  std::uint32_t number = 0;
  const Status status = ReadUnsigned(in, tag, number);
  out = static_cast<std::int32_t>(number);
  return status;
}

Status ReadBoolean(ByteReader& in, int tag, bool& out) {
  Value v;
  const Status status = DecodeValue(in, Kind::Boolean, tag, v);
  out = v.boolean;
  return status;
}

Status ReadObject(ByteReader& in, int tag, ObjectId& out) {
  Value v;
  const Status status = DecodeValue(in, Kind::ObjectIdentifier, tag, v);
  out = v.object;
  return status;
}

Status ReadPart(ByteReader& in, Kind kind, int tag, Value& into) {
  Value part;
  const Status status = DecodeValue(in, kind, tag, part);
  // A failed part is not appended, so positions in `items` count the parts read so far.
  if (status == Status::Ok) into.items.push_back(std::move(part));
  return status;
}

// Ignores the tag's class and whether it opens or closes; callers that must tell a closing tag
// apart also ask NextByteIs. False when no tag is left.
bool NextTagIs(ByteReader in, int tag) {
  const std::optional<std::uint8_t> next = PeekTag(in);
  return next && TagNumber(*next) == tag;
}

bool NextByteIs(ByteReader in, std::uint8_t byte) {
  const std::optional<std::uint8_t> next = PeekTag(in);
  return next && *next == byte;
}

void WriteUnsigned(Bytes& out, std::uint32_t value, int tag) { EncodeValue(out, Value::Unsigned(value), tag); }
void WriteEnumerated(Bytes& out, std::uint32_t value, int tag) { EncodeValue(out, Value::Enumerated(value), tag); }
void WriteBoolean(Bytes& out, bool value, int tag) { EncodeValue(out, Value::Boolean(value), tag); }
void WriteObject(Bytes& out, const ObjectId& value, int tag) {
  EncodeValue(out, Value::Object(value.type, value.instance), tag);
}

}  // namespace nx::bacnet
