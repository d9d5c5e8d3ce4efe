#include "tests/example_driver/common/register_tags.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "drivers/kit/blocks/bit_write.h"
#include "drivers/kit/blocks/block_placement.h"
#include "drivers/kit/blocks/request_outcome.h"
#include "drivers/kit/values/register_values.h"
#include "drivers/vallib_3/scan/scan_tag.h"
#include "drivers/vallib_3/services.h"
#include "drivers/vallib_3/tag_fields.h"

namespace nx::example {
namespace {

constexpr kit::WordOrder kOrder{.highByteFirst = true, .lowWordFirst = false};
constexpr kit::BlockArea kHolding{.blockSize = kBlockRegisters, .unitBytes = 2};
constexpr std::size_t kRegisterBytes = 2;

std::uint16_t MaskOf(const RegisterTagFields& fields) { return static_cast<std::uint16_t>(1u << fields.bit); }

bool Decode(CScanTag& record, std::span<const std::uint8_t> data) {
  const RegisterTagFields& fields = FieldsOf(record);
  if (fields.bit >= 0) return kit::DecodeRegisterBit(data, MaskOf(fields), kOrder, record.value);
  return kit::DecodeRegisterValue(record.dataType, data, kOrder, record.value);
}

// The registers of the record's value; the register read first where a bit goes into it.
std::optional<Bytes> WriteData(CScanTag& record, std::span<const std::uint8_t> registerRead) {
  const RegisterTagFields& fields = FieldsOf(record);
  if (fields.bit < 0) {
    Bytes data(kit::RegisterValueBytes(record.dataType));
    if (!kit::EncodeRegisterValue(record.dataType, record.writeValue, kOrder, data)) return std::nullopt;
    return data;
  }
  const auto word = static_cast<std::uint16_t>(registerRead[0] << 8 | registerRead[1]);
  const std::uint16_t merged = kit::WithBit(word, MaskOf(fields), record.writeValue.GetBool());
  return Bytes{static_cast<std::uint8_t>(merged >> 8), static_cast<std::uint8_t>(merged & 0xFF)};
}

void SetWrite(CScanTag& record, RegisterTransfer& transfer, Bytes data) {
  transfer.step = RegisterTransfer::Step::Write;
  transfer.request.write = true;
  transfer.request.address = FieldsOf(record).number;
  transfer.request.count = static_cast<std::uint8_t>(data.size() / kRegisterBytes);
  transfer.written = data;
  transfer.request.data = std::move(data);
}

}  // namespace

void PlaceTag(CScanTag& record, const RegisterAddress& address, int deviceNumber) {
  SetTagFields(record, RegisterTagFields{.number = address.number,
                                         .bit = static_cast<std::int8_t>(address.bit ? *address.bit : -1)});
  const kit::BlockSpot spot = kit::PlaceInArea(deviceNumber, kHolding, address.number);
  const auto bytes = static_cast<int>(address.bit ? kRegisterBytes : kit::RegisterValueBytes(record.dataType));
  kit::SetBlockFields(record, spot, kHolding, bytes, true);
}

const RegisterTagFields& FieldsOf(const CScanTag& record) { return TagFields<RegisterTagFields>(record); }

std::optional<RegisterTransfer> TransferOf(CScanTag& record) {
  const RegisterTagFields& fields = FieldsOf(record);
  RegisterTransfer transfer;
  if (!record.flags.writeRequest) {
    const kit::ReadSpan span = kit::ReadSpanOf(record, fields.number, false);
    transfer.request = {.address = span.start, .count = static_cast<std::uint8_t>(span.count)};
    return transfer;
  }
  if (fields.bit >= 0) {
    const auto word = kit::ValidBlockWord(record, FwGetTagData(&record), kRegisterBytes);
    if (!word) {
      transfer.step = RegisterTransfer::Step::ReadFirst;
      transfer.request = {.address = fields.number, .count = 1};
      return transfer;
    }
    auto data = WriteData(record, *word);
    if (!data) return std::nullopt;
    SetWrite(record, transfer, std::move(*data));
    return transfer;
  }
  auto data = WriteData(record, {});
  if (!data) return std::nullopt;
  SetWrite(record, transfer, std::move(*data));
  return transfer;
}

bool TakeReply(CScanTag& record, RegisterTransfer& transfer, std::span<const std::uint8_t> data) {
  switch (transfer.step) {
    case RegisterTransfer::Step::ReadFirst: {
      auto write = WriteData(record, data);
      if (!write) {
        kit::FailRequest(&record);
        return true;
      }
      SetWrite(record, transfer, std::move(*write));
      return false;
    }
    case RegisterTransfer::Step::Write:
      kit::CompleteWriteWith(&record, transfer.written);
      return true;
    case RegisterTransfer::Step::Read:
      break;
  }
  if (record.flags.blockRecord) {
    auto* block = static_cast<std::uint8_t*>(FwGetTagData(&record));
    if (block == nullptr) {
      FwReadFailed(&record, true, false);
      return true;
    }
    std::memcpy(block, data.data(), std::min(data.size(), static_cast<std::size_t>(std::max(0, record.dataSize))));
    FwReadSucceeded(&record, true);
    return true;
  }
  if (!Decode(record, data)) {
    FwReadFailed(&record, true, false);
    return true;
  }
  FwReadSucceeded(&record, true);
  return true;
}

void Refused(CScanTag& record) {
  if (record.flags.writeRequest) {
    kit::FailRequest(&record);
  } else {
    FwIllegalAddress(&record);
  }
}

void DecodeRegisterTag(CScanTag* record) {
  const auto* data = static_cast<const std::uint8_t*>(FwGetTagData(record));
  if (data == nullptr) return;
  if (!Decode(*record, {data, static_cast<std::size_t>(std::max(0, record->dataSize))})) {
    record->flags.lastReadGood = false;
  }
}

}  // namespace nx::example
