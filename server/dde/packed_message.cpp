#include "server/dde/packed_message.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <string_view>

#include "common/values/array_descriptor.h"
#include "common/values/datatype.h"
#include "platform/bytes/byte_reader.h"
#include "platform/bytes/byte_writer.h"
#include "server/dde/value_text.h"

namespace nx::dde {
namespace {

// Value type codes of value and write records.
enum ValueCode : std::uint16_t {
  kCodeRaw = 0,
  kCodeUnsigned8 = 1,
  kCodeSigned8 = 2,
  kCodeSigned16 = 3,
  kCodeUnsigned16 = 4,
  kCodeSigned32 = 5,
  kCodeUnsigned32 = 6,
  kCodeFloat = 7,
  kCodeDouble = 8,
  kCodeText = 9,
  kCodeTextWrite = 10,
  kCodeByteString = 11,
};

// The largest data of one value record: its size field (16-bit) counts the data and 6 bytes.
constexpr std::size_t kMaxValueData = 0xFFFF - 6;

ValueCode CodeOf(VARTYPE elementType) {
  switch (elementType) {
    case VT_UI1:
      return kCodeUnsigned8;
    case VT_I1:
      return kCodeSigned8;
    case VT_I2:
      return kCodeSigned16;
    case VT_UI2:
    case VT_BOOL:
      return kCodeUnsigned16;
    case VT_I4:
      return kCodeSigned32;
    case VT_UI4:
      return kCodeUnsigned32;
    case VT_R4:
      return kCodeFloat;
    case VT_R8:
      return kCodeDouble;
    case VT_BSTR:
      return kCodeText;
    default:
      return kCodeRaw;
  }
}

// The scalar type a write record's code stands for, and its element size; VT_EMPTY for codes
// that carry no fixed-size elements.
struct ElementType {
  VARTYPE vt;
  std::size_t size;
};
ElementType ElementTypeOf(std::uint16_t code) {
  switch (code) {
    case kCodeUnsigned8:
      return {VT_UI1, 1};
    case kCodeSigned8:
      return {VT_I1, 1};
    case kCodeSigned16:
      return {VT_I2, 2};
    case kCodeUnsigned16:
      return {VT_UI2, 2};
    case kCodeSigned32:
      return {VT_I4, 4};
    case kCodeUnsigned32:
      return {VT_UI4, 4};
    case kCodeFloat:
      return {VT_R4, 4};
    case kCodeDouble:
      return {VT_R8, 8};
    default:
      return {VT_EMPTY, 0};
  }
}

// A value of `vt` holding the first element of `data`, made an array of `count` when count
// is above 1.
void SetElements(CValue& value, VARTYPE vt, const std::uint8_t* data, std::size_t count) {
  value.Clear();
  value.vt = vt;
  std::memcpy(&value.llVal, data, GetVarTypeSize(vt));
  if (count > 1) value.CreateArray(static_cast<DWORD>(count), data);
}

// Decodes the value of a write record from its bytes after the handle and size fields.
bool DecodeWriteValue(bytes::ByteReader record, CValue& value) {
  std::uint16_t code = 0;
  std::uint16_t count = 0;
  std::uint16_t dataLength = 0;
  if (!record.u16le(code) || !record.u16le(count) || !record.u16le(dataLength)) return false;
  if (code == kCodeText || code == kCodeTextWrite || code == kCodeByteString) {
    std::uint16_t length = 0;
    if (!record.u16le(length)) return false;
    bytes::ByteReader bytes = record.take(length);
    if (!bytes) return false;
    std::vector<std::uint8_t> content(length);
    bytes.bytes(length, content.data());
    value.Clear();
    if (code == kCodeByteString) {
      if (length == 0) return false;
      SetElements(value, VT_UI1, content.data(), length);
      if (length == 1) value.CreateArray(1, content.data());
      return true;
    }
    const std::string text(reinterpret_cast<const char*>(content.data()),
                           std::find(content.begin(), content.end(), 0) - content.begin());
    value.SetStringA(text.c_str());
    return true;
  }
  const ElementType element = ElementTypeOf(code);
  if (element.vt == VT_EMPTY || count == 0 || record.remaining() < count * element.size) return false;
  std::vector<std::uint8_t> data(count * element.size);
  record.bytes(data.size(), data.data());
  SetElements(value, element.vt, data.data(), count);
  return true;
}

// The records of a message after its header, as many of `count` as `readOne` can read.
template <typename Record, typename ReadOne>
std::vector<Record> ReadRecords(std::span<const std::uint8_t> message, ReadOne readOne) {
  std::vector<Record> records;
  PackedHeader header;
  if (!ReadPackedHeader(message, header)) return records;
  bytes::ByteReader in(message.subspan(kPackedHeaderSize));
  for (std::uint16_t index = 0; index < header.recordCount; ++index) {
    Record record;
    if (!readOne(in, record)) break;
    records.push_back(std::move(record));
  }
  return records;
}

}  // namespace

bool ReadPackedHeader(std::span<const std::uint8_t> message, PackedHeader& header) {
  bytes::ByteReader in(message);
  std::uint16_t magic = 0;
  std::uint32_t length = 0;
  std::uint16_t type = 0;
  if (!in.u16le(magic) || magic != kPackedMagic || !in.u32le(length) || !in.u16le(type) ||
      !in.u16le(header.recordCount)) {
    return false;
  }
  header.type = static_cast<PackedType>(type);
  return true;
}

std::vector<PackedAddRecord> ReadAddRecords(std::span<const std::uint8_t> message) {
  return ReadRecords<PackedAddRecord>(message, [](bytes::ByteReader& in, PackedAddRecord& record) {
    std::uint16_t nameLength = 0;
    if (!in.u32le(record.clientHandle) || !in.u8(record.flags) || !in.skip(5) || !in.u16le(nameLength)) return false;
    bytes::ByteReader name = in.take(nameLength);
    if (!name) return false;
    record.name.resize(nameLength);
    name.bytes(nameLength, record.name.data());
    record.name.resize(std::min(record.name.find('\0'), record.name.size()));
    return true;
  });
}

std::vector<std::uint32_t> ReadHandleRecords(std::span<const std::uint8_t> message) {
  return ReadRecords<std::uint32_t>(message,
                                    [](bytes::ByteReader& in, std::uint32_t& handle) { return in.u32le(handle); });
}

std::vector<PackedWriteRecord> ReadWriteRecords(std::span<const std::uint8_t> message) {
  return ReadRecords<PackedWriteRecord>(message, [](bytes::ByteReader& in, PackedWriteRecord& record) {
    std::uint16_t size = 0;
    if (!in.u32le(record.serverHandle) || !in.u16le(size)) return false;
    // The size counts the record's bytes after the size field.
    bytes::ByteReader rest = in.take(size);
    if (!rest) return false;
    record.decoded = DecodeWriteValue(rest, record.value);
    return true;
  });
}

std::vector<PackedSetActiveRecord> ReadSetActiveRecords(std::span<const std::uint8_t> message) {
  return ReadRecords<PackedSetActiveRecord>(message, [](bytes::ByteReader& in, PackedSetActiveRecord& record) {
    return in.u32le(record.serverHandle) && in.u32le(record.flags);
  });
}

PackedMessageWriter::PackedMessageWriter(PackedType type) : m_type(type) { m_bytes.resize(kPackedHeaderSize); }

bool PackedMessageWriter::AddReply(std::uint32_t clientHandle, std::uint32_t serverHandle, std::uint16_t status) {
  if (m_recordCount == std::numeric_limits<std::uint16_t>::max()) return false;
  bytes::ByteWriter out(m_bytes);
  out.u32le(clientHandle);
  out.u32le(serverHandle);
  out.u16le(status);
  out.u16le(0);
  ++m_recordCount;
  return true;
}

bool PackedMessageWriter::Value(std::uint32_t clientHandle, const CValue& value) {
  if (m_recordCount == std::numeric_limits<std::uint16_t>::max()) return false;
  const bool isArray = (value.vt & VT_ARRAY) != 0;
  const VARTYPE elementType = static_cast<VARTYPE>(value.vt & ~VT_ARRAY);
  const ValueCode code = CodeOf(elementType);
  std::vector<std::uint8_t> data;
  bytes::ByteWriter dataOut(data);
  std::size_t count = 1;
  if (!isArray && code == kCodeText) {
    std::string text = ValueAsAnsiText(value);
    text.resize(std::min(text.size(), kMaxValueData - 3));
    dataOut.u16le(static_cast<std::uint16_t>(text.size() + 1));
    dataOut.bytes(text.c_str(), text.size() + 1);
  } else if (isArray) {
    const CArrayDescriptor* array = value.parray ? CArrayDescriptor::FromSafeArray(value.parray) : nullptr;
    count = 0;
    if (array != nullptr && array->pvData != nullptr && code != kCodeText && array->cbElements != 0) {
      count = std::min({array->GetElementCount(), std::size_t{0xFFFF}, kMaxValueData / array->cbElements});
      dataOut.bytes(array->pvData, count * array->cbElements);
    }
  } else {
    dataOut.bytes(&value.llVal, GetVarTypeSize(value.vt));
  }

  bytes::ByteWriter out(m_bytes);
  out.u32le(clientHandle);
  out.u16le(kPackedOk);
  out.u16le(static_cast<std::uint16_t>(data.size() + 6));
  out.u16le(code);
  out.u16le(static_cast<std::uint16_t>(count));
  out.u16le(static_cast<std::uint16_t>(data.size()));
  out.bytes(data.data(), data.size());
  ++m_recordCount;
  return true;
}

bool PackedMessageWriter::Status(std::uint32_t clientHandle, std::uint16_t status) {
  return HandleAndStatus(clientHandle, status);
}

bool PackedMessageWriter::WriteResult(std::uint32_t clientHandle, std::uint16_t status) {
  return HandleAndStatus(clientHandle, status);
}

bool PackedMessageWriter::HandleAndStatus(std::uint32_t clientHandle, std::uint16_t status) {
  if (m_recordCount == std::numeric_limits<std::uint16_t>::max()) return false;
  bytes::ByteWriter out(m_bytes);
  out.u32le(clientHandle);
  out.u16le(status);
  out.u16le(0);
  ++m_recordCount;
  return true;
}

bool PackedMessageWriter::StateReply(std::uint32_t clientHandle, std::uint32_t state) {
  if (m_recordCount == std::numeric_limits<std::uint16_t>::max()) return false;
  bytes::ByteWriter out(m_bytes);
  out.u32le(clientHandle);
  out.u32le(state);
  ++m_recordCount;
  return true;
}

bool PackedMessageWriter::RemoveReply(std::uint32_t clientHandle) {
  if (m_recordCount == std::numeric_limits<std::uint16_t>::max()) return false;
  bytes::ByteWriter out(m_bytes);
  out.u32le(clientHandle);
  ++m_recordCount;
  return true;
}

std::vector<std::uint8_t> PackedMessageWriter::Finish() {
  std::vector<std::uint8_t> header;
  bytes::ByteWriter out(header);
  out.u16le(kPackedMagic);
  out.u32le(static_cast<std::uint32_t>(m_bytes.size()));
  out.u16le(static_cast<std::uint16_t>(m_type));
  out.u16le(m_recordCount);
  std::copy(header.begin(), header.end(), m_bytes.begin());
  return m_bytes;
}

}  // namespace nx::dde
