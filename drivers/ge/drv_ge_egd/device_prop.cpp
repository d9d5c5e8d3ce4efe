#include "drivers/ge/drv_ge_egd/device_prop.h"

#include <utility>

#include "common/contract/tag_database_container.h"
#include "common/tables/file_string.h"
#include "common/tables/record_fields.h"
#include "common/tables/table_obj.h"
#include "common/xml/xml_file.h"
#include "drivers/ge/drv_ge_egd/ip_text.h"
#include "drivers/ge/drv_ge_egd/references.h"
#include "drivers/ge/drv_ge_egd/strings.h"
#include "drivers/kit/settings/xml_elements.h"
#include "platform/sync/scoped_lock.h"
#include "platform/text/compare.h"

namespace nx::ge::egd {
namespace {

using tables::records::Read;
using tables::records::Write;
using PropLock = sync::ScopedLock<CCustomProp>;
using namespace kit::xml_elements;

template <class... Args>
CString Text(UINT id, const Args&... args) {
  CString format;
  format.LoadString(id);
  CString text;
  text.Format(format, args...);
  return text;
}

template <class Exchange>
std::vector<std::unique_ptr<Exchange>> Duplicates(const std::vector<std::unique_ptr<Exchange>>& exchanges) {
  std::vector<std::unique_ptr<Exchange>> copies;
  copies.reserve(exchanges.size());
  for (const auto& exchange : exchanges) copies.push_back(exchange->Clone());
  return copies;
}

}  // namespace

bool IsValidAliasName(const CString& name) {
  for (int i = 0; i < name.GetLength(); ++i) {
    const WCHAR c = name[i];
    const bool letter = (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
    if (!letter && !(c >= u'0' && c <= u'9') && c != u'_') return false;
  }
  return true;
}

// The device, channel and file names the XML messages carry, and where the messages go.
class CEgdDeviceProp::XmlLog final : public ExchangeXmlLog {
 public:
  XmlLog(CEgdDeviceProp& prop, CXmlFile* xml) : m_prop(prop) {
    if (CTableObj* device = prop.GetOwner(); device != nullptr) {
      m_device = device->GetName();
      if (CTableObj* channel = device->GetParent(); channel != nullptr) m_channel = channel->GetName();
    }
    if (xml != nullptr) m_file = xml->GetPath();
  }

  template <class... Args>
  void Refused(UINT id, const Args&... args) {
    Log(Text(id, args..., m_device, m_channel, m_file));
  }
  void Log(const CString& text) {
    if (m_prop.m_log) m_prop.m_log(std::u16string(static_cast<const WCHAR*>(text)));
  }

  void BitLowPoint(std::int32_t low) override { Refused(strings::kBitLowPoint, low); }
  void BitHighPoint(std::int32_t high) override { Refused(strings::kBitHighPoint, high); }
  void HighBelowLow(std::int32_t high, std::int32_t low) override { Refused(strings::kHighBelowLow, high, low); }

 private:
  CEgdDeviceProp& m_prop;
  CString m_device;
  CString m_channel;
  CString m_file;
};

CEgdDeviceProp::CEgdDeviceProp(CTableObj* device, const CEgdDeviceProp* source, MessageLog log)
    : CCustomProp(device, kVersion), m_log(std::move(log)) {
  if (source == nullptr) return;
  if (!m_log) m_log = source->m_log;
  m_aliases = source->m_aliases;
  m_consumers = Duplicates(source->m_consumers);
  m_producers = Duplicates(source->m_producers);
  m_consumersChanged = source->m_consumersChanged;
  m_producersChanged = source->m_producersChanged;
}

void CEgdDeviceProp::Copy(const CCustomProp& other) { CCustomProp::Copy(other); }

int CEgdDeviceProp::Load(CFile* file) {
  CCustomProp::Load(file);
  std::vector<CEgdAlias> aliases;
  Consumers consumers;
  Producers producers;
  const auto aliasCount = Read<std::int32_t>(file);
  if (aliasCount < 0 || static_cast<std::size_t>(aliasCount) > kMaxAliases) return 0;
  for (std::int32_t i = 0; i < aliasCount; ++i) {
    Read<std::int16_t>(file);
    CEgdAlias& alias = aliases.emplace_back();
    ReadFileString(file, alias.name);
    ReadFileString(file, alias.ipAddress);
  }
  const auto consumerCount = Read<std::int32_t>(file);
  if (consumerCount < 0 || static_cast<std::size_t>(consumerCount) > kMaxExchanges) return 0;
  for (std::int32_t i = 0; i < consumerCount; ++i) {
    auto consumer = std::make_unique<CEgdConsumerExchange>();
    if (!consumer->Load(file)) return 0;
    consumers.push_back(std::move(consumer));
  }
  const auto producerCount = Read<std::int32_t>(file);
  if (producerCount < 0 || static_cast<std::size_t>(producerCount) > kMaxExchanges) return 0;
  for (std::int32_t i = 0; i < producerCount; ++i) {
    auto producer = std::make_unique<CEgdProducerExchange>();
    if (!producer->Load(file)) return 0;
    producers.push_back(std::move(producer));
  }
  {
    PropLock lock(*this);
    m_aliases = std::move(aliases);
    m_consumers = std::move(consumers);
    m_producers = std::move(producers);
    m_consumersChanged = m_producersChanged = true;
  }
  SetVersion(kVersion);
  return 1;
}

int CEgdDeviceProp::Save(CFile* file) {
  SetVersion(kVersion);
  CCustomProp::Save(file);
  Write<std::int32_t>(file, static_cast<std::int32_t>(m_aliases.size()));
  for (const CEgdAlias& alias : m_aliases) {
    Write<std::int16_t>(file, 0);
    WriteFileString(file, alias.name);
    WriteFileString(file, alias.ipAddress);
  }
  Write<std::int32_t>(file, static_cast<std::int32_t>(m_consumers.size()));
  for (const auto& consumer : m_consumers) consumer->Save(file);
  Write<std::int32_t>(file, static_cast<std::int32_t>(m_producers.size()));
  for (const auto& producer : m_producers) producer->Save(file);
  return 1;
}

bool CEgdDeviceProp::LoadAliasesXml(IXmlFile* xml, void* element, const WCHAR* prefix, XmlLog& log) {
  return ForEachElement(xml, element, prefix, u"AliasList", u"Alias", [&](void* entry) {
    CEgdAlias alias;
    if (!ReadText(xml, entry, prefix, u"Name", alias.name)) return false;
    if (!IsValidAliasName(alias.name)) {
      log.Log(Text(strings::kAliasNameCharacters));
      return false;
    }
    if (!ReadText(xml, entry, prefix, u"IPAddress", alias.ipAddress)) return false;
    if (!IsValidIpText(static_cast<const WCHAR*>(alias.ipAddress))) {
      log.Refused(strings::kInvalidIpAddress, alias.ipAddress);
      return false;
    }
    if (m_aliases.size() == kMaxAliases) return false;
    m_aliases.push_back(alias);
    return true;
  });
}

bool CEgdDeviceProp::LoadConsumersXml(IXmlFile* xml, void* configuration, const WCHAR* prefix, XmlLog& log) {
  return ForEachElement(xml, configuration, prefix, u"ConsumerExchangeList", u"ConsumerExchange", [&](void* entry) {
    auto consumer = std::make_unique<CEgdConsumerExchange>();
    if (!consumer->LoadXml(xml, entry, prefix, log)) return false;
    for (const auto& earlier : m_consumers) {
      if (earlier->id == consumer->id) {
        log.Refused(strings::kDuplicateConsumerId, consumer->id);
        return false;
      }
    }
    if (!IsValidIpText(static_cast<const WCHAR*>(consumer->producerId))) {
      log.Refused(strings::kInvalidProducerId, consumer->producerId);
      return false;
    }
    for (const auto& earlier : m_consumers) {
      if (earlier->exchangeNumber == consumer->exchangeNumber &&
          text::CompareNoCase(static_cast<const WCHAR*>(earlier->producerId),
                              static_cast<const WCHAR*>(consumer->producerId)) == 0) {
        log.Refused(strings::kDuplicateConsumerExchange, consumer->exchangeNumber, consumer->producerId);
        return false;
      }
    }
    if (m_consumers.size() == kMaxExchanges) return false;
    m_consumers.push_back(std::move(consumer));
    return true;
  });
}

bool CEgdDeviceProp::LoadProducersXml(IXmlFile* xml, void* configuration, const WCHAR* prefix, XmlLog& log) {
  return ForEachElement(xml, configuration, prefix, u"ProducerExchangeList", u"ProducerExchange", [&](void* entry) {
    auto producer = std::make_unique<CEgdProducerExchange>();
    if (!producer->LoadXml(xml, entry, prefix, log)) return false;
    for (const auto& earlier : m_producers) {
      if (earlier->exchangeNumber == producer->exchangeNumber) {
        log.Refused(strings::kDuplicateProducerExchange, producer->exchangeNumber);
        return false;
      }
    }
    // A name is taken unresolved while there are no aliases to resolve it with.
    const std::optional<std::uint32_t> destination = Resolve(producer->consumedType, producer->consumedAddress);
    if (destination) {
      producer->destination = *destination;
    } else if (producer->consumedType != ConsumedType::Name || !m_aliases.empty()) {
      return false;
    }
    if (m_producers.size() == kMaxExchanges) return false;
    m_producers.push_back(std::move(producer));
    return true;
  });
}

bool CEgdDeviceProp::Load(CXmlFile* xml, void* element, const WCHAR* prefix) {
  XmlLog log(*this, xml);
  m_aliases.clear();
  m_consumers.clear();
  m_producers.clear();
  m_consumersChanged = m_producersChanged = true;
  SetVersion(kVersion);
  if (!LoadAliasesXml(xml, element, prefix, log)) return false;
  void* configuration = Child(xml, element, prefix, u"ExchangeConfiguration");
  return configuration == nullptr ||
         (LoadConsumersXml(xml, configuration, prefix, log) && LoadProducersXml(xml, configuration, prefix, log));
}

bool CEgdDeviceProp::Save(CXmlFile* xml, void* element, const WCHAR* prefix) {
  void* aliases = Open(xml, element, prefix, u"AliasList");
  if (aliases == nullptr) return false;
  for (const CEgdAlias& alias : m_aliases) {
    void* entry = Open(xml, aliases, prefix, u"Alias");
    if (!WriteText(xml, entry, prefix, u"Name", alias.name) ||
        !WriteText(xml, entry, prefix, u"IPAddress", alias.ipAddress)) {
      return false;
    }
  }
  void* configuration = Open(xml, element, prefix, u"ExchangeConfiguration");
  void* consumers = Open(xml, configuration, prefix, u"ConsumerExchangeList");
  if (consumers == nullptr) return false;
  for (const auto& consumer : m_consumers) {
    if (!consumer->SaveXml(xml, consumers, prefix)) return false;
  }
  void* producers = Open(xml, configuration, prefix, u"ProducerExchangeList");
  if (producers == nullptr) return false;
  for (const auto& producer : m_producers) {
    if (!producer->SaveXml(xml, producers, prefix)) return false;
  }
  return true;
}

void CEgdDeviceProp::AppendRanges(CString& text, const CEgdExchange& exchange) const {
  const std::vector<CEgdRange>& ranges = exchange.Ranges();
  for (std::size_t i = 0; i < ranges.size(); ++i) {
    const CEgdRange& range = ranges[i];
    text += Text(strings::kSummaryRange, static_cast<int>(i));
    text += Text(strings::kSummaryOffset, range.offset);
    text += Text(strings::kSummaryReference, CString(std::u16string(ReferenceText(range.reference)).c_str()));
    text += Text(strings::kSummaryLowPoint, range.low);
    text += Text(strings::kSummaryHighPoint, range.high);
  }
}

void CEgdDeviceProp::GetSettingsText(CString& text) {
  try {
    CString summary;
    if (!m_aliases.empty()) summary += Text(strings::kSummaryNames);
    for (const CEgdAlias& alias : m_aliases) summary += Text(strings::kSummaryAlias, alias.name, alias.ipAddress);
    for (const auto& consumer : m_consumers) {
      summary += Text(strings::kSummaryConsumer, consumer->exchangeNumber);
      summary += Text(strings::kSummaryProducerId, consumer->producerId);
      summary += Text(strings::kSummaryGroupId, consumer->groupId);
      summary += Text(strings::kSummaryConsumedPeriod, consumer->consumedPeriod);
      summary += Text(strings::kSummaryTimeout, consumer->updateTimeout);
      AppendRanges(summary, *consumer);
    }
    for (const auto& producer : m_producers) {
      summary += Text(strings::kSummaryProducer, producer->exchangeNumber);
      summary += Text(strings::kSummaryConsumedType, ConsumedTypeText(producer->consumedType));
      summary += Text(strings::kSummaryConsumedAddress, producer->consumedAddress);
      summary += Text(strings::kSummaryInterval, producer->producerInterval);
      AppendRanges(summary, *producer);
    }
    text += summary;
  } catch (...) {
    // A summary that cannot be built is left out whole.
  }
}

std::vector<CEgdAlias> CEgdDeviceProp::CopyAliases() {
  PropLock lock(*this);
  return m_aliases;
}

Consumers CEgdDeviceProp::CopyConsumers() {
  PropLock lock(*this);
  return Duplicates(m_consumers);
}

Producers CEgdDeviceProp::CopyProducers() {
  PropLock lock(*this);
  return Duplicates(m_producers);
}

bool CEgdDeviceProp::OwnerInUse() { return GetOwner() != nullptr && GetOwner()->GetRefCount() != 0; }

bool CEgdDeviceProp::SetAliases(const std::vector<CEgdAlias>& aliases) {
  if (OwnerInUse() || aliases.size() > kMaxAliases) return false;
  {
    PropLock lock(*this);
    m_aliases = aliases;
  }
  SetModified(true);
  return true;
}

bool CEgdDeviceProp::SetConsumers(const Consumers& consumers) {
  if (OwnerInUse() || consumers.size() > kMaxExchanges) return false;
  {
    PropLock lock(*this);
    m_consumers = Duplicates(consumers);
    m_consumersChanged = true;
  }
  SetModified(true);
  return true;
}

bool CEgdDeviceProp::SetProducers(const Producers& producers) {
  if (OwnerInUse() || producers.size() > kMaxExchanges) return false;
  {
    PropLock lock(*this);
    m_producers = Duplicates(producers);
    m_producersChanged = true;
  }
  SetModified(true);
  return true;
}

std::optional<std::uint32_t> CEgdDeviceProp::Resolve(ConsumedType type, const CString& text) const {
  const std::u16string_view view(static_cast<const WCHAR*>(text));
  switch (type) {
    case ConsumedType::Group: {
      if (view.empty()) return std::nullopt;
      std::uint32_t group = 0;
      for (const char16_t c : view) {
        if (c < u'0' || c > u'9') return std::nullopt;
        group = group * 10 + (c - u'0');
        if (group > 32) return std::nullopt;
      }
      return group;
    }
    case ConsumedType::Address:
      return IpTextToAddress(view);
    case ConsumedType::Name:
      for (const CEgdAlias& alias : m_aliases) {
        if (text::CompareNoCase(static_cast<const WCHAR*>(alias.name), view) == 0) {
          return IpTextToAddress(static_cast<const WCHAR*>(alias.ipAddress));
        }
      }
      return std::nullopt;
  }
  return std::nullopt;
}

std::optional<std::uint32_t> CEgdDeviceProp::ResolveConsumedAddress(ConsumedType type, const CString& text) {
  PropLock lock(*this);
  return Resolve(type, text);
}

std::optional<std::uint32_t> CEgdDeviceProp::FindAlias(const CString& name) {
  return ResolveConsumedAddress(ConsumedType::Name, name);
}

std::optional<std::int32_t> CEgdDeviceProp::FindAndValidateAddress(const EgdAddress& address) {
  PropLock lock(*this);
  auto check = [&address](const auto& exchanges) -> std::optional<std::int32_t> {
    for (const auto& exchange : exchanges) {
      if (exchange->id != address.exchangeId) continue;
      const std::vector<CEgdRange>& ranges = exchange->Ranges();
      if (address.rangeIndex < 0 || address.rangeIndex >= static_cast<std::int64_t>(ranges.size())) return std::nullopt;
      const CEgdRange& range = ranges[static_cast<std::size_t>(address.rangeIndex)];
      if (range.reference != address.reference || !PointFitsRange(address, range.low, range.high)) return std::nullopt;
      return exchange->exchangeNumber;
    }
    return std::nullopt;
  };
  return address.kind == EgdKind::Producer ? check(m_producers) : check(m_consumers);
}

void CEgdDeviceProp::GenerateTags(CTagDatabaseContainer& tags) {
  PropLock lock(*this);
  auto generate = [&tags](const CEgdExchange& exchange, bool producer) {
    const WCHAR kind = producer ? u'P' : u'C';
    GeneratedTagEntry entry;
    entry.groupPath = Text(producer ? strings::kProducerGroup : strings::kConsumerGroup, exchange.id);
    entry.scanRate = 100;
    entry.access = producer ? 1 : 0;
    entry.respectFlag = 1;
    const std::vector<CEgdRange>& ranges = exchange.Ranges();
    for (std::size_t i = 0; i < ranges.size(); ++i) {
      const CEgdRange& range = ranges[i];
      const CString letters(std::u16string(ReferenceText(range.reference).substr(1)).c_str());
      entry.dataType = IsWordReference(range.reference) ? DATATYPE_WORD : DATATYPE_BOOLEAN;
      const int number = static_cast<int>(i) + 1;
      for (std::int64_t point = range.low; point <= range.high; ++point) {
        const int p = static_cast<int>(point);
        entry.name.Format(u"%c%05d_%05d_%s%05d", kind, exchange.id, number, letters, p);
        entry.address.Format(u"%c%d:%d:%s%d", kind, exchange.id, number, letters, p);
        tags.AddTag(entry);
      }
    }
  };
  for (const auto& consumer : m_consumers) generate(*consumer, false);
  for (const auto& producer : m_producers) generate(*producer, true);
}

bool CEgdDeviceProp::TakeConsumersChanged() {
  PropLock lock(*this);
  return std::exchange(m_consumersChanged, false);
}

bool CEgdDeviceProp::TakeProducersChanged() {
  PropLock lock(*this);
  return std::exchange(m_producersChanged, false);
}

}  // namespace nx::ge::egd
