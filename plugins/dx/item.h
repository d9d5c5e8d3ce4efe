// One internal tag of the plug-in, with the value the plug-in last gave it. The plug-in reads
// its attributes and status back from here; the tag itself belongs to the server.
#pragma once

#include <array>
#include <atomic>
#include <span>
#include <utility>
#include <vector>

#include "common/contract/plugin_host_callbacks.h"
#include "platform/com/owned_variant.h"
#include "platform/mfc/cstring.h"
#include "platform/sync/ordered_mutex.h"

namespace nx::dx {

class DxItem {
 public:
  // `lock` guards the value: the owner's lock, which the owner may hold to read several
  // values at once (the *Locked readers). The setters take it for the value only and call the
  // host without it.
  explicit DxItem(nx::sync::OrderedMutex& lock) : m_lock(lock) {}
  DxItem(const DxItem&) = delete;
  DxItem& operator=(const DxItem&) = delete;

  // A new tag `name` in the dotted group; the value starts empty. False when the host refuses.
  bool Create(const CString& group, const CString& name, DATATYPE type, IPlugInTagWriteHandler* writer = nullptr);
  // Takes the tag out of the server; nothing when there is none.
  void Remove();
  CTag* Tag() const { return m_tag.load(); }
  // Takes over another item's tag and value; the other is left without a tag.
  void TakeFrom(DxItem& other);
  bool Exists() const { return m_tag.load() != nullptr; }

  void SetText(const CString& text);
  void SetBool(bool value);
  void SetDWord(DWORD value);
  void SetLong(LONG value);
  void SetShort(SHORT value);
  void SetFloat(float value);
  void SetTime(const FILETIME& time);
  void SetTexts(const std::vector<CString>& texts);
  // Any value; VT_EMPTY clears it.
  void SetValue(const VARIANT& value);

  CString Text() const;
  bool Bool() const;
  DWORD DWord() const;
  LONG Long() const;
  nx::com::OwnedVariant Value() const;

  // Under the owner's lock.
  CString TextLocked() const;
  bool BoolLocked() const;
  DWORD DWordLocked() const;
  LONG LongLocked() const;
  float FloatLocked() const;
  const VARIANT& ValueLocked() const { return m_value.Get(); }

 private:
  void Store(const VARIANT& value);

  nx::sync::OrderedMutex& m_lock;
  // Read by setters on any thread; moved to another record's item when a connection moves.
  std::atomic<CTag*> m_tag{nullptr};
  nx::com::OwnedVariant m_value;
};

// One item of a record's set: the index of its group among the record's groups, its name
// (none: the record's own name), its type and whether clients may write it.
struct ItemSpec {
  int group;
  const WCHAR* name;
  DATATYPE type;
  bool writable;
};

// N items all guarded by `lock`.
template <std::size_t N>
std::array<DxItem, N> MakeItems(nx::sync::OrderedMutex& lock) {
  return [&]<std::size_t... I>(std::index_sequence<I...>) { return std::array<DxItem, N>{((void)I, DxItem(lock))...}; }
  (std::make_index_sequence<N>());
}

// Creates items[i] from specs[i] in order, writable ones with `writer`; false at the first
// the host refuses (those made before stay).
bool CreateItemSet(std::span<DxItem> items, std::span<const ItemSpec> specs, std::span<const CString> groups,
                   const CString& ownName, IPlugInTagWriteHandler* writer);
void RemoveItemSet(std::span<DxItem> items);

}  // namespace nx::dx
