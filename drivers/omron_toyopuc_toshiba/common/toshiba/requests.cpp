#include "drivers/omron_toyopuc_toshiba/common/toshiba/requests.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <vector>

#include "drivers/kit/blocks/bit_write.h"
#include "drivers/omron_toyopuc_toshiba/common/toshiba/tag_fields.h"
#include "drivers/vallib_3/scan/scan_tag.h"
#include "drivers/vallib_3/services.h"
#include "drivers/vallib_3/variant_value.h"
#include "platform/text/ansi.h"

namespace nx::toshiba {
namespace {

constexpr std::uint32_t kWindowMask = 0xFF;
constexpr std::uint32_t kStartMask = 0x1FFF;
// Each element in a block: its value, its contact, a word the read leaves as it is.
constexpr std::size_t kElementWords = 3;

std::size_t SizeOf(const CScanTag& record) { return static_cast<std::size_t>(std::max(0, record.dataSize)); }

// The registers (words) of `data` in the host's order.
std::uint16_t WordAt(std::span<const std::uint8_t> data, std::size_t index) {
  std::uint16_t word = 0;
  std::memcpy(&word, data.data() + 2 * index, 2);
  return word;
}

void PutWord(std::uint8_t* data, std::size_t index, std::uint16_t word) { std::memcpy(data + 2 * index, &word, 2); }

bool DecodeValue(CScanTag& record, const Dialect& dialect, std::span<const std::uint8_t> data) {
  const ToshibaTagFields& fields = FieldsOf(record);
  if (data.size() < 2) return false;
  const std::uint16_t first = WordAt(data, 0);
  switch (record.dataType) {
    case DATATYPE_BOOLEAN:
      if (fields.statusElement) {
        if (data.size() < 4) return false;
        record.value.SetBool((WordAt(data, 1) & 1) != 0);
      } else {
        record.value.SetBool((first & record.bitMask) != 0);
      }
      return true;
    case DATATYPE_SHORT:
      record.value.SetShort(static_cast<SHORT>(first));
      return true;
    case DATATYPE_WORD:
      record.value.SetWord(first);
      return true;
    default:
      break;
  }
  if (data.size() < 4) return false;
  const std::uint32_t value = JoinLong(dialect, first, WordAt(data, 1));
  switch (record.dataType) {
    case DATATYPE_LONG:
      record.value.SetLong(static_cast<LONG>(value));
      return true;
    case DATATYPE_DWORD:
      record.value.SetDWord(value);
      return true;
    case DATATYPE_FLOAT:
      record.value.SetFloat(FloatOfBits(value));
      return true;
    default:
      return false;
  }
}

bool StoreString(CScanTag& record, std::span<const std::uint16_t> words) {
  const bool low = FieldsOf(record).order == StringOrder::H;
  std::vector<std::uint8_t> bytes = StringBytes(words, low);
  bytes.resize(std::min(bytes.size(), SizeOf(record)));
  const auto end = std::find(bytes.begin(), bytes.end(), 0);
  const std::string text(bytes.begin(), end);
  record.value.SetStringA(text.c_str());
  return true;
}

std::array<std::uint16_t, 2> LongWords(const CScanTag& record, const Dialect& dialect) {
  std::uint32_t bits = 0;
  if (record.dataType == DATATYPE_FLOAT) {
    bits = std::bit_cast<std::uint32_t>(record.writeValue.GetFloat());
  } else if (record.dataType == DATATYPE_LONG) {
    bits = static_cast<std::uint32_t>(record.writeValue.GetLong());
  } else {
    bits = record.writeValue.GetDWord();
  }
  return SplitLong(dialect, bits);
}

}  // namespace

ReadPlan ReadPlanOf(const CScanTag& record) {
  const ToshibaTagFields& fields = FieldsOf(record);
  ReadPlan plan{.reg = FrameRegisterOf(fields.name), .elements = fields.statusElement};
  const std::size_t unit = plan.elements ? kElementBytes : 2;
  const std::size_t size = SizeOf(record);
  if (record.flags.blockRecord) {
    const std::uint32_t window = (record.blockKey1 & kWindowMask) * kBlockRegisters & kStartMask;
    plan.start = static_cast<std::uint16_t>(window + static_cast<std::uint32_t>(record.offset) / unit);
  } else {
    plan.start = fields.number;
  }
  plan.count = static_cast<std::uint16_t>(std::max<std::size_t>(1, (size + unit - 1) / unit));
  plan.dataLength = ReadDataLength(plan.count, plan.elements);
  return plan;
}

Text ReadRequestOf(const CScanTag& record, const Dialect& dialect, int station) {
  const ReadPlan plan = ReadPlanOf(record);
  return ReadRequest(dialect, station, plan.reg, plan.start, plan.count);
}

bool WriteReadsFirst(const CScanTag& record) { return FieldsOf(record).name == Name::DBit; }

Text ReadFirstRequestOf(const CScanTag& record, const Dialect& dialect, int station) {
  return ReadRequest(dialect, station, Register::D, FieldsOf(record).number, 1);
}

std::optional<Text> WriteRequestOf(const CScanTag& record, const Dialect& dialect, int station, std::uint16_t current) {
  const ToshibaTagFields& fields = FieldsOf(record);
  if (IsContact(fields.name) || fields.name == Name::I) return std::nullopt;
  const Register reg = FrameRegisterOf(fields.name);
  if (fields.order != StringOrder::None) {
    const CString wide = [&] {
      CString text;
      CVariantValue::ValueToText(record.writeValue, text);
      return text;
    }();
    const std::string ansi = text::Utf16ToAnsi(static_cast<const WCHAR*>(wide));
    const auto words = StringWords(ansi, SizeOf(record), fields.order == StringOrder::H);
    return WriteRequest(dialect, station, reg, fields.number, 0, WriteForm::String, words);
  }
  if (fields.name == Name::DBit) {
    const std::uint16_t word[] = {kit::WithBit(current, fields.mask, record.writeValue.GetBool())};
    return WriteRequest(dialect, station, reg, fields.number, 0, WriteForm::Value, word);
  }
  if (IsBitRegister(reg)) {
    const std::uint16_t word[] = {static_cast<std::uint16_t>(record.writeValue.GetBool() ? 1 : 0)};
    return WriteRequest(dialect, station, reg, fields.number, fields.bit, WriteForm::Value, word);
  }
  const WriteForm form = IsCounterOrTimer(fields.name) ? WriteForm::CounterOrTimer : WriteForm::Value;
  switch (record.dataType) {
    case DATATYPE_LONG:
    case DATATYPE_DWORD:
    case DATATYPE_FLOAT:
      return WriteRequest(dialect, station, reg, fields.number, 0, form, LongWords(record, dialect));
    case DATATYPE_SHORT: {
      const std::uint16_t word[] = {static_cast<std::uint16_t>(record.writeValue.GetShort())};
      return WriteRequest(dialect, station, reg, fields.number, 0, form, word);
    }
    default: {
      const std::uint16_t word[] = {record.writeValue.GetWord()};
      return WriteRequest(dialect, station, reg, fields.number, 0, form, word);
    }
  }
}

bool StoreRead(CScanTag& record, const Dialect& dialect, std::string_view data) {
  const ReadPlan plan = ReadPlanOf(record);
  std::vector<std::uint8_t> bytes(plan.count * (plan.elements ? 2 * kElementWords : 2));
  if (plan.elements) {
    const auto elements = ElementsOf(data, plan.count);
    if (!elements) return false;
    auto* target = record.flags.blockRecord ? static_cast<std::uint8_t*>(FwGetTagData(&record)) : bytes.data();
    if (target == nullptr) return false;
    for (std::size_t i = 0; i < elements->size(); ++i) {
      PutWord(target, kElementWords * i, (*elements)[i].value);
      PutWord(target, kElementWords * i + 1, (*elements)[i].contact ? 1 : 0);
    }
    return record.flags.blockRecord || DecodeValue(record, dialect, bytes);
  }
  const auto words = WordsOf(data, plan.count);
  if (!words) return false;
  if (FieldsOf(record).order != StringOrder::None) return StoreString(record, *words);
  for (std::size_t i = 0; i < words->size(); ++i) PutWord(bytes.data(), i, (*words)[i]);
  if (!record.flags.blockRecord) return DecodeValue(record, dialect, bytes);
  auto* target = static_cast<std::uint8_t*>(FwGetTagData(&record));
  if (target == nullptr || bytes.size() < SizeOf(record)) return false;
  std::copy_n(bytes.begin(), SizeOf(record), target);
  return true;
}

bool DecodeFromBlock(CScanTag& record, const Dialect& dialect) {
  const auto* data = static_cast<const std::uint8_t*>(FwGetTagData(&record));
  return data != nullptr && DecodeValue(record, dialect, {data, SizeOf(record)});
}

}  // namespace nx::toshiba
