// The Ethernet driver's device pages: the port, block sizes and data encoding.
#pragma once

#include <array>

#include "drivers/plc_protocols/common/virel/pages/device_pages.h"

namespace nx::virel_tcp::pages {

inline constexpr virel::pages::PageIds kEthernet{5101, 5201, 3000};
inline constexpr virel::pages::PageIds kBlockSizes{5102, 5202, 3001};
inline constexpr virel::pages::PageIds kDataEncoding{5103, 5203, 3002};

inline constexpr std::array<virel::pages::DevicePageEntry, 3> kDevicePages{{
    {virel::pages::DevicePageKind::Ethernet, kEthernet},
    {virel::pages::DevicePageKind::BlockSizes, kBlockSizes},
    {virel::pages::DevicePageKind::DataEncoding, kDataEncoding},
}};

}  // namespace nx::virel_tcp::pages
