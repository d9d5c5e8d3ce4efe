// UA Binary encoding of the built-in types. The decoder reads untrusted bytes: every read
// checks the bytes that remain first; an array or string length from the wire is checked
// against the bytes remaining and against the configured limits before anything is
// allocated; nesting (Variants in Variants, DiagnosticInfos, DataValues) is capped; and the
// memory that one message may make the decoder allocate is a budget (MaxAlloc). The first
// failure sticks: every read after it returns false and `Status()` tells why
// (Bad_DecodingError for malformed or short input, Bad_EncodingLimitsExceeded for a limit).
#pragma once

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <span>
#include <type_traits>
#include <vector>

#include "plugins/uabridge/encoding/ua_types.h"

namespace nx::ua {

// The "OPC UA" limits that bound decoding; a zero means no limit of its own (the bytes
// remaining still bound every length).
struct DecodeLimits {
  std::uint32_t maxAlloc = 0xFFFF0;
  std::uint32_t maxStringLength = 65535;
  std::uint32_t maxByteStringLength = 1048560;
  std::uint32_t maxArrayLength = 65535;
  std::uint32_t maxDepth = 32;
};

// The budget each operation of a service call may take for its texts: a smaller budget than
// the default takes (and the server announces) fewer operations per call.
inline constexpr std::uint32_t kBudgetPerOperation = 100;

// The most operations of a call with that bound under that budget (MaxAlloc; 0: none).
constexpr std::uint32_t OperationLimit(std::uint32_t bound, std::uint32_t maxAlloc) {
  return maxAlloc == 0 ? bound : std::max<std::uint32_t>(1, std::min(bound, maxAlloc / kBudgetPerOperation));
}

class Decoder {
 public:
  Decoder(std::span<const std::uint8_t> bytes, const DecodeLimits& limits)
      : m_pos(bytes.data()), m_end(bytes.data() + bytes.size()), m_limits(limits) {}

  UaStatus Status() const { return m_status; }
  bool Ok() const { return m_status == status::kGood; }
  std::size_t Remaining() const { return static_cast<std::size_t>(m_end - m_pos); }
  // Fails with `code` (the first failure is kept) and returns false.
  bool Fail(UaStatus code);

  bool Boolean(bool& v);
  bool SByte(std::int8_t& v) { return Fixed(v); }
  bool Byte(std::uint8_t& v) { return Fixed(v); }
  bool Int16(std::int16_t& v) { return Fixed(v); }
  bool UInt16(std::uint16_t& v) { return Fixed(v); }
  bool Int32(std::int32_t& v) { return Fixed(v); }
  bool UInt32(std::uint32_t& v) { return Fixed(v); }
  bool Int64(std::int64_t& v) { return Fixed(v); }
  bool UInt64(std::uint64_t& v) { return Fixed(v); }
  bool Float(float& v) { return Fixed(v); }
  bool Double(double& v) { return Fixed(v); }
  bool String(UaString& v) { return Text(v, m_limits.maxStringLength); }
  bool XmlElement(UaString& v) { return Text(v, m_limits.maxStringLength); }
  bool ByteString(UaByteString& v);
  bool DateTimeValue(DateTime& v) { return Fixed(v); }
  bool GuidValue(Guid& v);
  bool NodeIdValue(NodeId& v);
  bool ExpandedNodeIdValue(ExpandedNodeId& v);
  bool StatusCode(UaStatus& v) { return Fixed(v); }
  bool QualifiedNameValue(QualifiedName& v);
  bool LocalizedTextValue(LocalizedText& v);
  bool ExtensionObjectValue(ExtensionObject& v);
  bool VariantValue(Variant& v);
  bool DataValueValue(DataValue& v);
  bool DiagnosticInfoValue(DiagnosticInfo& v);

  // An array: its Int32 length (-1 for null, read as empty), checked against MaxArrayLength,
  // the bytes remaining (each element takes at least `minBytes`) and the allocation budget
  // before the vector grows; then `each(decoder, element)` for every element.
  template <typename T, typename Each>
  bool Array(std::vector<T>& out, Each each, std::size_t minBytes = 1) {
    std::int32_t length = 0;
    return ArrayLength(length, minBytes, sizeof(T)) && Elements(out, length, each);
  }

  // An operation array of a service request: as Array, but its length is checked against
  // OperationLimit(bound, MaxAlloc) (beyond it: Bad_TooManyOperations) instead of charging the
  // elements' storage to the budget.
  template <typename T, typename Each>
  bool OperationArray(std::vector<T>& out, Each each, std::size_t minBytes, std::uint32_t bound) {
    std::int32_t length = 0;
    return OperationCount(length, minBytes, bound) && Elements(out, length, each);
  }

