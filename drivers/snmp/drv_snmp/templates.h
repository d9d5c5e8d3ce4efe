// The built-in device templates: for each template the standard MIB modules a device of its
// kind starts with and, as constant data, the tag definitions the tag generation makes for it
// without any MIB file (objects of RFC1213-MIB, UPS-MIB, RMON-MIB, P-BRIDGE-MIB, BRIDGE-MIB and
// MAU-MIB at their registered OIDs), and the seven MIB groups of the customisable profile.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/win/types.h"

namespace nx::snmp {

inline constexpr std::int32_t kTemplateSwitch = 0;
inline constexpr std::int32_t kTemplateSinglePhaseUps = 1;
inline constexpr std::int32_t kTemplateThreePhaseUps = 2;
inline constexpr std::int32_t kTemplateOtherDevice = 3;
inline constexpr std::int32_t kTemplateNone = 4;

// Value type codes of a template row.
inline constexpr std::uint32_t kRowInteger = 1;
inline constexpr std::uint32_t kRowOctetString = 4;
inline constexpr std::uint32_t kRowObjectId = 6;
inline constexpr std::uint32_t kRowIpAddress = 8;
inline constexpr std::uint32_t kRowCounter = 9;
inline constexpr std::uint32_t kRowGauge = 10;
inline constexpr std::uint32_t kRowTimeTicks = 11;
inline constexpr std::uint32_t kRowTrap = 13;

// One tag definition of a template. A per-port row holds "%02d" in its name and "%d" in its
// OID where the port number goes. `instance` 1 to 50 makes the address the OID followed by
// "[instance]"; in a trap row it is the generic trap number. Every table ends with a row
// whose fields are all zero.
struct TemplateItem {
  const char16_t* name;
  const char16_t* module;
  const char16_t* oid;
  std::uint32_t instance;
  std::int32_t readOnly;
  std::uint32_t type;
  const char16_t* description;
};

// The rows of a template, or null for template 4 ("None") and any index above.
const TemplateItem* TemplateTable(std::int32_t index);

// The string-table text of a template's display name: 7008 + index.
UINT TemplateTextId(std::int32_t index);

// The modules the pages put into a device's module list for template 0, 1 or 2 (none for
// another index: the groups of the profile decide).
std::vector<std::u16string> TemplateModules(std::int32_t index);

// A group of the profile, bits 1 to 7: System, Interfaces, AT, IP, ICMP, TCP, UDP.
struct MibGroup {
  const char16_t* displayName;  // as module lists show it, "System (from RFC1213-MIB)"
  const char16_t* module;       // the module read for it
  UINT descriptionId;
  const char16_t* labelPrefix;  // objects of the group begin with it (case ignored)
};
inline constexpr int kMibGroupCount = 7;
// Null for a bit outside 1 to 7.
const MibGroup* MibGroupOf(int bit);

// The module an entry of a module list stands for: a group's display name stands for its
// module (the text after the last blank, less the final ")"); any other entry for itself.
std::u16string ModuleOfListEntry(std::u16string_view entry);

}  // namespace nx::snmp
