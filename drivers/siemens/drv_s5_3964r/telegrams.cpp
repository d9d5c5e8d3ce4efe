/*
 * Turns scan tag records into 3964R request payloads and replies back into tag values.
 * PrepareRequest builds the header and, for a write, the data; CompleteRequest later takes the
 * same record and request with the reply and stores the data, finishes the write or reports the
 * failure. Read numbers stay in the tag's buffer as the controller sent them until DecodeTagValue
 * converts them, and bit and byte writes build on those bytes. The settings decide the byte order
 * and the optional header parts.
 */
#include "drivers/siemens/drv_s5_3964r/telegrams.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "common/contract/device.h"
#include "common/contract/tag.h"
#include "drivers/kit/values/number_value.h"
#include "drivers/protocols/s5/request_header.h"
#include "drivers/protocols/s5/write_data.h"
#include "drivers/siemens/drv_s5_3964r/strings.h"
#include "drivers/siemens/drv_s5_3964r/tag_fields.h"
#include "drivers/siemens/s5_common/array_values.h"
#include "drivers/siemens/s5_common/read_values.h"
#include "drivers/siemens/s5_common/request_geometry.h"
#include "drivers/vallib_3/scan/scan_tag.h"
#include "drivers/vallib_3/services.h"
#include "platform/text/ansi.h"

