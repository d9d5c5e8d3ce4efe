// The runtime's accessors of an EGD device's configuration: tag values from and into the
// images, received data into consumers, what producers send, and what the sockets need.
#include <arpa/inet.h>

#include <algorithm>
#include <utility>

#include "drivers/ge/drv_ge_egd/device_prop.h"
#include "drivers/ge/drv_ge_egd/ip_text.h"
#include "drivers/ge/drv_ge_egd/point_values.h"
#include "drivers/ge/drv_ge_egd/tag_fields.h"
#include "drivers/protocols/ge/egd_packet.h"
#include "platform/sync/scoped_lock.h"

namespace nx::ge::egd {

namespace {

using PropLock = sync::ScopedLock<CCustomProp>;

constexpr auto kGroupCount = static_cast<std::int32_t>(protocols::ge::kEgdGroups);

template <typename Exchanges>
auto* FindById(const Exchanges& exchanges, std::int32_t id) {
  for (const auto& exchange : exchanges) {
    if (exchange->id == id) return exchange.get();
  }
  return static_cast<typename Exchanges::value_type::pointer>(nullptr);
}

}  // namespace

EgdTagFields TagFieldsOf(const EgdAddress& address) {
  return {.kind = address.kind,
          .isArray = address.IsArray(),
          .reference = static_cast<std::int16_t>(address.reference),
          .exchangeId = static_cast<std::int32_t>(address.exchangeId),
          .exchangeNumber = address.exchangeNumber,
          .rangeIndex = static_cast<std::int32_t>(address.rangeIndex),
          .point = static_cast<std::int32_t>(address.point),
          .rows = static_cast<std::int32_t>(address.IsArray() ? address.rows : 0),
          .columns = static_cast<std::int32_t>(address.IsArray() ? address.columns : 0),
          .arrayBytes = static_cast<std::int32_t>(address.arrayBytes)};
}

bool CEgdDeviceProp::ReadTagValue(CScanTag& record, std::uint32_t nowMs, Timeliness& change,
                                  std::int32_t& exchangeNumber) {
  change = {};
  const EgdTagFields& fields = FieldsOf(record);
  PropLock lock(*this);
  if (fields.kind == EgdKind::Producer) {
    const CEgdProducerExchange* producer = FindById(m_producers, fields.exchangeId);
    return producer != nullptr && ReadPointValue(*producer, fields, record.dataType, record.value);
  }
  CEgdConsumerExchange* consumer = FindById(m_consumers, fields.exchangeId);
  if (consumer == nullptr) return false;
  exchangeNumber = consumer->exchangeNumber;
  return consumer->IsFresh(nowMs, change) && ReadPointValue(*consumer, fields, record.dataType, record.value);
}

bool CEgdDeviceProp::WriteTagValue(CScanTag& record) {
  const EgdTagFields& fields = FieldsOf(record);
  if (fields.kind != EgdKind::Producer) return false;
  PropLock lock(*this);
  for (const auto& producer : m_producers) {
    if (producer->exchangeNumber == fields.exchangeNumber) {
      return WritePointValue(*producer, fields, record.dataType, record.writeValue);
    }
  }
  return false;
}

std::optional<Timeliness> CEgdDeviceProp::ReceiveExchangeData(std::uint32_t producer, std::uint32_t number,
                                                              std::span<const std::uint8_t> data, std::uint32_t nowMs) {
  PropLock lock(*this);
  auto receives = [&](std::size_t index) {
    const CEgdConsumerExchange& consumer = *m_consumers[index];
    return static_cast<std::uint32_t>(consumer.exchangeNumber) == number &&
           IpTextToAddress(static_cast<const WCHAR*>(consumer.producerId)) == producer;
  };
  const std::uint64_t key = (std::uint64_t{number} << 32) | producer;
  if (const auto known = m_receivers.find(key);
      known != m_receivers.end() && known->second < m_consumers.size() && receives(known->second)) {
    return m_consumers[known->second]->ReceiveData(data, nowMs);
  }
  for (std::size_t i = 0; i < m_consumers.size(); ++i) {
    if (static_cast<std::uint32_t>(m_consumers[i]->exchangeNumber) != number || !receives(i)) continue;
    if (m_receivers.size() >= 2 * m_consumers.size()) m_receivers.clear();
    m_receivers[key] = i;
    return m_consumers[i]->ReceiveData(data, nowMs);
  }
  return std::nullopt;
}

std::optional<ProducerData> CEgdDeviceProp::GetProducerData(std::size_t index) {
  PropLock lock(*this);
  if (index >= m_producers.size()) return std::nullopt;
  const CEgdProducerExchange& producer = *m_producers[index];
  ProducerData out;
  out.destination = producer.consumedType == ConsumedType::Group
                        ? htonl(protocols::ge::EgdGroupAddress(producer.destination))
                        : producer.destination;
  out.exchangeNumber = static_cast<std::uint32_t>(producer.exchangeNumber);
  out.intervalMs = producer.producerInterval;
  const auto length = static_cast<std::size_t>(std::clamp<std::int32_t>(producer.DataLength(), 0, kMaxImageBytes));
  out.data.assign(producer.Image().begin(), producer.Image().begin() + static_cast<std::ptrdiff_t>(length));
  return out;
}

ConsumerGroups CEgdDeviceProp::GetConsumerGroupMask(bool force) {
  PropLock lock(*this);
  ConsumerGroups groups;
  groups.changed = std::exchange(m_consumersChanged, false) || force;
  groups.count = m_consumers.size();
  if (groups.changed) {
    for (const auto& consumer : m_consumers) {
      if (consumer->groupId >= 1 && consumer->groupId <= kGroupCount) groups.mask |= 1u << (consumer->groupId - 1);
    }
  }
  return groups;
}

ProducerCount CEgdDeviceProp::GetProducerCount(bool force) {
  PropLock lock(*this);
  return {.changed = std::exchange(m_producersChanged, false) || force, .count = m_producers.size()};
}

bool CEgdDeviceProp::IsProducerMulticast(std::size_t index) {
  PropLock lock(*this);
  return index < m_producers.size() && m_producers[index]->consumedType == ConsumedType::Group;
}

}  // namespace nx::ge::egd
