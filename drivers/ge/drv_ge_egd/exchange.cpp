#include "drivers/ge/drv_ge_egd/exchange.h"

#include <algorithm>

#include "common/tables/file_string.h"
#include "common/tables/record_fields.h"
#include "common/xml/xml_access.h"
#include "drivers/ge/drv_ge_egd/references.h"
#include "drivers/ge/drv_ge_egd/strings.h"
#include "drivers/kit/settings/xml_elements.h"
#include "platform/files/file.h"
#include "platform/text/compare.h"

namespace nx::ge::egd {
namespace {

using tables::records::Read;
using tables::records::Write;
using namespace kit::xml_elements;

constexpr std::int16_t kRecordVersion = 1;

}  // namespace

const WCHAR* ConsumedTypeText(ConsumedType type) {
  switch (type) {
    case ConsumedType::Group:
      return strings::kGroupIdText;
    case ConsumedType::Address:
      return strings::kIpText;
    case ConsumedType::Name:
      return strings::kNameText;
  }
  return u"";
}

bool CEgdExchange::Fits(const std::vector<CEgdRange>& ranges) {
  if (ranges.size() > kMaxRanges) return false;
  std::int64_t length = 0;
  for (const CEgdRange& range : ranges) {
    if (range.high < range.low) return false;
    length += RangeBytes(range.reference, range.low, range.high);
    if (length > kMaxImageBytes) return false;
  }
  return true;
}

bool CEgdExchange::InsertRange(int reference, int index, std::int32_t low, std::int32_t high) {
  if (index < 0 || index > static_cast<int>(m_ranges.size())) return false;
  std::vector<CEgdRange> ranges = m_ranges;
  ranges.insert(ranges.begin() + index, CEgdRange{.reference = reference, .low = low, .high = high});
  if (!Fits(ranges)) return false;
  m_ranges = std::move(ranges);
  ComputeOffsets();
  return true;
}

bool CEgdExchange::DeleteRange(int index) {
  if (index < 0 || index >= static_cast<int>(m_ranges.size())) return false;
  m_ranges.erase(m_ranges.begin() + index);
  ComputeOffsets();
  return true;
}

std::optional<CEgdRange> CEgdExchange::GetRange(int index) const {
  if (index < 0 || index >= static_cast<int>(m_ranges.size())) return std::nullopt;
  return m_ranges[static_cast<std::size_t>(index)];
}

void CEgdExchange::ComputeOffsets() {
  std::int64_t offset = 0;
  for (CEgdRange& range : m_ranges) {
    range.offset = static_cast<std::int32_t>(offset);
    offset += RangeBytes(range.reference, range.low, range.high);
  }
  m_dataLength = static_cast<std::int32_t>(offset);
}

bool CEgdExchange::LoadBase(CFile* file) {
  const auto version = Read<std::int16_t>(file);
  exchangeNumber = Read<std::int32_t>(file);
  const auto count = Read<std::int32_t>(file);
  if (count < 0 || static_cast<std::size_t>(count) > kMaxRanges) return false;
  std::vector<CEgdRange> ranges(static_cast<std::size_t>(count));
  for (CEgdRange& range : ranges) {
    Read<std::int16_t>(file);
    range.reference = Read<std::int32_t>(file);
    range.offset = Read<std::int32_t>(file);
    range.low = Read<std::int32_t>(file);
    range.high = Read<std::int32_t>(file);
  }
  id = version != 0 ? Read<std::int32_t>(file) : exchangeNumber;
  if (!Fits(ranges)) return false;
  m_ranges = std::move(ranges);
  ComputeOffsets();
  return true;
}

void CEgdExchange::SaveBase(CFile* file) const {
  Write<std::int16_t>(file, kRecordVersion);
  Write<std::int32_t>(file, exchangeNumber);
  Write<std::int32_t>(file, static_cast<std::int32_t>(m_ranges.size()));
  for (const CEgdRange& range : m_ranges) {
    Write<std::int16_t>(file, 0);
    Write<std::int32_t>(file, range.reference);
    Write<std::int32_t>(file, range.offset);
    Write<std::int32_t>(file, range.low);
    Write<std::int32_t>(file, range.high);
  }
  Write<std::int32_t>(file, id);
}

bool CEgdExchange::LoadRanges(IXmlFile* xml, void* parent, const WCHAR* prefix, ExchangeXmlLog& log) {
  if (Child(xml, parent, prefix, u"RangeList") == nullptr) return false;
  std::vector<CEgdRange> ranges;
  const bool read = ForEachElement(xml, parent, prefix, u"RangeList", u"Range", [&](void* element) {
    CString reference;
    CEgdRange range;
    if (!ReadText(xml, element, prefix, u"Reference", reference) ||
        !ReadInt(xml, element, prefix, u"LowPoint", range.low) ||
        !ReadInt(xml, element, prefix, u"HighPoint", range.high)) {
      return false;
    }
    range.reference = FindReference(static_cast<const WCHAR*>(reference));
    if (!IsWordReference(range.reference)) {
      if ((std::int64_t{range.low} - 1) % 8 != 0) {
        log.BitLowPoint(range.low);
        return false;
      }
      if (range.high % 8 != 0) {
        log.BitHighPoint(range.high);
        return false;
      }
    }
    if (range.high < range.low) {
      log.HighBelowLow(range.high, range.low);
      return false;
    }
    ranges.push_back(range);
    return ranges.size() <= kMaxRanges;
  });
  if (!read || !Fits(ranges)) return false;
  m_ranges = std::move(ranges);
  ComputeOffsets();
  return true;
}

bool CEgdExchange::SaveRanges(IXmlFile* xml, void* parent, const WCHAR* prefix) const {
  void* list = Open(xml, parent, prefix, u"RangeList");
  if (list == nullptr) return false;
  for (const CEgdRange& range : m_ranges) {
    void* element = Open(xml, list, prefix, u"Range");
    if (!WriteText(xml, element, prefix, u"Reference", std::u16string(ReferenceText(range.reference)).c_str()) ||
        !WriteInt(xml, element, prefix, u"LowPoint", range.low) ||
        !WriteInt(xml, element, prefix, u"HighPoint", range.high)) {
      return false;
    }
  }
  return true;
}

namespace {

// The tick's milliseconds since `last`; a tick that is not past it has wrapped.
std::uint32_t ElapsedSince(std::uint32_t last, std::uint32_t now) { return now > last ? now - last : now - last - 1; }

// The elapsed time compared as a signed number with the consumed period plus the time-out.
bool IsLate(std::uint32_t elapsed, const CEgdConsumerExchange& consumer) {
  return std::int64_t{static_cast<std::int32_t>(elapsed)} >
         std::int64_t{consumer.consumedPeriod} + consumer.updateTimeout;
}

}  // namespace

std::optional<Timeliness> CEgdConsumerExchange::ReceiveData(std::span<const std::uint8_t> data, std::uint32_t nowMs) {
  if (static_cast<std::int64_t>(data.size()) != DataLength()) return std::nullopt;
  std::copy(data.begin(), data.end(), Image().begin());
  Timeliness change;
  if (lastUpdateTick != 0) {
    const std::uint32_t elapsed = ElapsedSince(lastUpdateTick, nowMs);
    if (IsLate(elapsed, *this)) {
      if (staleness != 1) change = {Timeliness::Change::Late, elapsed};
      staleness = 1;
    } else {
      if (staleness != 0) change = {Timeliness::Change::InTime, elapsed};
      staleness = 0;
    }
  }
  lastUpdateTick = nowMs;
  return change;
}

bool CEgdConsumerExchange::IsFresh(std::uint32_t nowMs, Timeliness& change) {
  change = {};
  const std::uint32_t elapsed = ElapsedSince(lastUpdateTick, nowMs);
  if (!IsLate(elapsed, *this)) return true;
  if (staleness != 1) change = {Timeliness::Change::Late, elapsed};
  staleness = 1;
  return false;
}

bool CEgdConsumerExchange::Load(CFile* file) {
  if (!LoadBase(file)) return false;
  ReadFileString(file, producerId);
  groupId = Read<std::int32_t>(file);
  consumedPeriod = Read<std::int32_t>(file);
  updateTimeout = Read<std::int32_t>(file);
  return true;
}

void CEgdConsumerExchange::Save(CFile* file) const {
  SaveBase(file);
  WriteFileString(file, producerId);
  Write<std::int32_t>(file, groupId);
  Write<std::int32_t>(file, consumedPeriod);
  Write<std::int32_t>(file, updateTimeout);
}

bool CEgdConsumerExchange::LoadXml(IXmlFile* xml, void* element, const WCHAR* prefix, ExchangeXmlLog& log) {
  return ReadInt(xml, element, prefix, u"ID", id) && ReadInt(xml, element, prefix, u"ExchangeNumber", exchangeNumber) &&
         ReadText(xml, element, prefix, u"ProducerID", producerId) &&
         ReadInt(xml, element, prefix, u"GroupID", groupId) &&
         ReadInt(xml, element, prefix, u"ConsumedPeriod", consumedPeriod) &&
         ReadInt(xml, element, prefix, u"UpdateTimeout", updateTimeout) && LoadRanges(xml, element, prefix, log);
}

bool CEgdConsumerExchange::SaveXml(IXmlFile* xml, void* parent, const WCHAR* prefix) const {
  void* element = Open(xml, parent, prefix, u"ConsumerExchange");
  return element != nullptr && WriteInt(xml, element, prefix, u"ID", id) &&
         WriteInt(xml, element, prefix, u"ExchangeNumber", exchangeNumber) &&
         WriteText(xml, element, prefix, u"ProducerID", producerId) &&
         WriteInt(xml, element, prefix, u"GroupID", groupId) &&
         WriteInt(xml, element, prefix, u"ConsumedPeriod", consumedPeriod) &&
         WriteInt(xml, element, prefix, u"UpdateTimeout", updateTimeout) && SaveRanges(xml, element, prefix);
}

bool CEgdProducerExchange::Load(CFile* file) {
  if (!LoadBase(file)) return false;
  ReadFileString(file, consumedAddress);
  destination = Read<std::uint32_t>(file);
  const auto type = Read<std::int32_t>(file);
  if (type < 0 || type > 2) return false;
  consumedType = static_cast<ConsumedType>(type);
  producerInterval = Read<std::int32_t>(file);
  replyRate = Read<std::int32_t>(file);
  if (replyRate == -1) replyRate = 0;
  return true;
}

void CEgdProducerExchange::Save(CFile* file) const {
  SaveBase(file);
  WriteFileString(file, consumedAddress);
  Write<std::uint32_t>(file, destination);
  Write<std::int32_t>(file, static_cast<std::int32_t>(consumedType));
  Write<std::int32_t>(file, producerInterval);
  Write<std::int32_t>(file, replyRate);
}

bool CEgdProducerExchange::LoadXml(IXmlFile* xml, void* element, const WCHAR* prefix, ExchangeXmlLog& log) {
  CString type;
  if (!ReadInt(xml, element, prefix, u"ID", id) || !ReadInt(xml, element, prefix, u"ExchangeNumber", exchangeNumber) ||
      !ReadText(xml, element, prefix, u"ConsumedType", type)) {
    return false;
  }
  bool known = false;
  for (const ConsumedType each : {ConsumedType::Group, ConsumedType::Address, ConsumedType::Name}) {
    if (text::CompareNoCase(static_cast<const WCHAR*>(type), ConsumedTypeText(each)) == 0) {
      consumedType = each;
      known = true;
    }
  }
  replyRate = -1;
  return known && ReadText(xml, element, prefix, u"ConsumedAddress", consumedAddress) &&
         ReadInt(xml, element, prefix, u"ProducerInterval", producerInterval) && LoadRanges(xml, element, prefix, log);
}

bool CEgdProducerExchange::SaveXml(IXmlFile* xml, void* parent, const WCHAR* prefix) const {
  void* element = Open(xml, parent, prefix, u"ProducerExchange");
  return element != nullptr && WriteInt(xml, element, prefix, u"ID", id) &&
         WriteInt(xml, element, prefix, u"ExchangeNumber", exchangeNumber) &&
         WriteText(xml, element, prefix, u"ConsumedType", ConsumedTypeText(consumedType)) &&
         WriteText(xml, element, prefix, u"ConsumedAddress", consumedAddress) &&
         WriteInt(xml, element, prefix, u"ProducerInterval", producerInterval) && SaveRanges(xml, element, prefix);
}

}  // namespace nx::ge::egd
