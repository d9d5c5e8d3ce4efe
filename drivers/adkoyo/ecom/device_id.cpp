#include "drivers/adkoyo/ecom/device_id.h"

#include "drivers/adkoyo/common/ethernet_device_id.h"

namespace nx::ecom {

std::optional<std::uint32_t> ParseDeviceId(std::u16string_view text) { return adkoyo::ParseEthernetDeviceId(text); }

std::optional<std::u16string> NormalDeviceId(std::u16string_view text) { return adkoyo::NormalEthernetDeviceId(text); }

}  // namespace nx::ecom
