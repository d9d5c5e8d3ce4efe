// Tag and group names made from GE variable names: the characters a tag name may not hold
// replaced by letters, the group path of a structure member, and the depth and length limit
// of group paths.
#pragma once

#include <string>
#include <string_view>

namespace nx::ge::varimport {

inline constexpr std::u16string_view kGlobalGroup = u"Global";
inline constexpr std::u16string_view kSystemGroup = u"System";
inline constexpr std::u16string_view kStructureGroup = u"Structure";
inline constexpr std::u16string_view kSymbolicGroup = u"Symbolic";

// "_Start-Stop" becomes "U_StartM_Stop", "Flow%" "FlowP_", "A.B" "AU_B".
std::u16string SanitizeTagName(std::u16string_view name);
// The groups of a dotted name's parents: "Motor[2].Speed" gives "Motor\Motor[2]", "A.B.C" "A\B".
std::u16string StructureGroupPath(std::u16string_view dottedName);
// At most seven levels (later separators become "_") and 256 characters.
std::u16string LimitGroupPath(std::u16string path);
// The parts joined by '\'.
std::u16string JoinGroups(std::u16string_view first, std::u16string_view second);
// The part of a name after its last '.', or the whole name.
std::u16string_view LastPart(std::u16string_view name);

}  // namespace nx::ge::varimport
