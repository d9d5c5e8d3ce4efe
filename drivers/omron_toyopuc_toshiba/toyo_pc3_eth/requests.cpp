#include "drivers/omron_toyopuc_toshiba/toyo_pc3_eth/requests.h"

#include <algorithm>
#include <cstring>

#include "drivers/kit/blocks/bit_write.h"
#include "drivers/kit/values/element_type.h"
#include "drivers/kit/values/register_values.h"
#include "drivers/omron_toyopuc_toshiba/toyo_pc3_eth/tag_fields.h"
#include "drivers/protocols/common/bits.h"
#include "drivers/vallib_3/scan/scan_tag.h"
#include "drivers/vallib_3/services.h"

namespace nx::toyopuc::eth {
namespace {

constexpr std::size_t kWordBytes = 2;
constexpr WORD kBooleanOn = 0xFFFF;

bool IsLong(DATATYPE type) { return type == DATATYPE_LONG || type == DATATYPE_DWORD || type == DATATYPE_LBCD; }

std::size_t SizeOf(const CScanTag& record) { return static_cast<std::size_t>(std::max(0, record.dataSize)); }

std::size_t CountOf(const CScanTag& record) {
  return std::size_t{record.arrayRows} * std::max<WORD>(record.arrayColumns, 1);
}

std::uint16_t Word(std::span<const std::uint8_t> bytes) { return static_cast<std::uint16_t>(bytes[0] | bytes[1] << 8); }

Bytes WordBytes(std::uint16_t word) {
  return {static_cast<std::uint8_t>(word & 0xFF), static_cast<std::uint8_t>(word >> 8)};
}

// A write of the data: byte by byte for four-byte values without a program number.
Bytes WriteOf(const ToyopucTagFields& fields, DATATYPE type, std::span<const std::uint8_t> data) {
  if (IsLong(type) && fields.program == 0 && fields.bank == 0) return ByteByByteWriteFrame(fields.byteAddress, data);
  return WriteFrame(fields.Spot(), data);
}

ToyopucTransfer ReadFirst(const ToyopucTagFields& fields, std::uint16_t bytes) {
  return {.step = ToyopucTransfer::Step::ReadFirst, .frame = ReadFrame(fields.Spot(), bytes), .written = {}};
}

ToyopucTransfer Write(Bytes frame, Bytes written = {}) {
  return {.step = ToyopucTransfer::Step::Write, .frame = std::move(frame), .written = std::move(written)};
}

// The word with the record's bit set or cleared as its write asks.
Bytes MergedWord(const CScanTag& record, std::span<const std::uint8_t> word) {
  return WordBytes(kit::WithBit(Word(word), FieldsOf(record).mask, record.writeValue.GetBool()));
}

std::optional<Bytes> ArrayData(const CScanTag& record, DATATYPE type) {
  CVariantValue value(record.writeValue);
  const auto* elements = static_cast<const std::uint8_t*>(value.GetDataPtr());
  const std::size_t count = CountOf(record);
  Bytes data(count * kit::RegisterValueBytes(type));
  if (elements == nullptr || data.empty() ||
      !kit::EncodeRegisterArray(type, {elements, value.GetDataSize()}, count, kWordOrder, data)) {
    return std::nullopt;
  }
  return data;
}

bool DecodeValue(CScanTag& record, std::span<const std::uint8_t> data) {
  const ToyopucTagFields& fields = FieldsOf(record);
  const DATATYPE type = kit::ElementType(record);
  switch (type) {
    case DATATYPE_BOOLEAN:
      if (fields.bitArea) {
        if (data.empty()) return false;
        record.value.SetBool((data[0] & fields.mask) != 0);
        return true;
      }
      if (data.size() < kWordBytes) return false;
      record.value.SetBool((Word(data) & fields.mask) != 0);
      return true;
    case DATATYPE_BYTE:
      if (data.empty()) return false;
      record.value.SetByte(data[0]);
      return true;
    default:
      return kit::DecodeRegisterValue(type, data, kWordOrder, record.value);
  }
}

bool StoreArray(CScanTag& record, std::span<const std::uint8_t> data) {
  auto* elements = static_cast<std::uint8_t*>(FwGetTagData(&record));
  if (elements == nullptr) return false;
  const std::size_t count = CountOf(record);
  const DATATYPE type = kit::ElementType(record);
  const std::span<std::uint8_t> storage(elements, record.value.GetDataSize());
  if (type != DATATYPE_BOOLEAN) return kit::DecodeArray(type, data, kWordOrder, count, storage);
  const ToyopucTagFields& fields = FieldsOf(record);
  if (data.size() < protocols::PackedBitBytes(fields.firstBit + count) || storage.size() < count * sizeof(WORD)) {
    return false;
  }
  for (std::size_t i = 0; i < count; ++i) {
    const WORD element = protocols::PackedBit(data, fields.firstBit + i) ? kBooleanOn : 0;
    std::memcpy(storage.data() + i * sizeof element, &element, sizeof element);
  }
  return true;
}

}  // namespace

Bytes ReadTransferFrame(const CScanTag& record) {
  const ToyopucTagFields& fields = FieldsOf(record);
  MemorySpot spot = fields.Spot();
  if (record.flags.blockRecord) {
    spot.byteAddress = static_cast<std::uint16_t>((record.blockKey1 & 0xFF) * kBlockWindowBytes + record.offset);
  }
  const std::size_t bytes = fields.spannedBytes != 0 ? fields.spannedBytes : SizeOf(record);
  return ReadFrame(spot, static_cast<std::uint16_t>(bytes));
}

std::optional<ToyopucTransfer> WriteTransferOf(CScanTag& record) {
  const ToyopucTagFields& fields = FieldsOf(record);
  const DATATYPE type = kit::ElementType(record);
  if (record.flags.isArray) {
    if (type == DATATYPE_BOOLEAN) return ReadFirst(fields, fields.spannedBytes);
    const auto data = ArrayData(record, type);
    if (!data) return std::nullopt;
    return Write(WriteOf(fields, type, *data));
  }
  if (type == DATATYPE_BOOLEAN) {
    if (fields.BitOfWord()) {
      const auto word = kit::ValidBlockWord(record, FwGetTagData(&record), kWordBytes);
      if (!word) return ReadFirst(fields, kWordBytes);
      Bytes merged = MergedWord(record, *word);
      return Write(WriteFrame(fields.Spot(), merged), merged);
    }
    const bool on = record.writeValue.GetBool();
    if (fields.program == 0) return Write(BitWriteFrame(fields.bitAddress, on));
    return Write(ExtendedBitWriteFrame(fields.program, fields.byteAddress, fields.BitInByte(), on));
  }
  if (type == DATATYPE_BYTE) {
    const std::uint8_t byte = record.writeValue.GetByte();
    return Write(WriteFrame(fields.Spot(), std::span(&byte, 1)));
  }
  Bytes data(kit::RegisterValueBytes(type));
  if (data.empty() || !kit::EncodeRegisterValue(type, record.writeValue, kWordOrder, data)) return std::nullopt;
  return Write(WriteOf(fields, type, data));
}

bool ContinueWrite(CScanTag& record, ToyopucTransfer& transfer, std::span<const std::uint8_t> read) {
  const ToyopucTagFields& fields = FieldsOf(record);
  if (!record.flags.isArray) {
    if (read.size() < kWordBytes) return false;
    Bytes merged = MergedWord(record, read);
    transfer = Write(WriteFrame(fields.Spot(), merged), merged);
    return true;
  }
  CVariantValue value(record.writeValue);
  const auto* elements = static_cast<const std::uint8_t*>(value.GetDataPtr());
  const std::size_t count = CountOf(record);
  if (elements == nullptr || value.GetDataSize() < count * sizeof(WORD) || read.size() < fields.spannedBytes) {
    return false;
  }
  Bytes spanned(read.begin(), read.begin() + fields.spannedBytes);
  for (std::size_t i = 0; i < count; ++i) {
    WORD element = 0;
    std::memcpy(&element, elements + i * sizeof element, sizeof element);
    protocols::SetPackedBit(spanned, fields.firstBit + i, element != 0);
  }
  transfer = Write(WriteFrame(fields.Spot(), spanned));
  return true;
}

bool StoreRead(CScanTag& record, std::span<const std::uint8_t> data) {
  if (record.flags.isArray) return StoreArray(record, data);
  if (!record.flags.blockRecord) return DecodeValue(record, data);
  auto* block = static_cast<std::uint8_t*>(FwGetTagData(&record));
  const std::size_t size = SizeOf(record);
  if (block == nullptr || data.size() < size) return false;
  std::memcpy(block, data.data(), size);
  return true;
}

bool DecodeFromBlock(CScanTag& record) {
  const auto* data = static_cast<const std::uint8_t*>(FwGetTagData(&record));
  return data != nullptr && DecodeValue(record, {data, SizeOf(record)});
}

void DecodeToyopucTag(CScanTag* record) {
  if (!DecodeFromBlock(*record)) record->flags.lastReadGood = false;
}

}  // namespace nx::toyopuc::eth
