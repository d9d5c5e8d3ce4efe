// How the names of an export file become tag and group names in the device's naming style:
// Legacy keeps letters, digits and '_' only; Enhanced replaces only what a tag or group name
// cannot hold ('.', '"', and in group names '\'); any other style takes names as they are.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace nx::hc900 {

// The characters a name of the file may have at most.
inline constexpr std::size_t kMaxExportNameLength = 256;

// The tag name of `text`, not yet made unique; nothing when the text is empty or too long.
std::optional<std::u16string> CoerceTagName(std::u16string_view text, std::int32_t style);
// The group name of a block, not yet made unique; nothing when empty or too long.
std::optional<std::u16string> CoerceBlockName(std::u16string_view text, std::int32_t style);

// "BLOCK.PV" in block "BLOCK" is "PV": the block's name and the character after it go when
// more follows.
std::u16string_view StripBlockPrefix(std::u16string_view text, std::u16string_view block);

// A partitioned listing's tag name "X.Y.Z": the prefix "X" (empty without '.') and the name
// "Y_Z" ('.' and '"' replaced, a leading '_' made '0').
struct PartitionName {
  std::u16string prefix;
  std::u16string name;
};
PartitionName SplitPartitionTagName(std::u16string_view text);

// The group of a partitioned listing's record: "partition\type\prefix" (without the prefix
// when it is empty), '\' in each part, '.' and '"' in the path made '_', a leading '_' 'A'.
std::u16string BuildPartitionGroup(std::u16string_view partition, std::u16string_view type, std::u16string_view prefix);

}  // namespace nx::hc900
