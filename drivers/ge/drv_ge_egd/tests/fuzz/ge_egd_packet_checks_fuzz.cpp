// Received EGD datagrams of any bytes through the consumer's checks into a device with two
// consumers (exchange 10 of 10.1.1.5 with 8 bytes, exchange 10 of 10.1.1.6 with a bit range):
// nothing may crash or read out of bounds, a packet a consumer takes must hold exactly its
// data length.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <span>

#include "drivers/ge/drv_ge_egd/device_prop.h"
#include "drivers/ge/drv_ge_egd/packet_checks.h"
#include "drivers/ge/drv_ge_egd/references.h"

namespace {

using namespace nx::ge::egd;

std::unique_ptr<CEgdConsumerExchange> Consumer(std::int32_t id, const WCHAR* producer, const WCHAR* reference,
                                               std::int32_t high) {
  auto consumer = std::make_unique<CEgdConsumerExchange>();
  consumer->id = id;
  consumer->exchangeNumber = 10;
  consumer->producerId = producer;
  consumer->groupId = 0;
  consumer->consumedPeriod = 100;
  consumer->updateTimeout = 50;
  consumer->InsertRange(FindReference(reference), 0, 1, high);
  return consumer;
}

CEgdDeviceProp& Device() {
  static CEgdDeviceProp* prop = [] {
    auto* made = new CEgdDeviceProp(nullptr, nullptr, [](const std::u16string&) {});
    Consumers consumers;
    consumers.push_back(Consumer(1, u"10.1.1.5", u"%R", 4));
    consumers.push_back(Consumer(2, u"10.1.1.6", u"%I", 16));
    made->SetConsumers(consumers);
    return made;
  }();
  return *prop;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static ConsumerPacketChecks checks;
  static std::uint32_t now = 1;
  CEgdDeviceProp& prop = Device();
  checks.OnPacket(
      std::span<const std::uint8_t>(data, size),
      [&](std::uint32_t producer, std::uint32_t number, std::span<const std::uint8_t> image) {
        const bool taken = prop.ReceiveExchangeData(producer, number, image, now += 37).has_value();
        if (taken && image.size() != 8 && image.size() != 2) std::abort();
        if (taken && size != 32 + image.size()) std::abort();
        return taken;
      },
      [](const PacketReport& report) {
        if (report.id == 0) std::abort();
      });
  return 0;
}