namespace nx::s5_3964r {
namespace {

namespace proto = protocols::s5;
using s5::S5Address;
using s5::S5Area;
using s5::S5Format;

constexpr int kArrayOffset = 20;

// Such values travel as one 16-bit word although the tag holds 32 bits, which matters for writing
// and for lengths.
bool TimerWords(const S5Address& a) { return a.area == S5Area::Timers || a.format == S5Format::KT; }

proto::RequestHeader HeaderOf(const S5Address& a, const S5DeviceSettings& s, bool ownNumber) {
  proto::RequestHeader h;
  h.areaLetter = static_cast<std::uint8_t>(s5::AreaLetter(a.area));
  // Outside the data blocks the number has no meaning and is sent as 0.
  h.dataBlock = a.area == S5Area::DataBlocks || a.area == S5Area::ExtendedDataBlocks ? a.dataBlock : 0;
  h.start = s5::RequestStart(a, ownNumber);
  // The flag and the CPU number enter the header only if their boxes are set; the settings may
  // hold numbers for cleared boxes as well.
  if (s.handshakeGiven != 0) h.handshake = proto::Handshake{.flagByte = s.handshakeByte, .flagBit = s.handshakeBit};
  if (s.cpuNumberGiven != 0) h.cpu = s.cpuNumber;
  return h;
}

std::span<const std::uint8_t> TagData(CScanTag& record, std::size_t bytes) {
  // The span points into the tag's own buffer and is no copy; it is empty when the tag has no
  // buffer. The caller answers for the size.
  const auto* data = static_cast<const std::uint8_t*>(FwGetTagData(&record));
  if (data == nullptr) return {};
  return {data, bytes};
}

// The word a bit or byte goes into, in host order: the tag's data as last read.
std::uint16_t HeldWord(CScanTag& record, proto::ByteOrder order) {
  const auto data = TagData(record, 2);
  return data.empty() ? 0 : proto::ReadWord(data, order);
}

template <class T>
std::span<const T> Elements(CScanTag& record) {
  // The count is a whole division, so a partial element at the end is left out.
  auto* data = static_cast<const T*>(record.writeValue.GetDataPtr());
  if (data == nullptr) return {};
  return {data, record.writeValue.GetDataSize() / sizeof(T)};
}

void AppendScalar(std::vector<std::uint8_t>& out, const S5Address& a, int type, std::int64_t v, double x,
                  proto::ByteOrder order) {
  // The value comes as integer and as floating point; the float case alone uses the latter. A type
  // without a case appends nothing, which PrepareRequest takes as nothing to send.
  switch (type) {
    case DATATYPE_SHORT:
    case DATATYPE_WORD:
      // The cast keeps the low 16 bits: -1 goes out as 0xFFFF.
      proto::AppendWord(out, a.format == S5Format::KC ? proto::KcWriteWord(v) : static_cast<std::uint16_t>(v), order);
      return;
    case DATATYPE_LONG:
    case DATATYPE_DWORD:
      // Must be tested before the plain double word, or a timer would take two words and shift the
      // elements after it.
      if (TimerWords(a)) {
        proto::AppendWord(out, proto::KtWriteWord(v), order);
      } else {
        proto::AppendDword(out, static_cast<std::uint32_t>(v), order);
      }
      return;
    case DATATYPE_FLOAT:
      proto::AppendDword(out, proto::KgWriteDword(static_cast<float>(x)), order);
      return;
    case DATATYPE_BCD:
      proto::AppendWord(out, proto::BcdWriteWord(v), order);
      return;
    case DATATYPE_LBCD:
      proto::AppendDword(out, proto::BcdWriteDword(v), order);
      return;
    default:
      return;
  }
}

template <class T>
void AppendElements(std::vector<std::uint8_t>& out, CScanTag& record, const S5Address& a, int type,
                    proto::ByteOrder order) {
  for (const T element : Elements<T>(record)) {
    AppendScalar(out, a, type, static_cast<std::int64_t>(element), static_cast<double>(element), order);
  }
}

void AppendArray(std::vector<std::uint8_t>& out, CScanTag& record, const S5Address& a, proto::ByteOrder order) {
  // The record holds the array type; its scalar type selects the element size here and the
  // encoding in AppendScalar.
  const int type = ScalarType(static_cast<int>(record.dataType));
  switch (type) {
    case DATATYPE_SHORT:
      return AppendElements<std::int16_t>(out, record, a, type, order);
    case DATATYPE_WORD:
    case DATATYPE_BCD:
      return AppendElements<std::uint16_t>(out, record, a, type, order);
    case DATATYPE_LONG:
      return AppendElements<std::int32_t>(out, record, a, type, order);
    case DATATYPE_DWORD:
    case DATATYPE_LBCD:
      return AppendElements<std::uint32_t>(out, record, a, type, order);
    case DATATYPE_FLOAT:
      return AppendElements<float>(out, record, a, type, order);
    default:
      return;
  }
}

// The write data of the record's value; the word of a bit or byte write is remembered.
std::vector<std::uint8_t> WriteData(CScanTag& record, const S5Address& a, proto::ByteOrder order,
                                    std::optional<std::uint16_t>& written) {
  std::vector<std::uint8_t> out;
  const int type = record.dataType;
  if (a.array) {
    AppendArray(out, record, a, order);
    return out;
  }
  switch (type) {
    case DATATYPE_BOOLEAN:
    case DATATYPE_BYTE: {
      // Data is sent in whole words, so the other bits of the word are taken from the tag's last
      // read data and sent back with the new ones.
      const std::uint16_t held = HeldWord(record, order);
      const std::uint16_t word =
          type == DATATYPE_BOOLEAN
              ? proto::WordWithBit(held, a.mask, record.writeValue.GetBool())
              : proto::WordWithByte(held, a.mask, record.writeValue.GetByte(), a.format == S5Format::KR);
      proto::AppendWord(out, word, order);
      // Packs the two bytes in wire order, first byte low: 0x12 0x34 becomes 0x3412, and
      // CompleteWrite unpacks it to 0x12 0x34 whatever the byte order setting.
      written = static_cast<std::uint16_t>(out[0] | out[1] << 8);
      return out;
    }
    case DATATYPE_STRING: {
      // A missing text is written as an empty one. For strings a.bit holds the length in bytes,
      // not a bit number.
      const auto* text = static_cast<const WCHAR*>(record.writeValue.GetDataPtr());
      const std::string bytes = text::Utf16ToAnsi(text != nullptr ? std::u16string_view(text) : u"");
      return proto::StringWriteData(bytes, a.bit);
    }
    default: {
      // A double holds any 32-bit integer exactly, so one path serves the integer, BCD and float
      // types.
      const double x = record.writeValue.GetDouble();
      AppendScalar(out, a, type, kit::TruncatedToInt64(x), x, order);
      return out;
    }
  }
}

void LogOnce(CScanTag* record, UINT id, int code, int length) {
  // Silent while the device is already in error, so a lasting fault does not fill the log on every
  // scan.
  if (FwGetDeviceErrorState(record->device)) return;
  CString device;
  record->GetDeviceName(device);
  const WCHAR* address = record->tag != nullptr ? record->tag->GetAddress() : u"";
  if (id == strings::kBadBlock) {
    FwLogMessage(id, address, length, static_cast<const WCHAR*>(device));
  } else {
    FwLogMessage(id, code, code, address, static_cast<const WCHAR*>(device));
  }
}

// A string's text: the address's length in bytes, ended at the first zero byte or, passed at
// full length, with zero bytes replaced.
std::string StringOf(std::span<const std::uint8_t> data, std::size_t length, const S5DeviceSettings& s) {
  // The smaller length counts, so a short reply gives a short string and no read past its end.
  std::string text(data.begin(), data.begin() + static_cast<std::ptrdiff_t>(std::min(length, data.size())));
  if (s.passFullLengthStrings != 0) {
    // For the bytes A, B, zero, C and a replacement of 0x20 this gives AB C; the branch below
    // gives AB.
    std::replace(text.begin(), text.end(), '\0', static_cast<char>(s.nullReplacement));
  } else {
    text.resize(std::strlen(text.c_str()));
  }
  return text;
}

void StoreRead(CScanTag* record, const S5Address& a, std::span<const std::uint8_t> data, const S5DeviceSettings& s) {
  if (record->dataType == DATATYPE_STRING) {
    // Strings are put into the value at once and need no later decoding.
    record->value.SetStringA(StringOf(data, a.bit, s).c_str());
    FwTagUpdate(record, true, nullptr, nullptr);
    return;
  }
  auto* target = static_cast<std::uint8_t*>(FwGetTagData(record));
  if (a.array) {
    // Arrays are converted to elements before they are stored, unlike single values, which are
    // copied as they came. The copy is bounded by the value's size.
    const std::vector<std::uint8_t> elements = s5::ArrayElements(a, record->dataType, data, s.Order());
    if (target != nullptr && !elements.empty()) {
      std::memcpy(target, elements.data(), std::min(elements.size(), record->value.GetDataSize()));
    }
  } else if (target != nullptr) {
    // A negative size is raised to 0 before the cast, which would otherwise turn it into a huge
    // length.
    std::memcpy(target, data.data(), std::min(data.size(), static_cast<std::size_t>(std::max(0, record->dataSize))));
  }
  FwReadSucceeded(record, true);
}

void CompleteWrite(CScanTag* record, const S5Request& request, bool good) {
  // After an accepted bit or byte write the buffer takes the word just sent, so that a further
  // write of this tag before the next read does not bring the old bit back.
  if (good && request.writtenWord && record->flags.active) {
    if (auto* target = static_cast<std::uint8_t*>(FwGetTagData(record))) {
      target[0] = static_cast<std::uint8_t>(*request.writtenWord & 0xFF);
      target[1] = static_cast<std::uint8_t>(*request.writtenWord >> 8);
    }
  }
  FwCompleteWrite(record, good, false, kOwnWriteHandles, true);
}

void CompleteFailedRead(CScanTag* record, const S5Address& a, const proto::ReplyTelegram& reply) {
  const bool string = record->dataType == DATATYPE_STRING;
  if (reply.IllegalAddress()) {
    // Timer arrays hold 4 bytes for each element but 2 on the wire: ten elements with a data size
    // of 40 are reported as 20.
    const auto size = static_cast<int>(a.array && TimerWords(a) ? record->dataSize / 2 : record->dataSize);
    LogOnce(record, strings::kBadBlock, reply.errorCode, size);
    // Asking again for an illegal address would not help, so it is not treated as a passing read
    // failure. Strings are finished through their own calls here and below.
    if (string) {
      FwDeactivateTag(record);
    } else {
      FwIllegalAddress(record);
    }
    return;
  }
  // Failures without an error code from the controller are not logged here.
  if (reply.kind == proto::ReplyTelegram::Kind::Error) LogOnce(record, strings::kReadError, reply.errorCode, 0);
  if (string) {
    FwTagInvalidate(record, nullptr, nullptr);
  } else {
    FwReadFailed(record, false, true);
  }
}

}  // namespace

// Gives nothing when the value has no write form or the read has no size; no request may then be
// sent for the record.
std::optional<S5Request> PrepareRequest(CScanTag& record, const S5DeviceSettings& s) {
  const S5Address a = AddressOf(record);
  const bool ownNumber = ReadAlone(record);
  proto::RequestHeader header = HeaderOf(a, s, ownNumber);
  S5Request request;
  std::vector<std::uint8_t> data;
  if (record.flags.writeRequest) {
    request.write = true;
    // Extended data blocks are written with a command of their own.
    header.command = a.area == S5Area::ExtendedDataBlocks ? proto::kSendExtendedCommand : proto::kSendCommand;
    data = WriteData(record, a, s.Order(), request.writtenWord);
    if (data.empty()) return std::nullopt;
    // The header counts words: a double word's 4 bytes give a length of 2.
    header.length = static_cast<std::uint16_t>(data.size() / 2);
  } else {
    const auto size = static_cast<std::uint32_t>(std::max(0, record.dataSize));
    if (size == 0) return std::nullopt;
    header.length = s5::RequestLength(a, size);
    // Kept with the request so the receiving side knows how many data bytes the reply should
    // carry.
    request.expectedData = s5::ReplyDataBytes(a, size);
  }
  const auto head = proto::EncodeRequestHeader(header);
  // The write data follows the header directly; for a read it is empty and the header is the whole
  // payload.
  request.payload.assign(head.begin(), head.end());
  request.payload.insert(request.payload.end(), data.begin(), data.end());
  return request;
}

// The request must be the one prepared for this record: its write flag picks the path, not the
// record's current flag, and its written word goes into the buffer.
void CompleteRequest(CScanTag* record, const S5Request& request, const proto::ReplyTelegram& reply,
                     const S5DeviceSettings& s) {
  const bool good = reply.kind == proto::ReplyTelegram::Kind::Good;
  if (request.write) {
    if (reply.kind == proto::ReplyTelegram::Kind::Error) LogRefusal(record, request, reply.errorCode);
    CompleteWrite(record, request, good);
    return;
  }
  const S5Address a = AddressOf(*record);
  if (good) {
    StoreRead(record, a, reply.data, s);
  } else {
    CompleteFailedRead(record, a, reply);
  }
}

void LogRefusal(CScanTag* record, const S5Request& request, std::uint8_t code) {
  LogOnce(record, request.write ? strings::kWriteError : strings::kReadError, code, 0);
}

bool DecodeTagValue(CScanTag& record, const S5DeviceSettings& s) {
  const auto data = TagData(record, static_cast<std::size_t>(std::max(0, record.dataSize)));
  // Empty when the tag has no buffer or no size; the value then stays as it was.
  if (data.empty()) return false;
  const auto value = s5::DecodeS5Value(AddressOf(record), record.dataType, data, s.Order());
  // Also false when the bytes do not decode for this address and type.
  return value && kit::SetNumberValue(record.dataType, *value, record.value);
}

}  // namespace nx::s5_3964r
