#include "drivers/omron_toyopuc_toshiba/common/fins/fins_requests.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "drivers/kit/blocks/bit_write.h"
#include "drivers/kit/values/element_type.h"
#include "drivers/omron_toyopuc_toshiba/common/fins/fins_tag_fields.h"
#include "drivers/vallib_3/scan/scan_tag.h"
#include "drivers/vallib_3/services.h"
#include "drivers/vallib_3/variant_value.h"

namespace nx::omron {
namespace {

constexpr std::size_t kMaxStringRead = 512;
constexpr std::uint8_t kFirstWordOnlyCode = 0x80;

std::uint16_t WordOf(std::span<const std::uint8_t> bytes) {
  return bytes.size() < 2 ? 0 : static_cast<std::uint16_t>(bytes[0] << 8 | bytes[1]);
}

std::vector<std::uint8_t> BytesOf(std::uint16_t word) {
  return {static_cast<std::uint8_t>(word >> 8), static_cast<std::uint8_t>(word)};
}

// A Boolean written as its whole word: areas without bit access.
bool WritesWholeWord(const CScanTag& record) {
  const FinsTagFields& fields = FinsFieldsOf(record);
  return kit::ElementType(record) == DATATYPE_BOOLEAN && !record.flags.isArray && !fields.byteWide &&
         fields.bitCode >= kFirstWordOnlyCode && record.bitMask != 0 && record.bitMask != 0xFFFFFFFFu;
}

std::string NarrowText(const VARIANT& value) {
  CString text;
  CVariantValue::ValueToText(value, text);
  std::string narrow;
  for (int i = 0; i < text.GetLength(); ++i) {
    const char16_t c = text[i];
    narrow += c <= 0xFF ? static_cast<char>(c) : '?';
  }
  return narrow;
}

// The write of the word with the bit set or cleared.
void SetWordWrite(CScanTag& record, std::uint16_t word, FinsRequest& request) {
  FinsTagFields& fields = FinsFieldsOf(record);
  const auto written = kit::WithBit<std::uint16_t>(word, record.bitMask, record.writeValue.GetBool() != FALSE);
  fields.lastWrittenWord = written;
  request.step = FinsRequest::Step::Write;
  request.command = kMemoryAreaWrite;
  request.written = BytesOf(written);
  request.parameters = MemoryAreaWriteParameters(fields.wordCode, fields.element, 0, 1, request.written);
  request.dataBytes = 0;
}

}  // namespace

FinsRequest ReadRequestOf(const CScanTag& record) {
  const FinsTagFields& fields = FinsFieldsOf(record);
  FinsRequest request;
  if (fields.singleItem) {
    request.command = kMultipleMemoryAreaRead;
    request.parameters = SingleItemReadParameters(fields.wordCode, fields.element);
    request.dataBytes = 2;
    return request;
  }
  const FinsReadSpan span = ReadSpanOf(record);
  request.command = kMemoryAreaRead;
  request.parameters = MemoryAreaReadParameters(fields.wordCode, span.element, 0, span.count);
  request.dataBytes = std::size_t{span.count} * fields.ElementBytes();
  return request;
}

std::optional<FinsRequest> WriteRequestOf(CScanTag& record, const FinsOptions& options) {
  FinsTagFields& fields = FinsFieldsOf(record);
  const DATATYPE type = kit::ElementType(record);
  const FinsValueForm form = ValueFormOf(record);
  FinsRequest request;
  request.step = FinsRequest::Step::Write;
  request.command = kMemoryAreaWrite;
  if (WritesWholeWord(record)) {
    const auto* held = static_cast<const std::uint8_t*>(FwGetTagData(&record));
    if (options.readOnceModifyWrite && fields.wordReadOnce && held != nullptr) {
      SetWordWrite(record, WordOf({held, 2}), request);
      return request;
    }
    request.step = FinsRequest::Step::ReadWord;
    request.command = kMemoryAreaRead;
    request.parameters = MemoryAreaReadParameters(fields.wordCode, fields.element, 0, 1);
    request.dataBytes = 2;
    fields.readModifyWritePending = true;
    return request;
  }
  if (type == DATATYPE_BOOLEAN && !record.flags.isArray) {
    const bool on = record.writeValue.GetBool() != FALSE;
    const std::uint8_t bit = on ? 1 : 0;
    if (fields.byteWide) {
      request.command = kForcedSetReset;
      request.parameters = ForcedSetResetParameters(on, fields.bitCode, fields.element);
    } else {
      const auto bitNumber = static_cast<std::uint8_t>(std::max<std::int16_t>(fields.bitOrLength, 0));
      request.parameters = MemoryAreaWriteParameters(fields.bitCode, fields.element, bitNumber, 1, {&bit, 1});
    }
    request.written = {bit};
    return request;
  }
  std::optional<std::vector<std::uint8_t>> data;
  if (fields.IsString()) {
    data = FinsStringBytes(NarrowText(record.writeValue),
                           static_cast<std::size_t>(std::max<std::int16_t>(fields.bitOrLength, 0)),
                           fields.stringOrder == FinsStringOrder::LowFirst);
  } else if (record.flags.isArray) {
    const std::size_t count = std::size_t{record.arrayRows} * std::max<WORD>(record.arrayColumns, 1);
    auto* elements = static_cast<const std::uint8_t*>(record.writeValue.GetDataPtr());
    if (elements != nullptr) data = EncodeFinsArray(type, form, {elements, record.writeValue.GetDataSize()}, count);
  } else {
    data = EncodeFinsValue(type, form, record.writeValue);
  }
  if (!data || data->empty()) return std::nullopt;
  const auto count = static_cast<std::uint16_t>((data->size() + fields.ElementBytes() - 1) / fields.ElementBytes());
  request.parameters = MemoryAreaWriteParameters(fields.wordCode, fields.element, 0, count, *data);
  request.written = std::move(*data);
  return request;
}

void ContinueWithWord(CScanTag& record, std::span<const std::uint8_t> data, FinsRequest& request) {
  FinsTagFields& fields = FinsFieldsOf(record);
  auto* held = static_cast<std::uint8_t*>(FwGetTagData(&record));
  if (held != nullptr && record.dataSize >= 2 && data.size() >= 2) std::memcpy(held, data.data(), 2);
  fields.wordReadOnce = true;
  fields.readModifyWritePending = false;
  SetWordWrite(record, WordOf(data), request);
}

void DecodeFinsTag(CScanTag* record) {
  if (record->flags.isArray) return;
  const auto* data = static_cast<const std::uint8_t*>(FwGetTagData(record));
  if (data == nullptr) return;
  const std::span<const std::uint8_t> bytes(data, static_cast<std::size_t>(std::max(0, record->dataSize)));
  if (!DecodeFinsValue(kit::ElementType(*record), ValueFormOf(*record), bytes, record->value)) {
    record->flags.lastReadGood = false;
  }
}

void CompleteFinsRead(CScanTag& record, std::span<const std::uint8_t> data) {
  const FinsTagFields& fields = FinsFieldsOf(record);
  if (fields.singleItem) {
    const std::uint16_t word = WordOf(data);
    switch (kit::ElementType(record)) {
      case DATATYPE_SHORT:
        record.value.SetShort(static_cast<SHORT>(word));
        break;
      case DATATYPE_BCD:
        record.value.SetWord(FwBcdToWord(word));
        break;
      default:
        record.value.SetWord(word);
        break;
    }
    FwReadSucceeded(&record, true);
    return;
  }
  if (fields.IsString()) {
    if (data.size() > kMaxStringRead) {
      FwTagInvalidate(&record, nullptr, nullptr);
      return;
    }
    const std::string text =
        FinsStringText(data, static_cast<std::size_t>(std::max<std::int16_t>(fields.bitOrLength, 0)),
                       fields.stringOrder == FinsStringOrder::LowFirst);
    record.value.SetStringA(text.c_str());
    FwReadSucceeded(&record, true);
    return;
  }
  auto* target = static_cast<std::uint8_t*>(FwGetTagData(&record));
  if (record.flags.isArray) {
    const std::size_t count = std::size_t{record.arrayRows} * std::max<WORD>(record.arrayColumns, 1);
    if (target == nullptr || !DecodeFinsArray(kit::ElementType(record), ValueFormOf(record), data, count,
                                              {target, record.value.GetDataSize()})) {
      FwReadFailed(&record, true, false);
      return;
    }
    FwReadSucceeded(&record, true);
    return;
  }
  if (target == nullptr || (!fields.byteWide && data.size() % 2 != 0)) {
    FwReadFailed(&record, true, false);
    return;
  }
  std::memcpy(target, data.data(), std::min(data.size(), static_cast<std::size_t>(std::max(record.dataSize, 0))));
  if (!record.flags.blockRecord) DecodeFinsTag(&record);
  FwReadSucceeded(&record, true);
}

void CompleteFinsWrite(CScanTag& record, const FinsRequest& done, const FinsOptions& options) {
  const FinsTagFields& fields = FinsFieldsOf(record);
  auto* held = static_cast<std::uint8_t*>(FwGetTagData(&record));
  const auto size = static_cast<std::size_t>(std::max(record.dataSize, 0));
  if (options.readOnceModifyWrite && WritesWholeWord(record)) {
    if (held != nullptr && size >= 2) std::memcpy(held, BytesOf(fields.lastWrittenWord).data(), 2);
  } else if (options.updateMemMapOnWriteComplete && !record.flags.isArray && !fields.IsString() && held != nullptr) {
    if (kit::ElementType(record) == DATATYPE_BOOLEAN) {
      const bool on = !done.written.empty() && done.written[0] != 0;
      if (fields.byteWide) {
        if (size >= 1) held[0] = on ? 1 : 0;
      } else if (size >= 2) {
        const auto word = kit::WithBit<std::uint16_t>(WordOf({held, 2}), record.bitMask, on);
        std::memcpy(held, BytesOf(word).data(), 2);
      }
    } else {
      std::memcpy(held, done.written.data(), std::min(size, done.written.size()));
    }
  }
  FwCompleteWrite(&record, true, false, kOwnWriteHandles, true);
}

void FailFinsWrite(CScanTag& record, bool log, bool deviceError) {
  FinsTagFields& fields = FinsFieldsOf(record);
  fields.readModifyWritePending = false;
  FwCompleteWrite(&record, false, log, kOwnWriteHandles, deviceError);
}

void FailFinsRequest(CScanTag& record, bool deviceError) {
  if (record.flags.writeRequest) {
    FailFinsWrite(record, true, deviceError);
  } else {
    FwReadFailed(&record, true, deviceError);
  }
}

}  // namespace nx::omron
