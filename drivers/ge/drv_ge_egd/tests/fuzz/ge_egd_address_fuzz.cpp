// EGD tag addresses of any text and data type against a device with word and bit ranges: the
// check must neither crash nor read out of bounds, and a valid address's normal form must
// check again to itself with the type and access the check settled.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "drivers/ge/drv_ge_egd/device_prop.h"
#include "drivers/ge/drv_ge_egd/egd_address.h"
#include "drivers/ge/drv_ge_egd/references.h"

namespace {

using namespace nx::ge::egd;

CEgdDeviceProp& Device() {
  static CEgdDeviceProp* const prop = [] {
    auto* made = new CEgdDeviceProp(nullptr);
    Consumers consumers;
    auto consumer = std::make_unique<CEgdConsumerExchange>();
    consumer->id = 1;
    consumer->InsertRange(FindReference(u"%R"), 0, 1, 100);
    consumer->InsertRange(FindReference(u"%M"), 1, 1, 64);
    consumers.push_back(std::move(consumer));
    made->SetConsumers(consumers);
    Producers producers;
    auto producer = std::make_unique<CEgdProducerExchange>();
    producer->id = 2;
    producer->InsertRange(FindReference(u"%I"), 0, 9, 1400);
    producer->InsertRange(FindReference(u"%AQ"), 1, 1, 8);
    producers.push_back(std::move(producer));
    made->SetProducers(producers);
    return made;
  }();
  return *prop;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  int type = static_cast<int>(data[0] % 34) - 1;
  int access = static_cast<int>(data[1] % 3) - 1;
  std::u16string text;
  for (std::size_t i = 2; i < size; ++i) text += static_cast<char16_t>(data[i]);
  EgdAddress address;
  if (CheckEgdAddress(Device(), text, type, access, address) != EgdAddressCode::Valid) return 0;
  const std::u16string normal = EgdNormalForm(address);
  int typeAgain = type;
  int accessAgain = access;
  EgdAddress again;
  if (CheckEgdAddress(Device(), normal, typeAgain, accessAgain, again) != EgdAddressCode::Valid ||
      EgdNormalForm(again) != normal || typeAgain != type || accessAgain != access) {
    std::abort();
  }
  return 0;
}
