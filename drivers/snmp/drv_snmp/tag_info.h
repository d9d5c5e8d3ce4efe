// The driver's record behind every scan tag, built from the parsed address when the tag is
// added to the scan and freed when the framework releases the tag.
#pragma once

#include <array>
#include <cstdint>

#include "drivers/snmp/drv_snmp/addresses.h"
#include "drivers/vallib_3/tag_fields.h"

class CScanTag;

namespace nx::snmp {

class CSnmpMonitoredObject;
class CNetworkAnalyst;

enum class TagKind : std::uint32_t {
  Object = 0,    // one OID
  Event = 1,     // a trap event or the count of events
  Trap = 2,      // a field of the last matching trap (also an object with the trap suffix)
  Instance = 3,  // instance n of a table column, read by a walk
  Analyst = 4,   // a network-analyst figure
  Internal = 5,  // a setting of the device
};

struct CSnmpTagInfo {
  bool noSuchNameReported = false;
  bool countTag = false;
  TagKind kind = TagKind::Object;
  std::uint32_t internalTagId = 0;
  std::uint32_t suffixKind = kDerivedNone;
  std::uint32_t analystItem = 0;
  std::uint32_t trapVersion = 1;
  std::uint32_t mibNodeType = 0;
  bool sendFailureReported = false;
  std::int32_t eventNumber = -1;
  std::int32_t eventField = -1;
  std::array<std::uint32_t, kMaxOidLength> oid{};
  std::uint32_t oidLength = 0;
  std::uint32_t instanceNumber = 0;
  std::uint32_t averagePoints = 5;
  std::uint32_t port = 0;
  std::uint32_t statusLimit0 = 1;
  std::uint32_t statusLimit1 = 0;
  std::int32_t genericTrap = -1;
  std::int32_t specificTrap = -1;
  bool trapSuffixMarker = false;
  // noSuchObject and noSuchInstance are reported once per tag, and not after the agent said
  // the tag is not writable.
  bool noSuchObjectReported = false;
  bool noSuchInstanceReported = false;
  bool noSuchReportsSuppressed = false;
  // The registry's object of an object, trap or instance tag, and the device's analyst of an
  // analyst tag (registry.h); null for the other kinds.
  CSnmpMonitoredObject* object = nullptr;
  CNetworkAnalyst* analyst = nullptr;
};

// What the scan tag's driver area holds: the record, owned by the scan tag.
struct SnmpTagFields {
  CSnmpTagInfo* info = nullptr;
};

}  // namespace nx::snmp
