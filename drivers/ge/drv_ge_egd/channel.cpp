#include "drivers/ge/drv_ge_egd/channel.h"

#include <arpa/inet.h>
#include <sched.h>

#include <optional>

#include "common/contract/channel.h"
#include "common/contract/device.h"
#include "common/contract/tag_database_container.h"
#include "drivers/ge/drv_ge_egd/device_prop.h"
#include "drivers/ge/drv_ge_egd/exchange.h"
#include "drivers/ge/drv_ge_egd/strings.h"
#include "drivers/vallib_3/scan/scan_tag.h"
#include "drivers/vallib_3/services.h"
#include "platform/net/interfaces.h"
#include "platform/win/clock.h"

namespace nx::ge::egd {

namespace {

constexpr std::uint32_t kNoAdapterSet = 0xFFFFFFFFu;

// The address producers name when no adapter is chosen: the first interface that is up and
// not the loopback (the host name may well resolve to a loopback address), else the loopback.
std::uint32_t DefaultProducerId() {
  for (const net::IPv4Interface& interface : net::ListIPv4Interfaces()) {
    if (interface.flags.up && !interface.flags.loopback) return interface.address;
  }
  return htonl(net::kLoopbackAddress);
}

void LogTimeliness(const Timeliness& change, std::int32_t exchangeNumber, const std::u16string& producer) {
  if (change.change == Timeliness::Change::Late) {
    FwLogMessage(strings::kLate, exchangeNumber, static_cast<int>(change.elapsedMs));
  } else if (change.change == Timeliness::Change::InTime) {
    FwLogMessage(strings::kInTime, exchangeNumber, producer.c_str());
  }
}

CEgdDeviceProp* PropOf(CDevice* device) {
  return device != nullptr ? dynamic_cast<CEgdDeviceProp*>(device->GetCustomProp()) : nullptr;
}

}  // namespace

CEgdChannel::CEgdChannel(CChannelContext* context, CChannel* channel) : m_context(context), m_channel(channel) {
  m_loop.Start();
}

CEgdChannel::~CEgdChannel() {
  CloseSockets();
  m_loop.Stop();
}

void CEgdChannel::Tick(DWORD elapsedMs) {
  FollowDevice();
  ServeRequests();
  m_sinceRefreshMs += elapsedMs;
  if (m_sinceRefreshMs >= kRefreshMs) {
    m_sinceRefreshMs = 0;
    RefreshSockets();
  }
  if (m_generationPending) GenerateTags();
}

// ---- requests ----

void CEgdChannel::ServeRequests() {
  for (int served = 0; served < kRequestsPerTick; ++served) {
    CScanTag* record = FwGetNextRequest(m_context, 0);
    if (record == nullptr) return;
    ServeRequest(record);
    sched_yield();
  }
}

void CEgdChannel::ServeRequest(CScanTag* record) {
  CEgdDeviceProp* prop = PropOf(record->device);
  if (record->flags.writeRequest) {
    const bool written = prop != nullptr && prop->WriteTagValue(*record);
    FwCompleteWrite(record, written, true, CScanTag::kHandleList, true);
    return;
  }
  Timeliness change;
  std::int32_t exchangeNumber = 0;
  if (prop != nullptr && prop->ReadTagValue(*record, GetTickCount(), change, exchangeNumber)) {
    FwTagUpdate(record, true, nullptr, nullptr);
  } else {
    LogTimeliness(change, exchangeNumber, u"");
    FwTagInvalidate(record, nullptr, nullptr);
  }
}

// ---- sockets ----

std::uint32_t CEgdChannel::Adapter() const {
  DWORD address = kNoAdapterSet;
  if (m_channel != nullptr) m_channel->GetNetworkAdapterInfo(&address);
  return address == kNoAdapterSet ? net::kAnyAddress : address;
}

CDevice* CEgdChannel::FollowDevice() {
  CDevice* device = m_channel != nullptr ? m_channel->GetDevice(0) : nullptr;
  if (device != m_device) {
    CloseSockets();
    m_device = device;
    m_prop = PropOf(device);
  }
  return device;
}

void CEgdChannel::RefreshSockets() {
  if (m_prop == nullptr) return;
  const std::uint32_t adapter = Adapter();
  RefreshConsumer(adapter);
  RefreshProducers(adapter);
}

void CEgdChannel::RefreshConsumer(std::uint32_t adapter) {
  const bool force = m_consumer == nullptr || m_consumerAdapter != adapter;
  m_consumerAdapter = adapter;
  const ConsumerGroups groups = m_prop->GetConsumerGroupMask(force);
  if (!groups.changed) return;
  m_consumer.reset();
  if (groups.count == 0) return;
  CEgdDeviceProp* prop = m_prop;
  auto socket = std::make_unique<ConsumerSocket>(
      m_loop, adapter, groups.mask,
      [this, prop](std::span<const std::uint8_t> datagram) { OnPacket(*prop, datagram); });
  if (socket->Open()) m_consumer = std::move(socket);
}

void CEgdChannel::RefreshProducers(std::uint32_t adapter) {
  const bool force = m_producerAdapter != adapter;
  m_producerAdapter = adapter;
  const ProducerCount producers = m_prop->GetProducerCount(force);
  if (producers.changed) {
    m_producers.clear();
    m_producers.resize(producers.count);
    m_allProducers = true;
    for (std::size_t i = 0; i < producers.count; ++i) OpenProducer(i, adapter);
    return;
  }
  if (m_allProducers) return;
  m_allProducers = true;
  for (std::size_t i = 0; i < m_producers.size() && i < producers.count; ++i) {
    if (m_producers[i] == nullptr) OpenProducer(i, adapter);
  }
}

void CEgdChannel::OpenProducer(std::size_t index, std::uint32_t adapter) {
  const std::uint32_t producerId = adapter == net::kAnyAddress ? DefaultProducerId() : htonl(adapter);
  auto socket =
      std::make_unique<ProducerSocket>(m_loop, *m_prop, index, m_prop->IsProducerMulticast(index), adapter, producerId);
  if (socket->Open(m_channel != nullptr ? m_channel->GetNetworkAdapterInfo(nullptr) : nullptr)) {
    m_producers[index] = std::move(socket);
  } else {
    m_allProducers = false;
  }
}

void CEgdChannel::CloseSockets() {
  m_consumer.reset();
  m_producers.clear();
  m_consumerAdapter = -1;
  m_producerAdapter = -1;
}

void CEgdChannel::OnPacket(CEgdDeviceProp& prop, std::span<const std::uint8_t> datagram) {
  m_checks.OnPacket(
      datagram,
      [&prop](std::uint32_t producer, std::uint32_t number, std::span<const std::uint8_t> data) {
        const std::optional<Timeliness> change = prop.ReceiveExchangeData(producer, number, data, GetTickCount());
        if (change) LogTimeliness(*change, static_cast<std::int32_t>(number), AddressText(producer));
        return change.has_value();
      },
      [](const PacketReport& report) {
        const std::u16string producer = AddressText(report.producer);
        const auto number = static_cast<int>(report.exchangeNumber);
        if (report.id == strings::kUnsupportedVersion) {
          FwLogMessage(report.id, number, report.version, producer.c_str());
        } else {
          FwLogMessage(report.id, number, producer.c_str());
        }
      });
}

// ---- tag generation ----

void CEgdChannel::GenerateTags() {
  m_generationPending = false;
  CTagDatabaseContainer tags(64);
  CDevice* device = m_channel != nullptr ? m_channel->GetDevice(0) : nullptr;
  tags.SetDevice(device);
  if (CEgdDeviceProp* prop = PropOf(device)) prop->GenerateTags(tags);
  FwAddGeneratedTags(m_context, &tags);
}

}  // namespace nx::ge::egd