  // Reads an array length as above, for callers that place the elements themselves.
  bool ArrayLength(std::int32_t& length, std::size_t minBytes, std::size_t elementSize);
  bool OperationCount(std::int32_t& length, std::size_t minBytes, std::uint32_t bound);

 private:
  template <typename T, typename Each>
  bool Elements(std::vector<T>& out, std::int32_t length, Each each) {
    out.clear();
    out.resize(static_cast<std::size_t>(length));
    for (T& element : out) {
      if (!each(*this, element)) return false;
    }
    return true;
  }

  template <typename T>
  bool Fixed(T& value) {
    if (!Ok()) return false;
    if (Remaining() < sizeof(T)) return Fail(status::kBadDecodingError);
    std::uint64_t raw = 0;
    for (std::size_t i = 0; i < sizeof(T); ++i) raw |= static_cast<std::uint64_t>(m_pos[i]) << (8 * i);
    m_pos += sizeof(T);
    if constexpr (sizeof(T) == 1) {
      value = static_cast<T>(raw);
    } else if constexpr (std::is_floating_point_v<T>) {
      using Bits = std::conditional_t<sizeof(T) == 4, std::uint32_t, std::uint64_t>;
      value = std::bit_cast<T>(static_cast<Bits>(raw));
    } else {
      value = static_cast<T>(raw);
    }
    return true;
  }
  bool Text(UaString& v, std::uint32_t limit);
  // Reserves `bytes` of the MaxAlloc budget.
  bool Charge(std::size_t bytes);
  bool Scalar(BuiltIn type, nx::ua::Scalar& value);
  bool Enter();
  void Leave() { --m_depth; }

  const std::uint8_t* m_pos;
  const std::uint8_t* m_end;
  DecodeLimits m_limits;
  UaStatus m_status = status::kGood;
  std::size_t m_allocated = 0;
  std::uint32_t m_depth = 0;
};

class Encoder {
 public:
  explicit Encoder(std::vector<std::uint8_t>& out) : m_out(out) {}

  std::vector<std::uint8_t>& Bytes() { return m_out; }
  void Boolean(bool v) { Byte(v ? 1 : 0); }
  void SByte(std::int8_t v) { Fixed(v); }
  void Byte(std::uint8_t v) { Fixed(v); }
  void Int16(std::int16_t v) { Fixed(v); }
  void UInt16(std::uint16_t v) { Fixed(v); }
  void Int32(std::int32_t v) { Fixed(v); }
  void UInt32(std::uint32_t v) { Fixed(v); }
  void Int64(std::int64_t v) { Fixed(v); }
  void UInt64(std::uint64_t v) { Fixed(v); }
  void Float(float v) { Fixed(std::bit_cast<std::uint32_t>(v)); }
  void Double(double v) { Fixed(std::bit_cast<std::uint64_t>(v)); }
  void String(const UaString& v);
  void XmlElement(const UaString& v) { String(v); }
  void ByteString(const UaByteString& v);
  void DateTimeValue(DateTime v) { Fixed(v); }
  void GuidValue(const Guid& v);
  void NodeIdValue(const NodeId& v) { NodeIdWithFlags(v, 0); }
  void ExpandedNodeIdValue(const ExpandedNodeId& v);
  void StatusCode(UaStatus v) { Fixed(v); }
  void QualifiedNameValue(const QualifiedName& v);
  void LocalizedTextValue(const LocalizedText& v);
  void ExtensionObjectValue(const ExtensionObject& v);
  void VariantValue(const Variant& v);
  void DataValueValue(const DataValue& v);
  void DiagnosticInfoValue(const DiagnosticInfo& v);

  template <typename T, typename Each>
  void Array(const std::vector<T>& values, Each each) {
    Int32(static_cast<std::int32_t>(values.size()));
    for (const T& value : values) each(*this, value);
  }

 private:
  template <typename T>
  void Fixed(T value) {
    auto raw = static_cast<std::uint64_t>(value);
    for (std::size_t i = 0; i < sizeof(T); ++i) m_out.push_back(static_cast<std::uint8_t>(raw >> (8 * i)));
  }
  void NodeIdWithFlags(const NodeId& v, std::uint8_t flags);
  void Scalar(BuiltIn type, const nx::ua::Scalar& value);

  std::vector<std::uint8_t>& m_out;
};

// A String from UTF-8 text.
inline UaString Str(const char* text) { return std::string(text); }

}  // namespace nx::ua
