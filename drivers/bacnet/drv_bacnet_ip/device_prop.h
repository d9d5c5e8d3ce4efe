// The settings the server keeps with each BACnet device: the APDU limits it accepts, the
// request packing, the command priority of writes, the COV mode, the tag import, and how the
// device is found (Who-Is/I-Am, or a fixed IPv4 address). Binary project only (record
// version 3; versions 0 to 2 lack the later fields, which keep their defaults); an XML project
// keeps none of them. While the device's tags are processed the settings do not change.
#pragma once

#include <cstdint>
#include <string>

#include "drivers/bacnet/drv_bacnet_ip/mem_map.h"
#include "drivers/kit/settings/schema_prop.h"

namespace nx::bacnet {

enum class CovMode : std::uint32_t { Unconfirmed = 0, Confirmed = 1, None = 2 };
enum class ImportMethod : std::uint32_t { Device = 0, CsvFile = 1 };
enum class DiscoveryScope : std::uint32_t { Local = 0, Global = 1, Remote = 2 };

// Generation options.
inline constexpr std::uint32_t kRequiredPropertiesOnly = 0x1;
inline constexpr std::uint32_t kReadWriteWhereAllowed = 0x2;
inline constexpr std::uint32_t kObjectNamesAsGroups = 0x4;

struct BacnetDeviceSettings {
  std::uint32_t maxSegmentsCode = 0;      // 0 unspecified, 1 to 6: 2 to 64 segments, 7 unlimited
  std::uint32_t maxWindowSize = 1;        // 1 to 127
  std::uint32_t maxApduCode = 5;          // ApduLengthFromCode
  std::uint32_t maxItemsPerRequest = 16;  // 1 to 16
  std::uint32_t commandPriority = 8;      // 1 to 16
  CovMode covMode = CovMode::Unconfirmed;
  bool cancelCovOnShutdown = true;
  std::uint32_t covResubscriptionInterval = 60;  // seconds, 0 to 3600
  ImportMethod importMethod = ImportMethod::Device;
  std::u16string importFile;               // the CSV export file's full path
  std::uint32_t importObjectTypes = 0x1B;  // bit n: BACnet object type n (0 to 22) gets tags
  std::uint32_t generationOptions = 0;
  bool discover = true;
  DiscoveryScope discoveryScope = DiscoveryScope::Local;
  std::uint32_t deviceAddress = 0xFFFFFFFF;  // IPv4 when not discovered, first octet most significant
  // Kept in the record and copied, used by nothing.
  std::uint32_t storedApduCode = 5;
  std::uint32_t storedSegmentationCode = 0;

  bool operator==(const BacnetDeviceSettings&) const = default;
};

// 50, 128, 206, 480, 1024 or 1476 bytes for codes 0 to 5; 0 for any other code.
std::uint32_t ApduLengthFromCode(std::uint32_t code);

class CBacnetDeviceProp final : public kit::SchemaProp<BacnetDeviceSettings> {
 public:
  static constexpr WORD kVersion = 3;
  // An import file is at most this many characters.
  static constexpr std::uint32_t kMaxImportFileLength = 65535;

  CBacnetDeviceProp(CTableObj* owner, CBacnetDeviceProp* source);

  // The device's shared property values; they live with the record and are never copied.
  MemMap& Values() { return m_values; }

 protected:
  void AppendSummaryPart(CString& text, const BacnetDeviceSettings& s) override;

 private:
  MemMap m_values;
};

}  // namespace nx::bacnet
