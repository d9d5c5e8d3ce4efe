// SNMP tag addresses. Five forms, tried in this order: internal tags ("_ScanRateFloor"),
// event tags ("EVENT_3_2"), network-analyst tags ("NA_BUIN_05(MA)"), trap tags
// ("TRAP_V1:.1.3.6.1.4.1.9:G6:S3[0]") and object tags (an OID, numbers or names of the loaded
// MIB modules, with an optional "[n]" and a suffix "(PV)", "(DT)", "(MA[n])" or "(T)"). One
// parser serves the address check and the scan, so a valid address parses the same way both
// times; the canonical text of a valid address parses again to the same record.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

class CModelInfo;

namespace nx::snmp {

inline constexpr const char16_t* kModelName = u"Managed Device";

// The model's index (0) for its name in any case, else -1.
int ModelIndex(std::u16string_view modelName);
// "Generic", the older name, in any case becomes the model's name; any other stays.
std::u16string NewModelName(std::u16string_view modelName);

inline constexpr int kMaxOidLength = 128;

// Derived values of an object's history.
inline constexpr std::int32_t kDerivedNone = 0;
inline constexpr std::int32_t kDerivedPreviousValue = 1;
inline constexpr std::int32_t kDerivedDeltaTime = 2;
inline constexpr std::int32_t kDerivedMovingAverage = 3;

// Analyst objects.
inline constexpr std::int32_t kAnalystInbound = 1;
inline constexpr std::int32_t kAnalystOutbound = 2;
inline constexpr std::int32_t kAnalystStatus = 3;
inline constexpr std::int32_t kAnalystSwitchStatus = 4;

// Internal tags.
inline constexpr std::int32_t kInternalScanRateFloor = 1;
inline constexpr std::int32_t kInternalScanRateFloorLock = 2;

struct CSnmpParsedAddress {
  std::int32_t modelIndex = 0;
  std::int16_t booleanMarker = 0;  // object form: 1 for a Boolean tag, else -1
  std::u16string canonical;
  std::array<std::uint32_t, kMaxOidLength> oid{};
  std::int32_t oidLength = 0;
  std::int32_t trapFlag = 0;
  std::int32_t eventFlag = 0;
  std::int32_t countFlag = 0;
  std::int32_t arrayFlag = 0;
  std::int32_t arrayCount = 0;  // object form: elements; trap form: the trap's field index
  std::int32_t mibNodeType = 0;
  std::int32_t eventNumber = 0;
  std::int32_t eventField = 0;
  std::int32_t internalTagId = 0;
  std::int32_t analystObject = 0;
  std::int32_t analystPort = 0;
  std::int32_t derivedValue = kDerivedNone;
  std::int32_t movingAveragePoints = 0;
  std::int32_t trapGeneric = -1;
  std::int32_t trapSpecific = -1;
  std::int32_t trapVersion = 1;  // 0 SNMPv1 trap, 1 SNMPv2c notification
  std::int32_t trapPort = 0;
  std::uint8_t trapSuffixMarker = 0;

  bool operator==(const CSnmpParsedAddress&) const = default;
};

// What the parsers need of the device.
struct AddressDevice {
  std::u16string modelName{kModelName};
  std::int32_t analystPorts = 1;  // NetworkAnalystNumPorts
};

// The address check codes (driver_hooks.h) of the form the address has; `dataType` and
// `access` come in as asked (-1: not specified) and leave as the tag must take them.
int ParseSnmpAddress(const AddressDevice& device, std::u16string_view address, int& dataType, int& access,
                     CSnmpParsedAddress& record);
int ParseSnmpInternalAddress(std::u16string_view address, int& dataType, int& access, CSnmpParsedAddress& record);
int ParseSnmpEventAddress(std::u16string_view address, int& dataType, int& access, CSnmpParsedAddress& record);
int ParseSnmpAnalystAddress(const AddressDevice& device, std::u16string_view address, int& dataType, int& access,
                            CSnmpParsedAddress& record);
int ParseSnmpTrapAddress(std::u16string_view address, int& dataType, int& access, CSnmpParsedAddress& record);
int ParseSnmpOidAddress(std::u16string_view address, int& dataType, int& access, CSnmpParsedAddress& record);

// The text that replaces a valid address.
std::u16string CanonicalText(const CSnmpParsedAddress& record);

// The model's address hints and its two internal tags.
void AddSnmpAddressHints(CModelInfo& info);
void AddSnmpInternalTags(CModelInfo& info);

}  // namespace nx::snmp
