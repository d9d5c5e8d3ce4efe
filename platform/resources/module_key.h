// Identity of a loaded module, the same whether it is reached through its handle or
// through an address inside it. Used to key the data (string tables, version record)
// that a module registers about itself.
#pragma once

#include "platform/win/types.h"

namespace nx::resources {

using ModuleKey = const void*;

// Key of the module behind a handle that LoadLibrary or GetModuleHandle gave (null: the
// program).
ModuleKey KeyOfModule(HMODULE module);

// Key of the module whose image holds `address`; null when no module holds it.
ModuleKey KeyOfAddress(const void* address);

// Handle of the program itself.
HMODULE ProgramModule();

}  // namespace nx::resources
