// The registry's content as plain values: hives of keys holding subkeys and typed values.
// Copyable, so that a change can be made on a copy and kept only once it is saved.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/win/types.h"

namespace nx::registry {

struct RegValue {
  std::u16string name;
  DWORD type = 0;
  std::vector<BYTE> data;
};

struct RegKey {
  std::u16string name;
  std::uint64_t id = 0;          // identity of this key for the handles open on it
  std::vector<RegKey> subkeys;   // ordered by name, without case
  std::vector<RegValue> values;  // in the order first set

  RegKey* FindSubkey(std::u16string_view subkeyName);
  const RegKey* FindSubkey(std::u16string_view subkeyName) const;
  // Inserts a new subkey in name order and returns it.
  RegKey& AddSubkey(std::u16string_view subkeyName, std::uint64_t newId);
  bool EraseSubkey(std::u16string_view subkeyName);

  const RegValue* FindValue(std::u16string_view valueName) const;
  // Replaces the data and type of a value of that name, or appends a new value.
  void SetValue(std::u16string_view valueName, DWORD type, std::vector<BYTE> data);
  bool EraseValue(std::u16string_view valueName);
};

enum class Hive { ClassesRoot, CurrentUser, LocalMachine };
inline constexpr std::size_t kHiveCount = 3;

// The name a hive has in paths and in the store file ("HKEY_LOCAL_MACHINE").
std::u16string_view HiveName(Hive hive);

struct Hives {
  std::array<RegKey, kHiveCount> roots;

  RegKey& Root(Hive hive) { return roots[static_cast<std::size_t>(hive)]; }
  const RegKey& Root(Hive hive) const { return roots[static_cast<std::size_t>(hive)]; }
};

// Empty hives; the roots take the ids 1 to kHiveCount.
Hives EmptyHives();
inline constexpr std::uint64_t kFirstKeyId = kHiveCount + 1;

// The names of a backslash-separated key path; empty names (doubled or outer
// backslashes) are dropped.
std::vector<std::u16string> SplitKeyPath(std::u16string_view path);

}  // namespace nx::registry
