#include "server/opc/properties/item_property_list.h"

#include <new>
#include <utility>

#include "server/opc/server_module.h"

namespace nx::opc {

COpcItemPropertyList::~COpcItemPropertyList() {
  for (Entry& entry : m_entries) VariantClear(&entry.value);
}

std::u16string COpcItemPropertyList::DefaultDescription(DWORD id) {
  UINT text = 0;
  if (id == 101) text = kDescriptionText;
  if (id == 5003) text = kTopicText;
  if (id == 5005) text = kAddressText;
  std::u16string description;
  // Without a running server module there is no string loader: no description.
  if (text != 0 && GetOpcModule() != nullptr) GetServerServices()->LoadString(text, description);
  return description;
}

bool COpcItemPropertyList::Add(DWORD id, const VARIANT& value, const char16_t* description) {
  if (m_entries.size() >= kCapacity) return false;
  m_entries.reserve(kCapacity);  // so that the push below cannot throw and leak the copy
  Entry entry{id, {}, description != nullptr ? std::u16string(description) : DefaultDescription(id)};
  VariantInit(&entry.value);
  if (FAILED(VariantCopy(&entry.value, &value))) throw std::bad_alloc();
  m_entries.push_back(std::move(entry));
  return true;
}

bool COpcItemPropertyList::GetNext(DWORD& id, std::u16string& description, VARTYPE& type) {
  if (m_cursor >= m_entries.size()) return false;
  const Entry& entry = m_entries[m_cursor++];
  id = entry.id;
  description = entry.description;
  type = entry.value.vt;
  return true;
}

const COpcItemPropertyList::Entry* COpcItemPropertyList::Find(DWORD id) const {
  for (const Entry& entry : m_entries) {
    if (entry.id == id) return &entry;
  }
  return nullptr;
}

bool COpcItemPropertyList::GetValue(DWORD id, VARIANT& value) const {
  const Entry* entry = Find(id);
  return entry != nullptr && SUCCEEDED(VariantCopy(&value, &entry->value));
}

bool COpcItemPropertyList::GetDataType(DWORD id, VARTYPE& type) const {
  const Entry* entry = Find(id);
  if (entry == nullptr) return false;
  type = entry->value.vt;
  return true;
}

bool COpcItemPropertyList::Contains(DWORD id) const { return Find(id) != nullptr; }

}  // namespace nx::opc
