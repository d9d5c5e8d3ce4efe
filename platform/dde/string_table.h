// The process-wide table behind string handles. Texts equal but for letter case share one
// entry (and one number), which keeps the spelling it was made with. An entry lives while any
// instance holds a reference to it (DdeCreateStringHandleW, DdeKeepStringHandle) or the
// library itself does (registered names, conversations, links, transactions on their way).
#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>

#include "platform/sync/handle_table.h"
#include "platform/sync/ordered_mutex.h"
#include "platform/win/types.h"

namespace nx::dde {

inline constexpr std::size_t kMaxStringLength = 255;

class StringTable {
 public:
  static StringTable& Instance();

  // The entry's number with one more reference of the instance; 0 for an empty text or one
  // longer than kMaxStringLength, or when the table is full.
  std::uintptr_t Create(DWORD instanceId, std::u16string_view text);
  // False when the number names no entry.
  bool Keep(DWORD instanceId, std::uintptr_t number);
  // False when the instance holds no reference to the entry.
  bool Free(DWORD instanceId, std::uintptr_t number);
  // Drops every reference the instance still holds.
  void FreeAllOf(DWORD instanceId);

  // The library's own references. AddInternal is false when the number names no entry.
  bool AddInternal(std::uintptr_t number);
  void ReleaseInternal(std::uintptr_t number);

  std::optional<std::u16string> Text(std::uintptr_t number) const;

 private:
  struct Entry {
    std::u16string text;
    std::u16string key;                 // the text folded to lower case
    std::map<DWORD, unsigned> holders;  // references by instance
    unsigned internal = 0;
  };

  // Removes the entry when nobody holds it any more. Mutex held.
  void DropIfUnused(std::uintptr_t number, Entry& entry);

  mutable nx::sync::OrderedMutex m_mutex{nx::sync::LockLevel::kPlatformState};
  sync::HandleTable<Entry> m_entries;
  std::unordered_map<std::u16string, std::uintptr_t> m_byKey;
};

// One reference of the library to a string entry; a null handle holds nothing.
class HszRef {
 public:
  HszRef() = default;
  // Refers to nothing when the number names no entry.
  explicit HszRef(std::uintptr_t number);
  HszRef(const HszRef& other) : HszRef(other.m_number) {}
  HszRef(HszRef&& other) noexcept : m_number(std::exchange(other.m_number, 0)) {}
  HszRef& operator=(HszRef other) noexcept {
    std::swap(m_number, other.m_number);
    return *this;
  }
  ~HszRef();

  std::uintptr_t Number() const { return m_number; }
  explicit operator bool() const { return m_number != 0; }

 private:
  std::uintptr_t m_number = 0;
};

}  // namespace nx::dde
