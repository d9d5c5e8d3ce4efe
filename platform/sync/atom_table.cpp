/*
 * Upper-cases the name's ASCII letters and looks the result up in one mutex-guarded map; a name
 * not yet there gets the next number, and no entry is ever removed.
 */
#include "platform/sync/atom_table.h"

#include <mutex>
#include <string>
#include <unordered_map>

#include "platform/sync/ordered_mutex.h"

namespace nx::sync {
namespace {

std::u16string FoldCase(LPCWSTR name) {
  std::u16string folded;
  for (; *name; ++name) folded.push_back(*name >= u'a' && *name <= u'z' ? static_cast<char16_t>(*name - 32) : *name);
  return folded;
}

struct AtomTable {
  nx::sync::OrderedMutex mutex{nx::sync::LockLevel::kAtomTable};
  std::unordered_map<std::u16string, UINT> numbers;
};

AtomTable& Atoms() {
  // Never destroyed: static initialisers of other modules register names at any time.
  static auto* table = new AtomTable();
  return *table;
}

}  // namespace

UINT RegisterAtomName(LPCWSTR name) {
  if (!name || !*name) return 0;
  std::u16string key = FoldCase(name);
  AtomTable& atoms = Atoms();
  std::lock_guard lock(atoms.mutex);
  if (auto found = atoms.numbers.find(key); found != atoms.numbers.end()) return found->second;
  // Since entries are never erased, the map's size is the count of numbers given out: with two
  // names stored, the third gets 0xC002.
  const UINT next = kFirstRegisteredAtom + static_cast<UINT>(atoms.numbers.size());
  if (next > kLastRegisteredAtom) return 0;
  atoms.numbers.emplace(std::move(key), next);
  return next;
}

}  // namespace nx::sync
