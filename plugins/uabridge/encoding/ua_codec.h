// Read and Write for every built-in type, enumeration, array and structure, so that a
// structure is encoded and decoded field by field from the list of its fields alone
// (`UA_FIELDS`), in the order UA Binary gives them. Enumerations travel as Int32; an array
// of structures is bounded like every array (ua_binary.h).
#pragma once

#include <tuple>
#include <type_traits>
#include <vector>

#include "plugins/uabridge/encoding/ua_binary.h"

// Declares the fields of a structure, in their order on the wire.
#define UA_FIELDS(...)                         \
  auto Tie() { return std::tie(__VA_ARGS__); } \
  auto Tie() const { return std::tie(__VA_ARGS__); }

namespace nx::ua {

// Satisfied by a type with a callable Tie(), which UA_FIELDS supplies. This is what sends a type
// to the field-by-field overloads below.
template <typename T>
concept Structure = requires(T& t) {
  t.Tie();
};

// The field's type selects the wire format. These overloads take non-const references, so a field
// of another arithmetic type isn't silently converted to a listed one.
inline bool Read(Decoder& d, bool& v) { return d.Boolean(v); }
inline bool Read(Decoder& d, std::int8_t& v) { return d.SByte(v); }
inline bool Read(Decoder& d, std::uint8_t& v) { return d.Byte(v); }
inline bool Read(Decoder& d, std::int16_t& v) { return d.Int16(v); }
inline bool Read(Decoder& d, std::uint16_t& v) { return d.UInt16(v); }
inline bool Read(Decoder& d, std::int32_t& v) { return d.Int32(v); }
inline bool Read(Decoder& d, std::uint32_t& v) { return d.UInt32(v); }
inline bool Read(Decoder& d, std::int64_t& v) { return d.Int64(v); }
inline bool Read(Decoder& d, std::uint64_t& v) { return d.UInt64(v); }
inline bool Read(Decoder& d, float& v) { return d.Float(v); }
inline bool Read(Decoder& d, double& v) { return d.Double(v); }
inline bool Read(Decoder& d, UaString& v) { return d.String(v); }
inline bool Read(Decoder& d, UaByteString& v) { return d.ByteString(v); }
inline bool Read(Decoder& d, Guid& v) { return d.GuidValue(v); }
inline bool Read(Decoder& d, NodeId& v) { return d.NodeIdValue(v); }
inline bool Read(Decoder& d, ExpandedNodeId& v) { return d.ExpandedNodeIdValue(v); }
inline bool Read(Decoder& d, QualifiedName& v) { return d.QualifiedNameValue(v); }
inline bool Read(Decoder& d, LocalizedText& v) { return d.LocalizedTextValue(v); }
inline bool Read(Decoder& d, ExtensionObject& v) { return d.ExtensionObjectValue(v); }
inline bool Read(Decoder& d, Variant& v) { return d.VariantValue(v); }
inline bool Read(Decoder& d, DataValue& v) { return d.DataValueValue(v); }
inline bool Read(Decoder& d, DiagnosticInfo& v) { return d.DiagnosticInfoValue(v); }

// The number isn't compared with the enumerators, so a caller that switches on the result must
// expect values it doesn't know.
template <typename T>
requires std::is_enum_v<T>
bool Read(Decoder& d, T& v) {
  std::int32_t raw = 0;
  if (!d.Int32(raw)) return false;
  v = static_cast<T>(raw);
  return true;
}

// Structures and arrays call each other: a field may be a vector whose elements are structures
// with vectors of their own.
template <Structure T>
bool Read(Decoder& d, T& v);

// The fewest bytes one element of an array of T takes on the wire.
template <typename T>
constexpr std::size_t kMinWireBytes = std::is_arithmetic_v<T> || std::is_enum_v<T>                     ? sizeof(T)
                                      : std::is_same_v<T, UaString> || std::is_same_v<T, UaByteString> ? 4
                                                                                                       : 1;

// The minimum size bounds the count before the vector grows: with 40 bytes left, an array of
// UInt32 may have 10 elements, and a length of 11 fails. If an element fails, the vector keeps its
// full length with the rest unread, so it must be discarded.
template <typename T>
bool Read(Decoder& d, std::vector<T>& v) {
  return d.Array(
      v, [](Decoder& inner, T& element) { return Read(inner, element); }, kMinWireBytes<T>);
}

template <Structure T>
bool Read(Decoder& d, T& v) {
  // Tie() yields references, so the fields are filled in place. The && fold runs left to right and
  // stops at the first failure, leaving later fields untouched; a structure with no fields reads
  // nothing and succeeds.
  return std::apply([&d](auto&... field) { return (Read(d, field) && ...); }, v.Tie());
}

// The Write overloads mirror Read type for type; a type added to one set needs its counterpart in
// the other, with the same layout.
inline void Write(Encoder& e, bool v) { e.Boolean(v); }
inline void Write(Encoder& e, std::int8_t v) { e.SByte(v); }
inline void Write(Encoder& e, std::uint8_t v) { e.Byte(v); }
inline void Write(Encoder& e, std::int16_t v) { e.Int16(v); }
inline void Write(Encoder& e, std::uint16_t v) { e.UInt16(v); }
inline void Write(Encoder& e, std::int32_t v) { e.Int32(v); }
inline void Write(Encoder& e, std::uint32_t v) { e.UInt32(v); }
inline void Write(Encoder& e, std::int64_t v) { e.Int64(v); }
inline void Write(Encoder& e, std::uint64_t v) { e.UInt64(v); }
inline void Write(Encoder& e, float v) { e.Float(v); }
inline void Write(Encoder& e, double v) { e.Double(v); }
inline void Write(Encoder& e, const UaString& v) { e.String(v); }
inline void Write(Encoder& e, const UaByteString& v) { e.ByteString(v); }
inline void Write(Encoder& e, const Guid& v) { e.GuidValue(v); }
inline void Write(Encoder& e, const NodeId& v) { e.NodeIdValue(v); }
inline void Write(Encoder& e, const ExpandedNodeId& v) { e.ExpandedNodeIdValue(v); }
inline void Write(Encoder& e, const QualifiedName& v) { e.QualifiedNameValue(v); }
inline void Write(Encoder& e, const LocalizedText& v) { e.LocalizedTextValue(v); }
inline void Write(Encoder& e, const ExtensionObject& v) { e.ExtensionObjectValue(v); }
inline void Write(Encoder& e, const Variant& v) { e.VariantValue(v); }
inline void Write(Encoder& e, const DataValue& v) { e.DataValueValue(v); }
inline void Write(Encoder& e, const DiagnosticInfo& v) { e.DiagnosticInfoValue(v); }

// The cast to Int32 makes the wire size four bytes whatever the underlying type, as the matching
// Read expects.
template <typename T>
requires std::is_enum_v<T>
void Write(Encoder& e, T v) { e.Int32(static_cast<std::int32_t>(v)); }

template <Structure T>
void Write(Encoder& e, const T& v);

// An empty vector is written as length 0, not as the null length -1.
template <typename T>
void Write(Encoder& e, const std::vector<T>& v) {
  e.Array(v, [](Encoder& inner, const T& element) { Write(inner, element); });
}

template <Structure T>
void Write(Encoder& e, const T& v) {
  // The comma fold also runs left to right, so the order inside UA_FIELDS is the wire format:
  // moving a field there changes both directions at once.
  std::apply([&e](const auto&... field) { (Write(e, field), ...); }, v.Tie());
}

// A structure wrapped in an ExtensionObject with its binary encoding's NodeId.
template <Structure T>
ExtensionObject Wrap(std::uint32_t encodingId, const T& value) {
  // The type id is numeric in namespace 0, and the bytes start empty.
  ExtensionObject object{NodeId::Numeric(0, encodingId), ExtensionObject::Body::Binary, {}};
  // The encoder keeps a reference to the object's own buffer, so Write fills the body directly.
  // ByteString later supplies the length prefix, when the object itself is encoded.
  Encoder e(object.bytes);
  Write(e, value);
  return object;
}

}  // namespace nx::ua
