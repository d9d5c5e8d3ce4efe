// The tagged octet form of BACnet values: application and context tags, their length fields,
// opening and closing tags, and the content of each primitive datatype.
//
// Writing: no extended tag numbers, ANSI X3.4 character strings only, integers of at most four
// octets. Reading: every length is checked against the bytes left before anything is read, a
// tag that does not fit the kind asked for is refused (Unsigned and Enumerated accept each
// other), and constructed elements nest at most kMaxNesting deep.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "drivers/protocols/bacnet/values.h"
#include "platform/bytes/byte_reader.h"

namespace nx::bacnet {

// The outcome of a decode (and of the few encodes that can fail).
enum class Status : std::int8_t {
  Ok = 0,
  Failed = 1,       // a kind this routine cannot handle, or nothing left where a byte was needed
  Malformed = 8,    // another tag than expected, a wrong length, a missing opening or closing tag
  Unsupported = -1  // no value of that kind can be made (application tags 13 to 15), or a
                    // request without specifications
};

using Bytes = std::vector<std::uint8_t>;

// Opening tags deeper than this inside one element are refused.
inline constexpr std::size_t kMaxNesting = 32;
// The tag argument that asks for an application tag; context tags are numbered 0 to 14.
inline constexpr int kApplicationTag = -1;

// ---- writing ----

// One tagged primitive (kinds 0 to 12): an application tag, or context tag `contextTag`.
// Failed for another kind.
Status EncodeValue(Bytes& out, const Value& value, int contextTag = kApplicationTag);
void EncodeOpeningTag(Bytes& out, int tag);
void EncodeClosingTag(Bytes& out, int tag);
// Opening tag, the value with its application tag, closing tag.
Status EncodeEnclosedValue(Bytes& out, const Value& value, int tag);

// ---- measuring (the reader is a copy; nothing is consumed) ----

// The whole length of the element at the reader: tag header, length field and content, and for
// an opening tag everything up to and including its closing tag. Nothing when it runs past the
// bytes there, for a closing tag on its own, an opening tag without the context bit, a length
// byte below 5, a mismatched closing tag or nesting deeper than kMaxNesting.
std::optional<std::size_t> ElementLength(nx::bytes::ByteReader at);
// The tag byte and its length field: 1, 2, 4 or 6 bytes; nothing for an opening or closing tag.
std::optional<std::size_t> TagHeaderLength(nx::bytes::ByteReader at);

// The tag byte at the reader, not consumed.
std::optional<std::uint8_t> PeekTag(nx::bytes::ByteReader at);
inline int TagNumber(std::uint8_t tag) { return tag >> 4; }
inline bool IsContextTag(std::uint8_t tag) { return (tag & 0x08) != 0; }
inline bool IsOpeningTag(std::uint8_t tag) { return (tag & 0x0F) == 0x0E; }
inline bool IsClosingTag(std::uint8_t tag) { return (tag & 0x0F) == 0x0F; }
inline std::uint8_t OpeningTag(int tag) { return static_cast<std::uint8_t>((tag << 4) | 0x0E); }
inline std::uint8_t ClosingTag(int tag) { return static_cast<std::uint8_t>((tag << 4) | 0x0F); }

// ---- reading (the cursor stands after the element on success) ----

// One primitive of `kind`, application-tagged or with context tag `contextTag`; `out` is
// cleared to that kind first, so a failure never leaves a stale value.
Status DecodeValue(nx::bytes::ByteReader& in, Kind kind, int contextTag, Value& out);
// One primitive of whatever application tag comes; a context-tagged primitive becomes an
// OctetString of its raw content.
Status DecodeAnyValue(nx::bytes::ByteReader& in, Value& out);
// The content of a construct (between its opening and closing tag) read generically: its one
// element, else a List of the elements (as many as were read when one fails).
Status DecodeValueSequence(nx::bytes::ByteReader content, Value& out);
Status ExpectOpeningTag(nx::bytes::ByteReader& in, int tag);
Status ExpectClosingTag(nx::bytes::ByteReader& in, int tag);

// A value of `kind` in its cleared state.
Value Cleared(Kind kind);

}  // namespace nx::bacnet
