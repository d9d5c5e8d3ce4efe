// The item-specific properties of one item, in the order the tag database added them: each an
// ID, an owned value and a description. The list holds at most kCapacity entries.
#pragma once

#include <string>
#include <vector>

#include "platform/com/variant.h"
#include "platform/win/types.h"

namespace nx::opc {

class COpcItemPropertyList {
 public:
  static constexpr DWORD kCapacity = 16;
  // Resource strings of the descriptions of the description, topic and address properties.
  static constexpr UINT kDescriptionText = 10250;
  static constexpr UINT kTopicText = 10251;
  static constexpr UINT kAddressText = 10252;

  COpcItemPropertyList() = default;
  ~COpcItemPropertyList();
  COpcItemPropertyList(const COpcItemPropertyList&) = delete;
  COpcItemPropertyList& operator=(const COpcItemPropertyList&) = delete;

  // Appends a copy of the value with the description (null: the default text of the ID).
  // False when the list is full; throws std::bad_alloc when the value cannot be copied.
  bool Add(DWORD id, const VARIANT& value, const char16_t* description);
  DWORD GetCount() const { return static_cast<DWORD>(m_entries.size()); }
  void ResetCursor() { m_cursor = 0; }
  // The entry at the cursor, which then moves on; false past the end.
  bool GetNext(DWORD& id, std::u16string& description, VARTYPE& type);
  // A copy of the value of the first entry with the ID.
  bool GetValue(DWORD id, VARIANT& value) const;
  bool GetDataType(DWORD id, VARTYPE& type) const;
  bool Contains(DWORD id) const;

  // The default description of an item-specific property ID (empty for IDs without one).
  static std::u16string DefaultDescription(DWORD id);

 private:
  struct Entry {
    DWORD id;
    VARIANT value;
    std::u16string description;
  };
  const Entry* Find(DWORD id) const;

  std::vector<Entry> m_entries;
  DWORD m_cursor = 0;
};

}  // namespace nx::opc
