// Module string tables: every module (the program or a shared library) keeps its
// user-visible texts in a C++ table of numeric IDs and registers it for itself with a
// static StringTableRegistrar:
//
//   namespace {
//   constexpr nx::resources::StringEntry kStrings[] = {
//       {1004, u"Driver failed to initialize."},
//   };
//   const nx::resources::StringTableRegistrar kStringTable{kStrings};
//   }  // namespace
//
// The registrar finds its module from its own address, so the object must live in the
// module whose texts it holds (a static of that module), and the table must outlive it.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/win/types.h"

namespace nx::resources {

struct StringEntry {
  UINT id;
  const char16_t* text;
};

class StringTableRegistrar {
 public:
  explicit StringTableRegistrar(std::span<const StringEntry> table);
  ~StringTableRegistrar();
  StringTableRegistrar(const StringTableRegistrar&) = delete;
  StringTableRegistrar& operator=(const StringTableRegistrar&) = delete;

  std::span<const StringEntry> Table() const { return m_table; }

 private:
  std::span<const StringEntry> m_table;
};

// The text of `id` in the module's tables (null module: the program), or nothing when
// the module has no such ID.
std::optional<std::u16string> LoadString(HMODULE module, UINT id);

// The IDs of every text of the module's tables, in registration order: an ID given twice
// appears twice (only its first text is ever found).
std::vector<UINT> ListStringIds(HMODULE module);

// The text of `id` in the tables of the module whose image holds `address`: how code finds
// its own module's texts without knowing its handle.
std::optional<std::u16string> LoadStringOfModuleAt(const void* address, UINT id);

// "<<Message text unavailable for ID '%d'>>" with the ID: what stands for a missing text.
std::u16string MissingTextPlaceholder(UINT id);

// The text of `id`, or the placeholder when the module has no such ID.
std::u16string LoadStringOrPlaceholder(HMODULE module, UINT id);

}  // namespace nx::resources
