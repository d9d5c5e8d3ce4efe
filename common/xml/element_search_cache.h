// The searches a read document's lookups make, kept by the names callers give: a project's
// load asks for the same few element names in every record, and each name is checked,
// converted and its prefix resolved only the first time it is asked for.
#pragma once

#include <array>
#include <optional>
#include <string>

#include "common/xml/child_elements.h"
#include "common/xml/selection_namespaces.h"
#include "common/xml/xml_names.h"

namespace nx::xml {

class ElementSearchCache {
 public:
  // Keeps a reference to the bindings: they outlive the cache.
  explicit ElementSearchCache(const NamespaceBindings& namespaces) : m_namespaces(namespaces) {}
  // The dictionary of the read document searched (see ChildElementSearch); set before the
  // first search.
  void SetNames(xmlDict* names) { m_names = names; }
  ElementSearchCache(const ElementSearchCache&) = delete;
  ElementSearchCache& operator=(const ElementSearchCache&) = delete;

  // The search for that name (prefix null or empty: none), or null when it is not a valid
  // element name. Valid until the next call.
  const ChildElementSearch* Find(const WCHAR* prefix, const WCHAR* name);

 private:
  // A name as the caller gave it and its search; entries are compared by text, so a caller's
  // buffer that now holds another name finds that one.
  struct Entry {
    std::u16string prefix;
    std::u16string name;
    ElementName element;
    std::optional<ChildElementSearch> search;
  };
  static constexpr std::size_t kEntries = 64;
  static constexpr std::size_t kProbes = 4;

  const NamespaceBindings& m_namespaces;
  xmlDict* m_names = nullptr;
  std::array<Entry, kEntries> m_entries;
};

}  // namespace nx::xml
