// The process's one registry store: the content, the file behind it and the open
// handles. By default the file is "registry.reg" in the program folder, read on first
// use; tests point the store at a file of their own.
#pragma once

#include <string>
#include <string_view>

namespace nx::registry {

// Backs the registry with the file at `path` from now on: what the store held is dropped,
// every handle opened so far becomes invalid, and the file is read (a missing file is an
// empty registry). For tests, which seed the file first or fill the store through the
// registry calls.
void UseStoreFile(std::u16string_view path);

// The file behind the registry.
std::u16string StoreFile();

}  // namespace nx::registry
