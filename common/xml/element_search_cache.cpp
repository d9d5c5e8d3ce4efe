#include "common/xml/element_search_cache.h"

#include <cstdint>
#include <string_view>

namespace nx::xml {

namespace {

std::u16string_view TextOf(const WCHAR* text) { return text ? std::u16string_view(text) : std::u16string_view(); }

// Whether a caller's text (null reads as empty) is the kept one, read no further than the
// first difference.
bool IsKeptText(const std::u16string& kept, const WCHAR* text) {
  if (text == nullptr) return kept.empty();
  for (std::size_t i = 0; i < kept.size(); ++i) {
    if (text[i] != kept[i]) return false;
  }
  return text[kept.size()] == 0;
}

// Callers mostly pass the same literal for the same name: its address picks where the entry
// is looked for first (spread by the multiplication, as literals lie close together).
std::size_t HomeOf(const WCHAR* name, std::size_t entries) {
  const std::uint64_t mixed = reinterpret_cast<std::uintptr_t>(name) * 0x9E3779B97F4A7C15ull;
  return static_cast<std::size_t>(mixed >> 32) % entries;
}

}  // namespace

const ChildElementSearch* ElementSearchCache::Find(const WCHAR* prefix, const WCHAR* name) {
  const std::size_t home = HomeOf(name, kEntries);
  Entry* free = nullptr;
  for (std::size_t probe = 0; probe < kProbes; ++probe) {
    Entry& entry = m_entries[(home + probe) % kEntries];
    if (!entry.search) {
      if (free == nullptr) free = &entry;
    } else if (IsKeptText(entry.name, name) && IsKeptText(entry.prefix, prefix)) {
      return &*entry.search;
    }
  }
  std::optional<ElementName> element = ValidElementName(prefix, name);
  if (!element) return nullptr;
  // A full neighbourhood gives up its first entry.
  Entry& entry = free != nullptr ? *free : m_entries[home];
  entry.search.reset();
  entry.prefix = TextOf(prefix);
  entry.name = TextOf(name);
  entry.element = std::move(*element);
  entry.search.emplace(m_namespaces, entry.element, m_names);
  return &*entry.search;
}

}  // namespace nx::xml
