// The keywords of CSV export files: object types and properties in lower case with hyphens,
// compared case-sensitively.
#pragma once

#include <cstdint>
#include <string_view>

namespace nx::bacnet {

// -1 for a text that is no keyword.
std::int32_t FindObjectTypeKeyword(std::u16string_view text);
std::int32_t FindPropertyKeyword(std::u16string_view text);
// Empty for a property without a keyword.
std::u16string_view PropertyKeyword(std::int32_t property);

}  // namespace nx::bacnet
