// The consumer's receipt path as the receive thread runs it, datagram to image: the packet
// checks, then the consumer of the packet's exchange and producer found and its image filled,
// with 1, 1,000 and 16,000 consumer exchanges of one device, packets cycling over all of them.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <ctime>
#include <memory>
#include <vector>

#include "drivers/ge/drv_ge_egd/device_prop.h"
#include "drivers/ge/drv_ge_egd/packet_checks.h"
#include "drivers/ge/drv_ge_egd/references.h"
#include "drivers/protocols/ge/egd_packet.h"

namespace {

using namespace nx::ge::egd;

double CpuSeconds() { return static_cast<double>(std::clock()) / CLOCKS_PER_SEC; }

constexpr std::uint32_t kProducer = 0x0501010A;  // 10.1.1.5 in network byte order

void BM_ReceivedPackets(benchmark::State& state) {
  const auto exchanges = static_cast<std::uint32_t>(state.range(0));
  CEgdDeviceProp prop(nullptr, nullptr, [](const std::u16string&) {});
  Consumers consumers;
  for (std::uint32_t i = 0; i < exchanges; ++i) {
    auto consumer = std::make_unique<CEgdConsumerExchange>();
    consumer->id = static_cast<std::int32_t>(i);
    consumer->exchangeNumber = static_cast<std::int32_t>(i);
    consumer->producerId = u"10.1.1.5";
    consumer->consumedPeriod = 100;
    consumer->updateTimeout = 50;
    consumer->InsertRange(FindReference(u"%R"), 0, 1, 32);
    consumers.push_back(std::move(consumer));
  }
  prop.SetConsumers(consumers);
  std::vector<std::vector<std::uint8_t>> packets;
  for (std::uint32_t i = 0; i < exchanges; ++i) {
    packets.push_back(nx::protocols::ge::BuildEgdPacket({.producerId = kProducer, .exchangeId = i},
                                                        std::vector<std::uint8_t>(64, 0x11)));
  }
  ConsumerPacketChecks checks;
  std::uint32_t now = 1;
  const auto receive = [&](std::uint32_t producer, std::uint32_t number, std::span<const std::uint8_t> data) {
    return prop.ReceiveExchangeData(producer, number, data, now += 10).has_value();
  };
  // Every exchange once before the count: the steady state, each consumer found before.
  for (const auto& packet : packets) checks.OnPacket(packet, receive, [](const PacketReport&) {});
  std::size_t received = 0;
  std::size_t next = 0;
  const double cpuBefore = CpuSeconds();
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    checks.OnPacket(packets[next], receive,
                    [&](const PacketReport&) { state.SkipWithError("a good packet was refused"); });
    next = (next + 1) % packets.size();
    ++received;
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  state.counters["packets_per_s"] = static_cast<double>(received) / seconds;
  state.counters["cpu_us_per_packet"] = (CpuSeconds() - cpuBefore) * 1e6 / static_cast<double>(received);
}

BENCHMARK(BM_ReceivedPackets)->Arg(1)->Arg(1000)->Arg(16000)->UseRealTime()->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
