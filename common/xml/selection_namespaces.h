// The prefixes that element searches in a read document resolve: parsed from the
// declarations callers register, each of the form xmlns:prefix='URI' (or with double
// quotes), several separated by white space.
#pragma once

#include <optional>
#include <string>
#include <unordered_map>

#include "platform/mfc/cstring_array.h"

namespace nx::xml {

// The namespace URI (UTF-8) of each bound prefix.
using NamespaceBindings = std::unordered_map<std::string, std::string>;

// The bindings of all declarations, a later binding of a prefix replacing an earlier one;
// nothing when one of them is malformed. A default namespace declaration (xmlns='URI')
// binds no prefix and is skipped, as XPath steps never use it.
std::optional<NamespaceBindings> ParseNamespaceDeclarations(const CStringArray& declarations);

}  // namespace nx::xml
