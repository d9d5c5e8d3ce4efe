// The prefixes that element searches in a read document resolve: parsed from the
// declarations callers register, each of the form xmlns:prefix='URI' (or with double
// quotes), several separated by white space.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/mfc/cstring_array.h"

namespace nx::xml {

// Prefix and namespace URI (UTF-8) pairs.
using NamespaceBindings = std::vector<std::pair<std::string, std::string>>;

// The bindings of all declarations, in order; nothing when one of them is malformed. A
// default namespace declaration (xmlns='URI') binds no prefix and is skipped, as XPath
// steps never use it.
std::optional<NamespaceBindings> ParseNamespaceDeclarations(const CStringArray& declarations);

}  // namespace nx::xml
