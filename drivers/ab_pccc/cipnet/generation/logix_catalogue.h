// The structures Logix controllers predefine (TIMER, COUNTER, MESSAGE, the motion, alarm and
// function-block types...), by name, so that a tag of such a type can be expanded into its
// members. Built once, by the first import that needs it, and read unchanged afterwards by
// every import of every channel; entries whose members are not known here have none, so
// their tags yield no members.
#pragma once

#include <array>
#include <memory>
#include <string_view>

#include "drivers/ab_pccc/cipnet/generation/logix_types.h"

namespace nx::cipnet {

inline constexpr std::size_t kCatalogueEntries = 95;

class StructCatalogue {
 public:
  StructCatalogue();
  // The entry of that exact name, or null.
  const LogixDataType* Find(std::u16string_view name) const;
  const std::array<std::unique_ptr<LogixDataType>, kCatalogueEntries>& Entries() const { return m_entries; }

 private:
  std::array<std::unique_ptr<LogixDataType>, kCatalogueEntries> m_entries;
};

// The catalogue, built by the first caller; callers at the same time wait for that build.
const StructCatalogue& ImportCatalogue();
// The catalogue once built, else null.
const StructCatalogue* BuiltCatalogue();

}  // namespace nx::cipnet
