// The names items picked from a server's address space get: browse names become tag names and
// tag-group names, a branch path becomes a tag-group path of at most eight levels, and the
// filters of the import browser name the data types they ask the server for. Browse names come
// from the server: every text is checked against its cap before it is used.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/com/vartype.h"

namespace nx::opclink {

inline constexpr std::size_t kMaxTagNameLength = 256;
inline constexpr std::size_t kMaxImportItemIdLength = 1024;
inline constexpr std::size_t kMaxGroupLevels = 8;

// The browse name as a tag name: each period and double quote an underscore, a leading
// underscore the digit 0; nothing for a name longer than 256 characters.
std::optional<std::u16string> SanitizeTagName(std::u16string_view name);
// As SanitizeTagName, and each backslash an underscore too.
std::optional<std::u16string> SanitizeGroupName(std::u16string_view name);

// The tag-group path of a branch path, root (the server's ProgID) first and left out: the first
// eight names joined by backslashes, every further name joined to the eighth by an underscore.
// Empty for the root alone; nothing when a name is too long or a joined last level exceeds 256
// characters.
std::optional<std::u16string> BuildGroupPath(std::span<const std::u16string> path);

// The data type a filter entry asks for ("Float" VT_R4, "Word Array" VT_UI2 | VT_ARRAY, ...),
// VT_EMPTY for "Native" and any text it does not know; and the entry of a data type.
VARTYPE FilterNameToVarType(std::u16string_view name);
std::u16string VarTypeToFilterName(VARTYPE type);

}  // namespace nx::opclink
