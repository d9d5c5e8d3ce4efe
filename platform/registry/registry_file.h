// The text form of the registry's content, as the store file holds it (UTF-8):
//
//   [HKEY_LOCAL_MACHINE\Software\Company\Product]
//   "Interleave"=dword:00000010
//   "Name"="Modbus \"Serial\""
//   @="the key's default value"
//   "Table"=hex(3):01,02,ff
//
// One bracketed line per key, giving its full path, followed by its values. A value is a
// quoted name (or @ for the default value), '=', then its data: dword: with eight hex
// digits for a 4-byte REG_DWORD, a quoted text for a REG_SZ holding one text and its
// zero, else hex(type): with the bytes. In quoted texts \\ and \" stand for themselves
// and \xHH for a control character. Blank lines and lines starting with ';' are ignored,
// and so are lines that do not parse.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/registry/registry_tree.h"

namespace nx::registry {

std::string WriteRegistryText(const Hives& hives);

// Keys read get ids from `nextId` on, which is advanced past them.
Hives ReadRegistryText(std::string_view text, std::uint64_t& nextId);

}  // namespace nx::registry
