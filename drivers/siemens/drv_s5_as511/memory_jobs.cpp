#include "drivers/siemens/drv_s5_as511/memory_jobs.h"

#include <algorithm>
#include <string>

#include "drivers/kit/values/number_value.h"
#include "drivers/protocols/s5/s5_numbers.h"
#include "drivers/protocols/s5/write_data.h"
#include "drivers/siemens/drv_s5_as511/tag_fields.h"
#include "drivers/siemens/s5_common/read_values.h"
#include "drivers/vallib_3/scan/scan_tag.h"
#include "drivers/vallib_3/services.h"
#include "platform/text/ansi.h"

namespace nx::s5_as511 {
namespace {

namespace proto = protocols::s5;
using s5::S5Address;
using s5::S5Area;
using s5::S5Format;

constexpr auto kOrder = proto::ByteOrder::HighFirst;

bool InIoArea(S5Area area) { return area == S5Area::Inputs || area == S5Area::Outputs || area == S5Area::Flags; }

std::uint32_t AreaStart(const S5Address& a, const As511Memory& m) {
  if (a.area == S5Area::DataBlocks) return m.start[As511Memory::kDataBlocks + a.dataBlock];
  return m.start[static_cast<std::size_t>(a.area)];
}

// The offset inside the area from the block place.
std::uint32_t OffsetOf(const S5Address& a, const As511Memory& m) {
  if (InIoArea(a.area)) return a.blockIndex * 256 + a.offset;
  const bool words = a.area == S5Area::DataBlocks;
  if (m.wordAddressed) return a.blockIndex * (words ? 128 : 64) + a.offset / 2;
  return a.blockIndex * (words ? 256 : 128) + a.offset;
}

void AppendAddress(std::vector<std::uint8_t>& out, std::uint32_t address, bool extended) {
  if (extended) {
    out.insert(out.end(), {0x00, static_cast<std::uint8_t>(address >> 16), static_cast<std::uint8_t>(address >> 8),
                           static_cast<std::uint8_t>(address)});
  } else {
    out.insert(out.end(), {static_cast<std::uint8_t>(address >> 8), static_cast<std::uint8_t>(address)});
  }
}

// A byte of the input, output and flag areas fills a whole word in word-addressed memory.
void AppendIoBytes(std::vector<std::uint8_t>& out, std::span<const std::uint8_t> bytes, bool wordAddressed) {
  for (const std::uint8_t b : bytes) {
    if (wordAddressed) out.push_back(0x00);
    out.push_back(b);
  }
}

std::uint16_t CurrentWord(std::span<const std::uint8_t> current) {
  return current.size() >= 2 ? proto::ReadWord(current, kOrder) : 0;
}

std::vector<std::uint8_t> NumberData(const S5Address& a, int type, double x, bool wordAddressed) {
  const std::int64_t v = kit::TruncatedToInt64(x);
  std::vector<std::uint8_t> out;
  switch (type) {
    case DATATYPE_SHORT:
    case DATATYPE_WORD: {
      auto word = static_cast<std::uint16_t>(v);
      if (a.area == S5Area::Counters) word = std::min(word, proto::kHighestCount);
      if (a.format == S5Format::KC) word = proto::WordToBcd(v);
      proto::AppendWord(out, word, kOrder);
      break;
    }
    case DATATYPE_LONG:
    case DATATYPE_DWORD:
      if (a.area == S5Area::Timers) {
        proto::AppendWord(out, proto::MsToPlainTimeWord(v), kOrder);
        return out;
      }
      if (a.format == S5Format::KT) {
        proto::AppendWord(out, proto::KtWriteWord(v), kOrder);
        return out;
      }
      proto::AppendDword(out, static_cast<std::uint32_t>(v), kOrder);
      break;
    case DATATYPE_FLOAT:
      proto::AppendDword(out, proto::KgWriteDword(static_cast<float>(x)), kOrder);
      return out;
    default:
      return out;
  }
  if (!InIoArea(a.area) || !wordAddressed) return out;
  std::vector<std::uint8_t> spread;
  AppendIoBytes(spread, out, true);
  return spread;
}

std::vector<std::uint8_t> WriteData(CScanTag& record, const S5Address& a, std::span<const std::uint8_t> current,
                                    bool wordAddressed) {
  std::vector<std::uint8_t> out;
  const bool dataBlock = a.area == S5Area::DataBlocks;
  switch (record.dataType) {
    case DATATYPE_STRING: {
      const auto* text = static_cast<const WCHAR*>(record.writeValue.GetDataPtr());
      const std::string bytes = text::Utf16ToAnsi(text != nullptr ? std::u16string_view(text) : u"");
      return proto::StringWriteData(bytes, a.bit);
    }
    case DATATYPE_BOOLEAN: {
      const bool on = record.writeValue.GetBool();
      if (dataBlock) {
        proto::AppendWord(out, proto::WordWithBit(CurrentWord(current), a.mask, on), kOrder);
        return out;
      }
      const std::uint8_t byte = current.empty() ? 0 : current[0];
      const auto changed = static_cast<std::uint8_t>(on ? byte | a.mask : byte & ~a.mask);
      AppendIoBytes(out, std::span(&changed, 1), wordAddressed);
      return out;
    }
    case DATATYPE_BYTE: {
      const std::uint8_t value = record.writeValue.GetByte();
      if (dataBlock) {
        proto::AppendWord(out, proto::WordWithByte(CurrentWord(current), a.mask, value, a.format == S5Format::KR),
                          kOrder);
        return out;
      }
      AppendIoBytes(out, std::span(&value, 1), wordAddressed);
      return out;
    }
    default:
      return NumberData(a, record.dataType, record.writeValue.GetDouble(), wordAddressed);
  }
}

}  // namespace

std::optional<MemoryRange> RangeOf(const S5Address& a, const As511Memory& m) {
  const std::uint32_t start = AreaStart(a, m);
  if (a.area == S5Area::DataBlocks && start == 0) return std::nullopt;
  const bool halved = m.wordAddressed && !InIoArea(a.area);
  return MemoryRange{.start = start + OffsetOf(a, m), .count = halved ? a.dataSize / 2 : a.dataSize};
}

std::size_t ReplyHeaderBytes(const As511Memory& m) { return m.extended ? 9 : 5; }

std::vector<std::uint8_t> ReadPayload(const MemoryRange& range, const As511Memory& m) {
  std::vector<std::uint8_t> out;
  AppendAddress(out, range.start, m.extended);
  AppendAddress(out, range.start + std::max<std::uint32_t>(range.count, 1) - 1, m.extended);
  return out;
}

std::optional<std::vector<std::uint8_t>> WritePayload(CScanTag& record, std::span<const std::uint8_t> current,
                                                      const As511Memory& m) {
  const S5Address a = AddressOf(record);
  const auto range = RangeOf(a, m);
  if (!range) return std::nullopt;
  const std::vector<std::uint8_t> data = WriteData(record, a, current, m.wordAddressed);
  if (data.empty()) return std::nullopt;
  std::vector<std::uint8_t> out;
  AppendAddress(out, range->start, m.extended);
  if (m.extended) {
    const auto count = static_cast<std::uint32_t>(m.wordAddressed ? data.size() / 2 : data.size());
    AppendAddress(out, range->start + std::max<std::uint32_t>(count, 1) - 1, true);
  }
  out.insert(out.end(), data.begin(), data.end());
  return out;
}

std::optional<std::vector<std::uint8_t>> ReplyData(const S5Address& a, std::span<const std::uint8_t> reply,
                                                   const As511Memory& m) {
  const std::size_t header = ReplyHeaderBytes(m);
  if (reply.size() <= header) return std::nullopt;
  std::vector<std::uint8_t> data(reply.begin() + static_cast<std::ptrdiff_t>(header), reply.end());
  const bool even = data.size() % 2 == 0;
  if (InIoArea(a.area) && m.wordAddressed && even) {
    std::vector<std::uint8_t> low;
    for (std::size_t i = 1; i < data.size(); i += 2) low.push_back(data[i]);
    return low;
  }
  if (a.area == S5Area::Counters && even) {
    for (std::size_t i = 0; i < data.size(); i += 2) data[i] &= 0x03;
  }
  return data;
}

bool DecodeTagValue(CScanTag& record) {
  const auto* data = static_cast<const std::uint8_t*>(FwGetTagData(&record));
  if (data == nullptr || record.dataSize <= 0) return false;
  const std::span<const std::uint8_t> bytes(data, static_cast<std::size_t>(record.dataSize));
  const auto value = s5::DecodeS5Value(AddressOf(record), record.dataType, bytes, kOrder);
  return value && kit::SetNumberValue(record.dataType, *value, record.value);
}

}  // namespace nx::s5_as511
