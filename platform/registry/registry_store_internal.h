// The store's operations for the registry calls: keys are reached through handles, and
// every change is made on a copy of the content that replaces it only once the file holds
// it.
#pragma once

#include <functional>
#include <string_view>

#include "platform/registry/registry.h"
#include "platform/registry/registry_tree.h"

namespace nx::registry {

// Runs `read` on the handle's key under the store's lock; its result is the call's.
LONG ReadKey(HKEY handle, const std::function<LONG(const RegKey&)>& read);

// Runs `change` on the handle's key in a copy of the content; when it succeeds, the copy
// is written to the file and becomes the content (ERROR_WRITE_FAULT when it cannot be
// written).
LONG ChangeKey(HKEY handle, const std::function<LONG(RegKey&)>& change);

// Opens (or with `create`, creates) the key at `subKey` below the handle's key and gives
// a new handle to it. `created` (may be null) tells whether the key was made.
LONG OpenKey(HKEY handle, std::u16string_view subKey, bool create, HKEY* result, bool* created);

LONG CloseKey(HKEY handle);

// Deletes the key at `subKey` below the handle's key, or the handle's own key for an
// empty `subKey`, when it has no subkeys.
LONG DeleteKey(HKEY handle, std::u16string_view subKey);

}  // namespace nx::registry
