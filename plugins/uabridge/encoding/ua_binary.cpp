/*
 * Converts UA built-in values to and from their binary wire form. Decoder advances through a byte
 * range, and its compound reads rest on the little-endian Fixed reads, which refuse to run once a
 * failure is recorded. Encoder appends to the caller's vector in the same field order, so a layout
 * change on one side needs its twin on the other. Variants, DataValues and DiagnosticInfos can
 * nest; while decoding they share one depth counter and one allocation budget. A decode that
 * returns false may leave its output partly filled, so the value counts only after true.
 */
#include "plugins/uabridge/encoding/ua_binary.h"

#include <cstring>

namespace nx::ua {
namespace {

// The low six bits of a NodeId's encoding byte pick one of these forms, which differ in how many
// bytes carry the namespace and in the kind of identifier.
constexpr std::uint8_t kNodeTwoByte = 0x00;
constexpr std::uint8_t kNodeFourByte = 0x01;
constexpr std::uint8_t kNodeNumeric = 0x02;
constexpr std::uint8_t kNodeString = 0x03;
constexpr std::uint8_t kNodeGuid = 0x04;
constexpr std::uint8_t kNodeOpaque = 0x05;
constexpr std::uint8_t kNodeFormMask = 0x3F;
// Flags above the form bits that announce optional fields after the node id of an ExpandedNodeId:
// 0x81 is the four-byte form followed by a namespace URI.
constexpr std::uint8_t kExpandedServerIndex = 0x40;
constexpr std::uint8_t kExpandedNamespaceUri = 0x80;

// A Variant's leading byte holds the built-in type in its low six bits and the shape in the top
// two: 0xC6 is type 6 as an array with dimensions.
constexpr std::uint8_t kVariantTypeMask = 0x3F;
constexpr std::uint8_t kVariantDimensions = 0x40;
constexpr std::uint8_t kVariantArray = 0x80;

// Presence bits of a DataValue's leading byte. Their numeric order is not the field order: on the
// wire the source picoseconds come before the server timestamp.
enum DataValueMask : std::uint8_t {
  kDvValue = 0x01,
  kDvStatus = 0x02,
  kDvSourceTime = 0x04,
  kDvServerTime = 0x08,
  kDvSourcePico = 0x10,
  kDvServerPico = 0x20,
};

// Presence bits of a DiagnosticInfo's leading byte. Here too the wire departs from the bit order,
// since the locale precedes the localized text.
enum DiagnosticMask : std::uint8_t {
  kDiSymbolicId = 0x01,
  kDiNamespace = 0x02,
  kDiLocalizedText = 0x04,
  kDiLocale = 0x08,
  kDiAdditionalInfo = 0x10,
  kDiInnerStatus = 0x20,
  kDiInner = 0x40,
};

// The fewest bytes one element of a Variant array of that type takes on the wire.
std::size_t MinBytes(BuiltIn type) {
  // These are lower bounds, not exact sizes. ArrayLength divides the remaining bytes by them, so
  // too large a figure would refuse valid arrays, while too small a one merely leaves a short
  // input to be caught by the element reads.
  switch (type) {
    case BuiltIn::Boolean:
    case BuiltIn::SByte:
    case BuiltIn::Byte:
    case BuiltIn::NodeId:
    case BuiltIn::ExpandedNodeId:
    case BuiltIn::LocalizedText:
    case BuiltIn::DataValue:
    case BuiltIn::Variant:
    case BuiltIn::DiagnosticInfo:
      return 1;
    case BuiltIn::Int16:
    case BuiltIn::UInt16:
      return 2;
    // Two bytes for the shortest NodeId and one for the body kind.
    case BuiltIn::ExtensionObject:
      return 3;
    case BuiltIn::Int64:
    case BuiltIn::UInt64:
    case BuiltIn::Double:
    case BuiltIn::DateTime:
      return 8;
    case BuiltIn::Guid:
      return 16;
    // A two-byte namespace index and the four-byte length of the name.
    case BuiltIn::QualifiedName:
      return 6;
    // Four bytes fit the 32-bit numbers and also the length prefix of strings and byte strings,
    // which is all that a null or empty one takes.
    default:
      return 4;
  }
}

}  // namespace

bool Decoder::Fail(UaStatus code) {
  if (m_status == status::kGood) m_status = code;
  return false;
}

bool Decoder::Charge(std::size_t bytes) {
  // Comparing with what is left of the budget avoids a sum that could wrap, and the min keeps the
  // subtraction from going below zero. With a budget of 1000 and 900 used, 100 more passes and 101
  // fails. Nothing is given back later: the total covers the Decoder's whole life.
  if (m_limits.maxAlloc != 0 && bytes > m_limits.maxAlloc - std::min<std::size_t>(m_allocated, m_limits.maxAlloc))
    return Fail(status::kBadEncodingLimitsExceeded);
  m_allocated += bytes;
  return true;
}

bool Decoder::Enter() {
  // A refused Enter leaves the depth unchanged, so a caller calls Leave only after Enter returned
  // true. With maxDepth 32, the 33rd level fails.
  if (m_depth >= m_limits.maxDepth) return Fail(status::kBadEncodingLimitsExceeded);
  ++m_depth;
  return true;
}

bool Decoder::Boolean(bool& v) {
  std::uint8_t raw = 0;
  if (!Byte(raw)) return false;
  // Any nonzero byte counts as true, so 2 is accepted here although Encoder writes 1.
  v = raw != 0;
  return true;
}

bool Decoder::Text(UaString& v, std::uint32_t limit) {
  std::int32_t length = 0;
  if (!Int32(length)) return false;
  // Any negative length means null, not just -1. A length of 0 goes on and yields an empty string
  // that is present.
  if (length < 0) {
    v.reset();
    return true;
  }
  const auto size = static_cast<std::size_t>(length);
  // The limit is tested before the bytes remaining, so a length that breaks both reports the
  // limit. The budget comes last, so a refused length charges nothing.
  if (limit != 0 && size > limit) return Fail(status::kBadEncodingLimitsExceeded);
  if (size > Remaining()) return Fail(status::kBadDecodingError);
  if (!Charge(size)) return false;
  v.emplace(reinterpret_cast<const char*>(m_pos), size);
  m_pos += size;
  return true;
}

bool Decoder::ByteString(UaByteString& v) {
  std::int32_t length = 0;
  if (!Int32(length)) return false;
  if (length < 0) {
    v.reset();
    return true;
  }
  const auto size = static_cast<std::size_t>(length);
  // Same order of checks as in Text, with the limit for byte strings.
  if (m_limits.maxByteStringLength != 0 && size > m_limits.maxByteStringLength)
    return Fail(status::kBadEncodingLimitsExceeded);
  if (size > Remaining()) return Fail(status::kBadDecodingError);
  if (!Charge(size)) return false;
  v.emplace(m_pos, m_pos + size);
  m_pos += size;
  return true;
}

// Leaves a usable element count in `length`, with null turned into 0, so callers can resize right
// after a true result. They can't tell a null array from an empty one.
bool Decoder::ArrayLength(std::int32_t& length, std::size_t minBytes, std::size_t elementSize) {
  if (!Int32(length)) return false;
  if (length < 0) {
    length = 0;
    return true;
  }
  const auto count = static_cast<std::size_t>(length);
  if (m_limits.maxArrayLength != 0 && count > m_limits.maxArrayLength) return Fail(status::kBadEncodingLimitsExceeded);
  // Dividing the remaining bytes avoids multiplying a wire value: with 40 bytes left and 8 per
  // element, 5 pass and 6 fail. The max guards against a division by zero.
  if (count > Remaining() / std::max<std::size_t>(minBytes, 1)) return Fail(status::kBadDecodingError);
  // The charge is for the elements' size in memory, which can far exceed their wire size; what
  // they allocate themselves is charged when they are read.
  return Charge(count * elementSize);
}

bool Decoder::OperationCount(std::int32_t& length, std::size_t minBytes, std::uint32_t bound) {
  if (!Int32(length)) return false;
  if (length < 0) {
    length = 0;
    return true;
  }
  // The limit shrinks with the budget: a bound of 1000 under a maxAlloc of 50000 gives 50000 / 100
  // = 500 operations, so 501 fails. The cast is sound because negative lengths have already
  // returned.
  if (static_cast<std::uint32_t>(length) > OperationLimit(bound, m_limits.maxAlloc))
    return Fail(status::kBadTooManyOperations);
  if (static_cast<std::size_t>(length) > Remaining() / std::max<std::size_t>(minBytes, 1))
    return Fail(status::kBadDecodingError);
  return true;
}

bool Decoder::GuidValue(Guid& v) {
  // The first three fields are little-endian integers, while the last eight bytes are taken in
  // wire order.
  if (!UInt32(v.data1) || !UInt16(v.data2) || !UInt16(v.data3)) return false;
  for (std::uint8_t& byte : v.data4) {
    if (!Byte(byte)) return false;
  }
  return true;
}

namespace {

// Reads a NodeId's body after its encoding byte; false (with the decoder failed) for an
// unknown form.
bool NodeIdBody(Decoder& d, std::uint8_t form, NodeId& v) {
  // Starting from a fresh NodeId clears what an earlier use left behind, and it supplies the kind
  // and namespace that the shorter forms don't set.
  v = NodeId{};
  switch (form) {
    case kNodeTwoByte: {
      std::uint8_t id = 0;
      if (!d.Byte(id)) return false;
      v.numeric = id;
      return true;
    }
    case kNodeFourByte: {
      std::uint8_t ns = 0;
      std::uint16_t id = 0;
      if (!d.Byte(ns) || !d.UInt16(id)) return false;
      v.ns = ns;
      v.numeric = id;
      return true;
    }
    case kNodeNumeric:
      return d.UInt16(v.ns) && d.UInt32(v.numeric);
    case kNodeString: {
      UaString text;
      if (!d.UInt16(v.ns) || !d.String(text)) return false;
      v.kind = NodeId::Kind::String;
      // `text` is a plain string, so the null state needs its own flag; without it a null
      // identifier would be written back as an empty one.
      v.textNull = !text.has_value();
      v.text = text.value_or(std::string());
      return true;
    }
    case kNodeGuid:
      v.kind = NodeId::Kind::Guid;
      return d.UInt16(v.ns) && d.GuidValue(v.guid);
    case kNodeOpaque: {
      UaByteString bytes;
      if (!d.UInt16(v.ns) || !d.ByteString(bytes)) return false;
      v.kind = NodeId::Kind::Opaque;
      v.textNull = !bytes.has_value();
      // Opaque identifiers share the `text` member with string ones, as raw bytes; `kind` tells
      // them apart.
      if (bytes) v.text.assign(bytes->begin(), bytes->end());
      return true;
    }
    default:
      return d.Fail(status::kBadDecodingError);
  }
}

}  // namespace

bool Decoder::NodeIdValue(NodeId& v) {
  std::uint8_t form = 0;
  if (!Byte(form)) return false;
  // A plain NodeId has no optional fields, so a flag such as 0x40 is malformed here rather than
  // ignored.
  if ((form & ~kNodeFormMask) != 0) return Fail(status::kBadDecodingError);
  return NodeIdBody(*this, form, v);
}

bool Decoder::ExpandedNodeIdValue(ExpandedNodeId& v) {
  std::uint8_t form = 0;
  if (!Byte(form)) return false;
  v = ExpandedNodeId{};
  // The flags are masked off for the body and then consulted for the trailing fields, URI first
  // and server index second.
  if (!NodeIdBody(*this, form & kNodeFormMask, v.nodeId)) return false;
  if ((form & kExpandedNamespaceUri) != 0 && !String(v.namespaceUri)) return false;
  if ((form & kExpandedServerIndex) != 0 && !UInt32(v.serverIndex)) return false;
  return true;
}

bool Decoder::QualifiedNameValue(QualifiedName& v) { return UInt16(v.ns) && String(v.name); }

bool Decoder::LocalizedTextValue(LocalizedText& v) {
  std::uint8_t mask = 0;
  if (!Byte(mask)) return false;
  // The reset makes a field whose bit is clear come out as the default. Mask bits other than these
  // two are ignored.
  v = LocalizedText{};
  if ((mask & 0x01) != 0 && !String(v.locale)) return false;
  if ((mask & 0x02) != 0 && !String(v.text)) return false;
  return true;
}

bool Decoder::ExtensionObjectValue(ExtensionObject& v) {
  std::uint8_t body = 0;
  if (!NodeIdValue(v.typeId) || !Byte(body)) return false;
  v.bytes.clear();
  // Checked before the cast, so that `v.body` can't take a number outside 0 to 2.
  if (body > 2) return Fail(status::kBadDecodingError);
  v.body = static_cast<ExtensionObject::Body>(body);
  if (v.body == ExtensionObject::Body::None) return true;
  UaByteString bytes;
  if (!ByteString(bytes)) return false;
  // A null body becomes empty bytes; `v.bytes` was cleared above.
  if (bytes) v.bytes = std::move(*bytes);
  return true;
}

// Emplaces the alternative that belongs to the type and decodes straight into it. Some types share
// an alternative, such as UInt32 with StatusCode and Int64 with DateTime, so a Scalar can't be
// interpreted without the type kept beside it.
bool Decoder::Scalar(BuiltIn type, nx::ua::Scalar& value) {
  switch (type) {
    case BuiltIn::Boolean:
      return Boolean(value.emplace<bool>());
    case BuiltIn::SByte:
      return SByte(value.emplace<std::int8_t>());
    case BuiltIn::Byte:
      return Byte(value.emplace<std::uint8_t>());
    case BuiltIn::Int16:
      return Int16(value.emplace<std::int16_t>());
    case BuiltIn::UInt16:
      return UInt16(value.emplace<std::uint16_t>());
    case BuiltIn::Int32:
      return Int32(value.emplace<std::int32_t>());
    case BuiltIn::UInt32:
    case BuiltIn::StatusCode:
      return UInt32(value.emplace<std::uint32_t>());
    case BuiltIn::Int64:
    case BuiltIn::DateTime:
      return Int64(value.emplace<std::int64_t>());
    case BuiltIn::UInt64:
      return UInt64(value.emplace<std::uint64_t>());
    case BuiltIn::Float:
      return Float(value.emplace<float>());
    case BuiltIn::Double:
      return Double(value.emplace<double>());
    case BuiltIn::String:
    case BuiltIn::XmlElement:
      return String(value.emplace<UaString>());
    case BuiltIn::Guid:
      return GuidValue(value.emplace<Guid>());
    case BuiltIn::ByteString:
      return ByteString(value.emplace<UaByteString>());
    case BuiltIn::NodeId:
      return NodeIdValue(value.emplace<NodeId>());
    case BuiltIn::ExpandedNodeId:
      return ExpandedNodeIdValue(value.emplace<ExpandedNodeId>());
    case BuiltIn::QualifiedName:
      return QualifiedNameValue(value.emplace<QualifiedName>());
    case BuiltIn::LocalizedText:
      return LocalizedTextValue(value.emplace<LocalizedText>());
    case BuiltIn::ExtensionObject:
      return ExtensionObjectValue(value.emplace<ExtensionObject>());
    case BuiltIn::DataValue: {
      // Nested DataValues and Variants live on the heap behind a shared_ptr, outside the storage
      // charged for the Scalar, so their own size is charged before the allocation.
      if (!Charge(sizeof(DataValue))) return false;
      auto inner = std::make_shared<DataValue>();
      value = inner;
      return DataValueValue(*inner);
    }
    case BuiltIn::Variant: {
      if (!Charge(sizeof(Variant))) return false;
      auto inner = std::make_shared<Variant>();
      value = inner;
      return VariantValue(*inner);
    }
    case BuiltIn::DiagnosticInfo:
      return DiagnosticInfoValue(value.emplace<DiagnosticInfo>());
    // Null has no payload; the Scalar is left as it was and no byte is consumed.
    case BuiltIn::Null:
      return true;
  }
  return Fail(status::kBadDecodingError);
}

bool Decoder::VariantValue(Variant& v) {
  std::uint8_t mask = 0;
  if (!Byte(mask)) return false;
  v = Variant{};
  const std::uint8_t type = mask & kVariantTypeMask;
  // Six bits can hold numbers up to 63, so values past the last built-in type must be refused
  // before the cast to the enumeration.
  if (type > kLastBuiltIn) return Fail(status::kBadDecodingError);
  v.type = static_cast<BuiltIn>(type);
  v.isArray = (mask & kVariantArray) != 0;
  // From here to Leave the code records failure in `ok` instead of returning; an early return
  // would leave the depth one too high for the rest of the message.
  if (!Enter()) return false;
  bool ok = true;
  if (!v.isArray) {
    // A Variant holds a Variant only as an element of an array.
    if ((mask & kVariantDimensions) != 0 || v.type == BuiltIn::Variant) {
      ok = Fail(status::kBadDecodingError);
    } else if (v.type != BuiltIn::Null) {
      if (!Charge(sizeof(nx::ua::Scalar))) {
        ok = false;
      } else {
        v.values.resize(1);
        ok = Scalar(v.type, v.values[0]);
      }
    }
  } else {
    std::int32_t length = 0;
    // A Scalar is as large in memory as its largest alternative, so even an array of one-byte
    // Booleans is charged sizeof(Scalar) per element.
    ok = ArrayLength(length, MinBytes(v.type), sizeof(nx::ua::Scalar));
    if (ok) {
      v.values.resize(static_cast<std::size_t>(length));
      for (nx::ua::Scalar& element : v.values) {
        // The assignment inside the condition is intended: it keeps the result for the checks
        // after the loop.
        if (!(ok = Scalar(v.type, element))) break;
      }
    }
    if (ok && (mask & kVariantDimensions) != 0) {
      ok = Array(
          v.dimensions, [](Decoder& d, std::int32_t& n) { return d.Int32(n); }, 4);
      // The dimensions must multiply to the number of elements.
      std::uint64_t product = v.dimensions.empty() ? 0 : 1;
      for (std::int32_t n : v.dimensions) {
        if (!ok) break;
        if (n < 0) {
          ok = Fail(status::kBadDecodingError);
          break;
        }
        product *= static_cast<std::uint64_t>(n);
        // Dimensions [2, 3] give 1, 2, 6 and match six elements. Capping at one above the element
        // count keeps the product from overflowing 64 bits without hiding a mismatch, and a later
        // 0 still brings it to 0, as [7, 0] does for an empty array.
        if (product > v.values.size()) product = v.values.size() + 1;
      }
      if (ok && product != v.values.size()) ok = Fail(status::kBadDecodingError);
    }
  }
  Leave();
  return ok;
}

bool Decoder::DataValueValue(DataValue& v) {
  std::uint8_t mask = 0;
  if (!Byte(mask)) return false;
  v = DataValue{};
  // A DataValue and the Variant inside it take one depth level each, so a chain alternating
  // between them uses up the cap twice as fast.
  if (!Enter()) return false;
  bool ok = true;
  if ((mask & kDvValue) != 0) ok = VariantValue(v.value.emplace());
  if (ok && (mask & kDvStatus) != 0) ok = StatusCode(v.status.emplace());
  if (ok && (mask & kDvSourceTime) != 0) ok = DateTimeValue(v.sourceTimestamp.emplace());
  // The fields are read in wire order, not bit order. Picoseconds are accepted even when their
  // timestamp is absent.
  if (ok && (mask & kDvSourcePico) != 0) ok = UInt16(v.sourcePicoseconds.emplace());
  if (ok && (mask & kDvServerTime) != 0) ok = DateTimeValue(v.serverTimestamp.emplace());
  if (ok && (mask & kDvServerPico) != 0) ok = UInt16(v.serverPicoseconds.emplace());
  Leave();
  return ok;
}

bool Decoder::DiagnosticInfoValue(DiagnosticInfo& v) {
  std::uint8_t mask = 0;
  if (!Byte(mask)) return false;
  v = DiagnosticInfo{};
  if (!Enter()) return false;
  bool ok = true;
  if ((mask & kDiSymbolicId) != 0) ok = Int32(v.symbolicId.emplace());
  if (ok && (mask & kDiNamespace) != 0) ok = Int32(v.namespaceUri.emplace());
  if (ok && (mask & kDiLocale) != 0) ok = Int32(v.locale.emplace());
  if (ok && (mask & kDiLocalizedText) != 0) ok = Int32(v.localizedText.emplace());
  if (ok && (mask & kDiAdditionalInfo) != 0) {
    // The string itself may be null, so this flag records that the field was present.
    v.hasAdditionalInfo = true;
    ok = String(v.additionalInfo);
  }
  if (ok && (mask & kDiInnerStatus) != 0) ok = StatusCode(v.innerStatusCode.emplace());
  if (ok && (mask & kDiInner) != 0) {
    // Charged before the allocation; the recursive call then takes its own depth level, which
    // bounds a long chain of inner infos.
    ok = Charge(sizeof(DiagnosticInfo));
    if (ok) {
      v.inner = std::make_shared<DiagnosticInfo>();
      ok = DiagnosticInfoValue(*v.inner);
    }
  }
  Leave();
  return ok;
}

void Encoder::String(const UaString& v) {
  // Null is written as length -1 and an empty string as length 0, which keeps the two apart for
  // the decoder.
  if (!v) {
    Int32(-1);
    return;
  }
  Int32(static_cast<std::int32_t>(v->size()));
  m_out.insert(m_out.end(), v->begin(), v->end());
}

void Encoder::ByteString(const UaByteString& v) {
  if (!v) {
    Int32(-1);
    return;
  }
  Int32(static_cast<std::int32_t>(v->size()));
  m_out.insert(m_out.end(), v->begin(), v->end());
}

void Encoder::GuidValue(const Guid& v) {
  UInt32(v.data1);
  UInt16(v.data2);
  UInt16(v.data3);
  m_out.insert(m_out.end(), v.data4.begin(), v.data4.end());
}

// Writes numeric ids in the shortest form that holds them. Namespace 0 with id 85 takes two bytes,
// 00 55; namespace 2 with id 1000 takes four, 01 02 E8 03; namespace 300 needs the seven-byte
// form. The flags must stay within the top two bits, or they would alter the form.
void Encoder::NodeIdWithFlags(const NodeId& v, std::uint8_t flags) {
  switch (v.kind) {
    case NodeId::Kind::Numeric:
      if (v.ns == 0 && v.numeric <= 0xFF) {
        Byte(kNodeTwoByte | flags);
        Byte(static_cast<std::uint8_t>(v.numeric));
      } else if (v.ns <= 0xFF && v.numeric <= 0xFFFF) {
        Byte(kNodeFourByte | flags);
        Byte(static_cast<std::uint8_t>(v.ns));
        UInt16(static_cast<std::uint16_t>(v.numeric));
      } else {
        Byte(kNodeNumeric | flags);
        UInt16(v.ns);
        UInt32(v.numeric);
      }
      return;
    case NodeId::Kind::String:
      Byte(kNodeString | flags);
      UInt16(v.ns);
      String(v.textNull ? UaString() : UaString(v.text));
      return;
    case NodeId::Kind::Guid:
      Byte(kNodeGuid | flags);
      UInt16(v.ns);
      GuidValue(v.guid);
      return;
    case NodeId::Kind::Opaque:
      Byte(kNodeOpaque | flags);
      UInt16(v.ns);
      ByteString(v.textNull ? UaByteString() : UaByteString(std::vector<std::uint8_t>(v.text.begin(), v.text.end())));
      return;
  }
}

void Encoder::ExpandedNodeIdValue(const ExpandedNodeId& v) {
  // The flags must agree with the fields written below, because the decoder relies on them alone
  // to know what follows. A server index of 0 is left out.
  const auto flags = static_cast<std::uint8_t>((v.namespaceUri ? kExpandedNamespaceUri : 0) |
                                               (v.serverIndex != 0 ? kExpandedServerIndex : 0));
  NodeIdWithFlags(v.nodeId, flags);
  if (v.namespaceUri) String(v.namespaceUri);
  if (v.serverIndex != 0) UInt32(v.serverIndex);
}

void Encoder::QualifiedNameValue(const QualifiedName& v) {
  UInt16(v.ns);
  String(v.name);
}

void Encoder::LocalizedTextValue(const LocalizedText& v) {
  Byte(static_cast<std::uint8_t>((v.locale ? 0x01 : 0) | (v.text ? 0x02 : 0)));
  if (v.locale) String(v.locale);
  if (v.text) String(v.text);
}

void Encoder::ExtensionObjectValue(const ExtensionObject& v) {
  NodeIdValue(v.typeId);
  Byte(static_cast<std::uint8_t>(v.body));
  if (v.body != ExtensionObject::Body::None) ByteString(v.bytes);
}

void Encoder::Scalar(BuiltIn type, const nx::ua::Scalar& value) {
  // A value whose alternative does not match the type is written as that type's default, so
  // that the output stays decodable.
  auto get = [&value]<typename T>(T fallback) -> T {
    // Only an exact alternative matches, with no numeric conversion: a float held under type
    // Double is written as 0.0.
    const T* held = std::get_if<T>(&value);
    return held ? *held : fallback;
  };
  switch (type) {
    case BuiltIn::Boolean:
      Boolean(get(false));
      return;
    case BuiltIn::SByte:
      SByte(get(std::int8_t{}));
      return;
    case BuiltIn::Byte:
      Byte(get(std::uint8_t{}));
      return;
    case BuiltIn::Int16:
      Int16(get(std::int16_t{}));
      return;
    case BuiltIn::UInt16:
      UInt16(get(std::uint16_t{}));
      return;
    case BuiltIn::Int32:
      Int32(get(std::int32_t{}));
      return;
    case BuiltIn::UInt32:
    case BuiltIn::StatusCode:
      UInt32(get(std::uint32_t{}));
      return;
    case BuiltIn::Int64:
    case BuiltIn::DateTime:
      Int64(get(std::int64_t{}));
      return;
    case BuiltIn::UInt64:
      UInt64(get(std::uint64_t{}));
      return;
    case BuiltIn::Float:
      Float(get(0.0f));
      return;
    case BuiltIn::Double:
      Double(get(0.0));
      return;
    case BuiltIn::String:
    case BuiltIn::XmlElement:
      String(get(UaString()));
      return;
    case BuiltIn::Guid:
      GuidValue(get(Guid{}));
      return;
    case BuiltIn::ByteString:
      ByteString(get(UaByteString()));
      return;
    case BuiltIn::NodeId:
      NodeIdValue(get(NodeId{}));
      return;
    case BuiltIn::ExpandedNodeId:
      ExpandedNodeIdValue(get(ExpandedNodeId{}));
      return;
    case BuiltIn::QualifiedName:
      QualifiedNameValue(get(QualifiedName{}));
      return;
    case BuiltIn::LocalizedText:
      LocalizedTextValue(get(LocalizedText{}));
      return;
    case BuiltIn::ExtensionObject:
      ExtensionObjectValue(get(ExtensionObject{}));
      return;
    case BuiltIn::DataValue: {
      const auto inner = get(std::shared_ptr<DataValue>());
      // A null pointer is written as a default DataValue, since the decoder expects an element in
      // this place.
      DataValueValue(inner ? *inner : DataValue{});
      return;
    }
    case BuiltIn::Variant: {
      const auto inner = get(std::shared_ptr<Variant>());
      VariantValue(inner ? *inner : Variant{});
      return;
    }
    case BuiltIn::DiagnosticInfo:
      DiagnosticInfoValue(get(DiagnosticInfo{}));
      return;
    case BuiltIn::Null:
      return;
  }
}

void Encoder::VariantValue(const Variant& v) {
  // A scalar Variant without a value has nothing to put after its type byte, so it is written as a
  // Null Variant. An empty array keeps its type and goes on with length 0.
  if (v.type == BuiltIn::Null || (!v.isArray && v.values.empty())) {
    Byte(0);
    return;
  }
  auto mask = static_cast<std::uint8_t>(v.type);
  if (v.isArray) mask |= kVariantArray;
  // Dimensions on a non-array are dropped, because the decoder refuses that combination.
  if (v.isArray && !v.dimensions.empty()) mask |= kVariantDimensions;
  Byte(mask);
  if (!v.isArray) {
    Scalar(v.type, v.values.front());
    return;
  }
  Int32(static_cast<std::int32_t>(v.values.size()));
  for (const nx::ua::Scalar& element : v.values) Scalar(v.type, element);
  // Their product isn't checked here: the caller must keep it equal to the number of values, or
  // VariantValue in Decoder rejects the result.
  if (!v.dimensions.empty()) Array(v.dimensions, [](Encoder& e, std::int32_t n) { e.Int32(n); });
}

void Encoder::DataValueValue(const DataValue& v) {
  std::uint8_t mask = 0;
  if (v.value) mask |= kDvValue;
  if (v.status) mask |= kDvStatus;
  if (v.sourceTimestamp) mask |= kDvSourceTime;
  if (v.serverTimestamp) mask |= kDvServerTime;
  if (v.sourcePicoseconds) mask |= kDvSourcePico;
  if (v.serverPicoseconds) mask |= kDvServerPico;
  // The mask has to be complete before any field goes out, as bytes already appended aren't
  // revisited.
  Byte(mask);
  if (v.value) VariantValue(*v.value);
  if (v.status) StatusCode(*v.status);
  if (v.sourceTimestamp) DateTimeValue(*v.sourceTimestamp);
  if (v.sourcePicoseconds) UInt16(*v.sourcePicoseconds);
  if (v.serverTimestamp) DateTimeValue(*v.serverTimestamp);
  if (v.serverPicoseconds) UInt16(*v.serverPicoseconds);
}

void Encoder::DiagnosticInfoValue(const DiagnosticInfo& v) {
  std::uint8_t mask = 0;
  if (v.symbolicId) mask |= kDiSymbolicId;
  if (v.namespaceUri) mask |= kDiNamespace;
  if (v.localizedText) mask |= kDiLocalizedText;
  if (v.locale) mask |= kDiLocale;
  if (v.hasAdditionalInfo) mask |= kDiAdditionalInfo;
  if (v.innerStatusCode) mask |= kDiInnerStatus;
  if (v.inner) mask |= kDiInner;
  Byte(mask);
  if (v.symbolicId) Int32(*v.symbolicId);
  if (v.namespaceUri) Int32(*v.namespaceUri);
  if (v.locale) Int32(*v.locale);
  if (v.localizedText) Int32(*v.localizedText);
  // Tests the flag rather than the string, so a null string that was present is written again as
  // null.
  if (v.hasAdditionalInfo) String(v.additionalInfo);
  if (v.innerStatusCode) StatusCode(*v.innerStatusCode);
  // The recursion ends at a null `inner`, so the chain must not lead back to itself.
  if (v.inner) DiagnosticInfoValue(*v.inner);
}

}  // namespace nx::ua
