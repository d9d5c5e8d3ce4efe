// The serial driver's pages: the channel's protocol, a device's block sizes and data encoding.
#pragma once

#include <array>

#include "drivers/plc_protocols/common/virel/pages/device_pages.h"

namespace nx::virel_serial::pages {

inline constexpr virel::pages::PageIds kProtocol{20676, 30676, 2000};
inline constexpr virel::pages::PageIds kBlockSizes{5101, 5201, 3000};
inline constexpr virel::pages::PageIds kDataEncoding{5102, 5202, 3001};

inline constexpr std::array<virel::pages::DevicePageEntry, 2> kDevicePages{{
    {virel::pages::DevicePageKind::BlockSizes, kBlockSizes},
    {virel::pages::DevicePageKind::DataEncodingWithImport, kDataEncoding},
}};

}  // namespace nx::virel_serial::pages
