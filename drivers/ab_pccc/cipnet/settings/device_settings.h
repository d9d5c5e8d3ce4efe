// Every setting of one device of the driver, with the rules the pages, the loaders and the
// connection share: the array block sizes offered, the watchdog's timeout multiplier, the
// bits of the two option words.
#pragma once

#include <array>
#include <cstdint>

#include "common/values/datatype.h"
#include "drivers/protocols/pccc/slc_modules.h"
#include "platform/mfc/cstring.h"

namespace nx::cipnet {

inline constexpr std::uint16_t kDefaultPort = 44818;
inline constexpr std::uint32_t kDefaultWatchdog = 32;
inline constexpr std::uint32_t kDefaultArrayBlockSize = 120;
inline constexpr std::array<std::uint32_t, 8> kArrayBlockSizes{30, 60, 120, 240, 480, 960, 1920, 3840};
inline constexpr std::array<std::uint32_t, 5> kWatchdogs{8, 16, 32, 64, 128};
inline constexpr std::array<std::uint32_t, 4> kRequestSizes{32, 64, 128, 232};
inline constexpr std::uint32_t kDefaultRequestSize = 232;
inline constexpr std::uint32_t kOldRequestSize = 236;
inline constexpr std::uint32_t kDefaultElementLimit = 2000;
inline constexpr const WCHAR* kDefaultImportFile = u"*.l5k";

inline constexpr std::uint32_t kTransportUdp = 0;
inline constexpr std::uint32_t kTransportTcp = 1;

enum Protocol : std::uint32_t { kSymbolic = 0, kPhysicalNonBlocking = 1, kPhysicalBlocking = 2 };
enum ImportMethod : std::uint32_t { kImportFromDevice = 0, kImportFromFile = 1 };
enum TagHierarchy : std::uint32_t { kCondensed = 0, kExpanded = 1 };

// The bits of the first option word.
inline constexpr std::uint32_t kArrayLimitImposed = 1u << 0;
inline constexpr std::uint32_t kDisplayDescriptions = 1u << 1;
inline constexpr std::uint32_t kLimitNameLength = 1u << 2;
inline constexpr std::uint32_t kPerformanceStatistics = 1u << 3;
// The bit of the second.
inline constexpr std::uint32_t kBlockWriteFunctionFiles = 1u << 0;

struct LogixDeviceSettings {
  std::uint16_t logixPort = kDefaultPort;
  std::uint16_t gatewayPort = kDefaultPort;
  std::uint32_t watchdog = kDefaultWatchdog;  // seconds
  std::uint32_t arrayBlockSize = kDefaultArrayBlockSize;
  std::uint32_t transport = kTransportTcp;
  std::int32_t defaultType = DATATYPE_FLOAT;
  CString importFile{kDefaultImportFile};
  std::uint32_t elementLimit = kDefaultElementLimit;
  std::uint32_t options = kDisplayDescriptions;
  std::uint32_t requestSize = kDefaultRequestSize;
  pccc::SlcSlotTable slots{};  // every byte 255: never configured
  std::uint32_t importMethod = kImportFromDevice;
  std::uint32_t protocol = kPhysicalNonBlocking;
  std::uint32_t functionFileOptions = 0;
  std::uint32_t tagHierarchy = kExpanded;

  bool Option(std::uint32_t bit) const { return (options & bit) != 0; }
};

// A block size a request can carry: none (which would divide by zero) and more than the largest
// block the pages offer read as the default; any other size stays as it was set.
std::uint32_t UsableArrayBlockSize(std::uint32_t size);
// The Forward Open timeout multiplier code of a watchdog (seconds) at a requested packet
// interval (microseconds, at least 1000): 1 to 7 for 8 to 512 intervals, else 0.
int TimeoutMultiplierCode(std::uint32_t watchdogSeconds, std::uint32_t rpiMicroseconds);

}  // namespace nx::cipnet
