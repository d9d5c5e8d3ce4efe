/*
 * Name lookup and editing for the registry tree, and the splitting of key paths into names.
 * Finding, replacing, ordering and erasing all rest on the same comparison without case, so a name
 * means the same key or value in each of them. Pointers and references handed out point into the
 * vectors and hold only until that vector is next changed.
 */
#include "platform/registry/registry_tree.h"

#include <algorithm>

#include "platform/text/compare.h"

namespace nx::registry {
namespace {

bool SameName(std::u16string_view a, std::u16string_view b) { return text::CompareNoCase(a, b) == 0; }

template <typename Items>
auto FindNamed(Items& items, std::u16string_view name) {
  return std::find_if(items.begin(), items.end(), [name](const auto& item) { return SameName(item.name, name); });
}

}  // namespace

RegKey* RegKey::FindSubkey(std::u16string_view subkeyName) {
  const auto it = FindNamed(subkeys, subkeyName);
  return it == subkeys.end() ? nullptr : &*it;
}

const RegKey* RegKey::FindSubkey(std::u16string_view subkeyName) const {
  const auto it = FindNamed(subkeys, subkeyName);
  return it == subkeys.end() ? nullptr : &*it;
}

// Does not look for a key of the same name: a duplicate would go in right behind the first, where
// FindSubkey does not reach it.
RegKey& RegKey::AddSubkey(std::u16string_view subkeyName, std::uint64_t newId) {
  const auto at = std::find_if(subkeys.begin(), subkeys.end(), [subkeyName](const RegKey& key) {
    return text::CompareNoCase(key.name, subkeyName) > 0;
  });
  RegKey added;
  added.name = subkeyName;
  added.id = newId;
  return *subkeys.insert(at, std::move(added));
}

bool RegKey::EraseSubkey(std::u16string_view subkeyName) {
  const auto it = FindNamed(subkeys, subkeyName);
  if (it == subkeys.end()) return false;
  subkeys.erase(it);
  return true;
}

const RegValue* RegKey::FindValue(std::u16string_view valueName) const {
  const auto it = FindNamed(values, valueName);
  return it == values.end() ? nullptr : &*it;
}

void RegKey::SetValue(std::u16string_view valueName, DWORD type, std::vector<BYTE> data) {
  const auto it = FindNamed(values, valueName);
  if (it == values.end()) {
    values.push_back(RegValue{std::u16string(valueName), type, std::move(data)});
  } else {
    // The stored name and position stay, so setting INTERLEAVE over Interleave keeps the first
    // spelling.
    it->type = type;
    it->data = std::move(data);
  }
}

bool RegKey::EraseValue(std::u16string_view valueName) {
  const auto it = FindNamed(values, valueName);
  if (it == values.end()) return false;
  values.erase(it);
  return true;
}

std::u16string_view HiveName(Hive hive) {
  switch (hive) {
    case Hive::ClassesRoot:
      return u"HKEY_CLASSES_ROOT";
    case Hive::CurrentUser:
      return u"HKEY_CURRENT_USER";
    case Hive::LocalMachine:
      return u"HKEY_LOCAL_MACHINE";
  }
  return {};
}

Hives EmptyHives() {
  Hives hives;
  for (std::size_t i = 0; i < kHiveCount; ++i) {
    // Relies on the enumerators counting from 0 in the order of the roots.
    hives.roots[i].name = HiveName(static_cast<Hive>(i));
    hives.roots[i].id = i + 1;
  }
  return hives;
}

std::vector<std::u16string> SplitKeyPath(std::u16string_view path) {
  std::vector<std::u16string> names;
  while (!path.empty()) {
    // Without a further backslash, find gives npos and the minimum makes it the rest of the path.
    // For \A\\B the ends are 0, 1, 0 and 1, which leaves the names A and B.
    const std::size_t end = std::min(path.find(u'\\'), path.size());
    if (end > 0) names.emplace_back(path.substr(0, end));
    path.remove_prefix(std::min(end + 1, path.size()));
  }
  return names;
}

}  // namespace nx::registry
