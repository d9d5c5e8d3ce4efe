// One-call reads of registry values with the caller's default for whatever is missing.
#pragma once

#include <string>
#include <string_view>

#include "platform/registry/registry.h"

namespace nx::registry {

// The REG_DWORD value `name` of the key `path` below `root` (a hive or an open key);
// `fallback` when the key or the value is missing or the value is not a 4-byte REG_DWORD.
DWORD ReadDword(HKEY root, std::u16string_view path, std::u16string_view name, DWORD fallback);

// The text of a REG_SZ or REG_EXPAND_SZ value (unexpanded) up to its first zero;
// `fallback` when the key or the value is missing or the value is of another type.
std::u16string ReadString(HKEY root, std::u16string_view path, std::u16string_view name, std::u16string_view fallback);

}  // namespace nx::registry
