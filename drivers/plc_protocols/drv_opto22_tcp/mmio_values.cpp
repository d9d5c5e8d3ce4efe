#include "drivers/plc_protocols/drv_opto22_tcp/mmio_values.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <string>
#include <vector>

#include "common/values/datatype.h"
#include "drivers/kit/values/register_values.h"
#include "drivers/protocols/common/word_order.h"
#include "drivers/protocols/optommp/items.h"
#include "drivers/vallib_3/scan/scan_tag.h"
#include "drivers/vallib_3/variant_value.h"
#include "platform/bytes/byte_reader.h"
#include "platform/bytes/byte_writer.h"
#include "platform/mfc/cstring_view.h"
#include "platform/text/ansi.h"

namespace nx::opto22 {
namespace {

namespace mmp = protocols::optommp;
using mmp::Bytes;

constexpr std::uint32_t kMaskBytes = 8;
constexpr std::size_t kStringTextBytes = 128;
constexpr std::size_t kStringRecordBytes = 130;

std::uint32_t Word(std::span<const std::uint8_t> data, std::size_t at) {
  std::uint32_t value = 0;
  bytes::ByteReader reader(data.subspan(std::min(at, data.size())));
  reader.u32be(value);
  return value;
}

// The memory map's words: most significant byte first.
constexpr kit::WordOrder kWordOrder = protocols::WordOrderOf(true, false, false);

// A word's value: a Boolean is any bit set; a float with its exponent bits all ones or all zeros
// reads 0.
bool SetScalar(int dataType, std::span<const std::uint8_t> word, CVariantValue& value) {
  if (word.size() < 4) return false;
  const auto type = static_cast<DATATYPE>(ScalarType(dataType));
  if (type == DATATYPE_BOOLEAN) {
    value.SetBool(Word(word, 0) != 0);
    return true;
  }
  return kit::DecodeRegisterValue(type, word.first(4), kWordOrder, value);
}

bool MaskBit(std::span<const std::uint8_t> mask, std::uint32_t point) {
  const mmp::MaskBit at = mmp::MaskBitOf(point, kMaskBytes);
  return (mask[at.byte] >> at.bit & 1) != 0;
}

void SetMaskBit(std::span<std::uint8_t> mask, std::uint32_t point) {
  const mmp::MaskBit at = mmp::MaskBitOf(point, kMaskBytes);
  mask[at.byte] = static_cast<std::uint8_t>(mask[at.byte] | 1u << at.bit);
}

bool HasMask(const OptoAddress& address) { return address.place.valueBytes == kMaskBytes; }

void Put32(Bytes& out, std::uint32_t value) {
  bytes::ByteWriter writer(out);
  writer.u32be(value);
}

std::uint32_t WrittenWord(const CScanTag& record) {
  switch (ScalarType(record.dataType)) {
    case DATATYPE_FLOAT:
      return std::bit_cast<std::uint32_t>(record.writeValue.GetFloat());
    case DATATYPE_DWORD:
      return record.writeValue.GetDWord();
    default:
      return static_cast<std::uint32_t>(record.writeValue.GetLong());
  }
}

// A scratch-pad string record: its length, its text, zeros to 128 bytes.
Bytes StringRecord(const CScanTag& record) {
  CString text;
  CVariantValue::ValueToText(record.writeValue, text);
  std::string narrow = text::Utf16ToAnsi(ViewOf(text));
  if (narrow.size() > kStringTextBytes) narrow.resize(kStringTextBytes);
  Bytes out{0, static_cast<std::uint8_t>(narrow.size())};
  out.insert(out.end(), narrow.begin(), narrow.end());
  out.resize(kStringRecordBytes, 0);
  return out;
}

Bytes ArrayWrite(const CScanTag& record, const OptoAddress& address) {
  auto& value = const_cast<CVariantValue&>(record.writeValue);
  const auto* elements = static_cast<const std::uint8_t*>(value.GetDataPtr());
  Bytes out;
  if (elements == nullptr || value.GetDataSize() < address.dataSize) return out;
  if (ScalarType(record.dataType) == DATATYPE_BOOLEAN) {
    Bytes on(kMaskBytes, 0);
    Bytes off(kMaskBytes, 0);
    for (std::uint32_t i = 0; i < address.elements; ++i) {
      std::int16_t element = 0;
      std::memcpy(&element, elements + 2 * i, 2);
      SetMaskBit(element != 0 ? on : off, address.point + i);
    }
    out = on;
    out.insert(out.end(), off.begin(), off.end());
    return out;
  }
  for (std::uint32_t i = 0; i < address.elements; ++i) {
    std::uint32_t element = 0;
    std::memcpy(&element, elements + 4 * i, 4);
    Put32(out, element);
  }
  return out;
}

}  // namespace

mmp::Request ReadRequestOf(const CScanTag& record, const OptoAddress& address) {
  mmp::Request request{.kind = mmp::Transaction::ReadBlock, .data = {}};
  if (record.flags.blockRecord) {
    request.address = record.blockKey1 + static_cast<std::uint32_t>(record.offset);
    request.length = static_cast<std::uint16_t>(record.dataSize);
    return request;
  }
  const auto& block = address.place.block;
  request.address = block ? block->base + block->offset : address.place.readAddress;
  if (HasMask(address)) {
    request.length = kMaskBytes;
  } else if (address.array) {
    request.length = static_cast<std::uint16_t>(4 * address.elements);
  } else {
    request.length = static_cast<std::uint16_t>(address.place.valueBytes);
  }
  return request;
}

std::optional<mmp::Request> WriteRequestOf(const CScanTag& record, const OptoAddress& address) {
  const mmp::ItemPlace& place = address.place;
  mmp::Request request{.kind = mmp::Transaction::WriteBlock, .data = {}};
  const int type = ScalarType(record.dataType);
  if (address.array) {
    if (!place.writeAddress) return std::nullopt;
    request.address = *place.writeAddress;
    request.data = ArrayWrite(record, address);
    if (request.data.empty()) return std::nullopt;
    return request;
  }
  if (type == DATATYPE_STRING) {
    if (!place.writeAddress) return std::nullopt;
    request.address = *place.writeAddress;
    request.data = StringRecord(record);
    return request;
  }
  const bool on = type == DATATYPE_BOOLEAN && record.writeValue.GetBool();
  if (place.onAddress && place.offAddress && type == DATATYPE_BOOLEAN) {
    request.address = on ? *place.onAddress : *place.offAddress;
    request.data = {0, 0, 0, 1};
    return request;
  }
  if (!place.writeAddress) return std::nullopt;
  request.address = *place.writeAddress;
  if (type == DATATYPE_BOOLEAN && place.mask != mmp::MaskForm::None) {
    Bytes mask(kMaskBytes, 0);
    SetMaskBit(mask, address.point);
    request.data = place.mask == mmp::MaskForm::Clear || on ? mask : Bytes(kMaskBytes, 0);
    if (place.mask == mmp::MaskForm::OnOff) {
      const Bytes second = on ? Bytes(kMaskBytes, 0) : mask;
      request.data.insert(request.data.end(), second.begin(), second.end());
    }
    return request;
  }
  if (type == DATATYPE_BOOLEAN) {
    Put32(request.data, on ? 1 : 0);
    return request;
  }
  const std::uint32_t word = WrittenWord(record);
  if (place.mask == mmp::MaskForm::Clear) {
    Put32(request.data, 0);
    Put32(request.data, word);
  } else if (place.mask == mmp::MaskForm::OnOff) {
    Put32(request.data, 0);
    Put32(request.data, word);
    Put32(request.data, 0);
    Put32(request.data, ~word);
  } else {
    Put32(request.data, word);
  }
  return request;
}

bool DecodeOwnRead(const OptoAddress& address, int dataType, std::span<const std::uint8_t> data, CVariantValue& value) {
  if (!address.array) {
    if (data.size() < 4) return false;
    if (HasMask(address)) {
      value.SetBool(MaskBit(data, address.point));
      return true;
    }
    return SetScalar(dataType, data, value);
  }
  auto* elements = static_cast<std::uint8_t*>(value.GetDataPtr());
  if (elements == nullptr || value.GetDataSize() < address.dataSize) return false;
  const int type = ScalarType(dataType);
  if (type == DATATYPE_BOOLEAN) {
    if (data.size() < (HasMask(address) ? kMaskBytes : 4 * address.elements)) return false;
    for (std::uint32_t i = 0; i < address.elements; ++i) {
      const bool on = HasMask(address) ? MaskBit(data, address.point + i) : Word(data, 4 * i) != 0;
      const std::int16_t element = on ? -1 : 0;
      std::memcpy(elements + 2 * i, &element, 2);
    }
    return true;
  }
  return kit::DecodeArray(static_cast<DATATYPE>(type), data, kWordOrder, address.elements,
                          std::span(elements, value.GetDataSize()));
}

bool DecodeBlockMember(const OptoAddress& address, int dataType, std::span<const std::uint8_t> data,
                       CVariantValue& value) {
  if (data.size() < address.place.valueBytes) return false;
  if (ScalarType(dataType) == DATATYPE_STRING) {
    // A length of 0 means a full record; a longer one than the record holds is cut to it.
    std::size_t length = static_cast<std::size_t>(data[0]) << 8 | data[1];
    if (length == 0 || length > kStringTextBytes) length = kStringTextBytes;
    const auto text = data.subspan(2, length);
    const std::string narrow(text.begin(), std::find(text.begin(), text.end(), std::uint8_t{0}));
    value.SetStringA(narrow.c_str());
    return true;
  }
  if (HasMask(address)) {
    // A bank's value is the second word of its mask.
    if (mmp::ItemAt(address.itemCode).moduleOnly) return SetScalar(dataType, data.subspan(4), value);
    value.SetBool(MaskBit(data, address.point));
    return true;
  }
  return SetScalar(dataType, data, value);
}

}  // namespace nx::opto22
