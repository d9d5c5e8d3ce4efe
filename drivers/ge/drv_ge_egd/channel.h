// The EGD driver's object for one channel. On the framework's ticks it serves the tag requests
// from the device's exchange images (reads of stale consumers fail), every 5000 ms rebuilds the
// consumer socket and the producer sockets where the configuration or the adapter changed (and
// retries those that failed), and hands generated tags to the server. Receipt and sends run on
// the channel's event loop; they reach the configuration only through its own lock.
//
// The sockets never outlive the device whose configuration they read: a tick that finds the
// channel's device gone or replaced closes them first.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "drivers/ge/drv_ge_egd/consumer_socket.h"
#include "drivers/ge/drv_ge_egd/packet_checks.h"
#include "drivers/ge/drv_ge_egd/producer_socket.h"
#include "drivers/kit/transport/event_loop.h"
#include "platform/win/types.h"

class CChannel;
class CChannelContext;
class CDevice;
class CScanTag;

namespace nx::ge::egd {

class CEgdDeviceProp;

class CEgdChannel final {
 public:
  static constexpr DWORD kRefreshMs = 5000;
  static constexpr int kRequestsPerTick = 513;

  CEgdChannel(CChannelContext* context, CChannel* channel);
  ~CEgdChannel();
  CEgdChannel(const CEgdChannel&) = delete;
  CEgdChannel& operator=(const CEgdChannel&) = delete;

  void Tick(DWORD elapsedMs);
  void ReceiveByte(BYTE, DWORD) {}
  void DecodeTagValue(CScanTag*) {}
  void AutoGenerateTagDatabase(CDevice*) { m_generationPending = true; }

 private:
  // A datagram received by the consumer socket (on the loop's thread).
  void OnPacket(CEgdDeviceProp& prop, std::span<const std::uint8_t> datagram);
  void ServeRequests();
  void ServeRequest(CScanTag* record);
  void RefreshSockets();
  void RefreshConsumer(std::uint32_t adapter);
  void RefreshProducers(std::uint32_t adapter);
  void OpenProducer(std::size_t index, std::uint32_t adapter);
  void CloseSockets();
  void GenerateTags();
  // The channel's adapter in host byte order; kAnyAddress for the default one.
  std::uint32_t Adapter() const;
  // The device of the channel, closing the sockets when it is not the one they serve.
  CDevice* FollowDevice();

  CChannelContext* const m_context;
  CChannel* const m_channel;
  kit::EventLoop m_loop;
  CDevice* m_device = nullptr;  // the device the sockets serve
  CEgdDeviceProp* m_prop = nullptr;
  std::unique_ptr<ConsumerSocket> m_consumer;
  std::vector<std::unique_ptr<ProducerSocket>> m_producers;
  ConsumerPacketChecks m_checks;  // on the loop's thread only
  DWORD m_sinceRefreshMs = kRefreshMs;
  std::int64_t m_consumerAdapter = -1;
  std::int64_t m_producerAdapter = -1;
  bool m_allProducers = false;
  bool m_generationPending = false;
};

}  // namespace nx::ge::egd
