/*
 * Keeps what the plug-in hands to its host in lists under one mutex and lets a test play the
 * server and its clients. A tag from CreateTag is changed through its handle and read back by its
 * full name "group.name" while it is live. An item from AddItem receives what Push sends to its ID
 * until RemoveItem. SetItemType and Refuse take effect only on later AddItem calls. The list
 * readers return copies, so a test can read while the plug-in's threads go on.
 */
#include "plugins/tablogger/tests/fake_logger_host.h"

namespace nx::tablogger::test {

void* FakeLoggerHost::Attach(void* object) {
  std::lock_guard lock(m_lock);
  m_attached.push_back(object);
  return object;
}

void FakeLoggerHost::LogEvent(const WCHAR* source, const WCHAR* text, int type) {
  std::lock_guard lock(m_lock);
  m_messages.push_back({source, text, type});
}

BOOL FakeLoggerHost::CreateGroupPath(const WCHAR* path) {
  std::lock_guard lock(m_lock);
  m_groups.emplace_back(path);
  return TRUE;
}

BOOL FakeLoggerHost::DeleteGroup(const WCHAR* path) {
  std::lock_guard lock(m_lock);
  m_deletedGroups.emplace_back(path);
  return TRUE;
}

// The handle is the address of the entry, not a real CTag, so only this class may look behind it.
// Adding to the end of a deque leaves the existing entries where they are, which keeps earlier
// handles valid.
CTag* FakeLoggerHost::CreateTag(const WCHAR* groupPath, const WCHAR* name, DATATYPE, BOOL,
                                IPlugInTagWriteHandler* writeHandler) {
  std::lock_guard lock(m_lock);
  Tag& tag = m_tags.emplace_back();
  tag.name = std::u16string(groupPath) + u"." + name;
  tag.writeHandler = writeHandler;
  return reinterpret_cast<CTag*>(&tag);
}

// Only marks the entry. It stays in the deque, so a late set through the old handle still hits
// valid memory, while lookups by name pass it over.
BOOL FakeLoggerHost::DeleteTag(CTag* tag) {
  std::lock_guard lock(m_lock);
  reinterpret_cast<Tag*>(tag)->live = false;
  return TRUE;
}

void FakeLoggerHost::SetValue(CTag* tag, long long value) {
  std::lock_guard lock(m_lock);
  reinterpret_cast<Tag*>(tag)->value = value;
}

// Widening to long long keeps large counts positive: 4294967295 does not read back as -1, the mark
// for no value. SetValue takes the lock, so this must not take it as well.
void FakeLoggerHost::SetDWord(CTag* tag, DWORD value) { SetValue(tag, value); }

void FakeLoggerHost::SetBool(CTag* tag, bool value) { SetValue(tag, value ? 1 : 0); }

void FakeLoggerHost::SetString(CTag* tag, const WCHAR* text) {
  std::lock_guard lock(m_lock);
  reinterpret_cast<Tag*>(tag)->text = text;
}

void FakeLoggerHost::WriteComplete(CTag*, int, DWORD) {
  std::lock_guard lock(m_lock);
  ++m_writeCompletions;
}

// A refusal leaves the type untouched and adds nothing. Several items may be added under one ID;
// each gets its own entry.
BOOL FakeLoggerHost::AddItem(CItem* item, const WCHAR* itemId, VARTYPE* type, DWORD) {
  std::lock_guard lock(m_lock);
  if (m_refused.contains(itemId)) return FALSE;
  const auto known = m_itemTypes.find(itemId);
  *type = known != m_itemTypes.end() ? known->second : VT_I4;
  m_items.emplace(itemId, item);
  return TRUE;
}

// Searches by pointer, as the caller does not give the ID; FALSE means that the item was not
// there.
BOOL FakeLoggerHost::RemoveItem(CItem* item) {
  std::lock_guard lock(m_lock);
  return std::erase_if(m_items, [&](const auto& entry) { return entry.second == item; }) > 0 ? TRUE : FALSE;
}

void FakeLoggerHost::SetItemType(const std::u16string& itemId, VARTYPE type) {
  std::lock_guard lock(m_lock);
  m_itemTypes[itemId] = type;
}

void FakeLoggerHost::Refuse(const std::u16string& itemId) {
  std::lock_guard lock(m_lock);
  m_refused.insert(itemId);
}

// The lock is held during OnUpdate, so RemoveItem on another thread waits until the delivery is
// over. An item must not call back into a locking method of this host from OnUpdate, because the
// mutex is not recursive.
void FakeLoggerHost::Push(const std::u16string& itemId, const VARIANT& value, WORD quality, const FILETIME* timestamp) {
  std::lock_guard lock(m_lock);
  const auto [first, last] = m_items.equal_range(itemId);
  for (auto entry = first; entry != last; ++entry) entry->second->OnUpdate(value, &quality, timestamp);
}

void FakeLoggerHost::PushLong(const std::u16string& itemId, LONG value, const FILETIME* timestamp) {
  VARIANT number;
  VariantInit(&number);
  number.vt = VT_I4;
  number.lVal = value;
  Push(itemId, number, 0xC0, timestamp);
}

size_t FakeLoggerHost::AddedItemCount(const std::u16string& itemId) {
  std::lock_guard lock(m_lock);
  return m_items.count(itemId);
}

// The handler runs after the lock is released, so it can set tags or report completion on this
// host. With several live tags of one name the last created is written. Only a handler result of 1
// counts as success.
bool FakeLoggerHost::WriteTag(const std::u16string& itemName, const VARIANT& value) {
  IPlugInTagWriteHandler* handler = nullptr;
  CTag* handle = nullptr;
  {
    std::lock_guard lock(m_lock);
    for (Tag& tag : m_tags) {
      if (tag.live && tag.name == itemName) {
        handler = tag.writeHandler;
        handle = reinterpret_cast<CTag*>(&tag);
      }
    }
  }
  return handler != nullptr && handler->WriteTag(handle, value, 7) == 1;
}

size_t FakeLoggerHost::WriteCompletions() {
  std::lock_guard lock(m_lock);
  return m_writeCompletions;
}

// Empty both for a missing tag and for a text not set; HasTag tells the two apart.
std::u16string FakeLoggerHost::Text(const std::u16string& itemName) {
  std::lock_guard lock(m_lock);
  for (const Tag& tag : m_tags) {
    if (tag.live && tag.name == itemName) return tag.text;
  }
  return {};
}

long long FakeLoggerHost::Value(const std::u16string& itemName) {
  std::lock_guard lock(m_lock);
  for (const Tag& tag : m_tags) {
    if (tag.live && tag.name == itemName) return tag.value;
  }
  return -1;
}

bool FakeLoggerHost::HasTag(const std::u16string& itemName) {
  std::lock_guard lock(m_lock);
  for (const Tag& tag : m_tags) {
    if (tag.live && tag.name == itemName) return true;
  }
  return false;
}

std::vector<void*> FakeLoggerHost::Attached() {
  std::lock_guard lock(m_lock);
  return m_attached;
}

std::vector<LoggedMessage> FakeLoggerHost::Messages() {
  std::lock_guard lock(m_lock);
  return m_messages;
}

std::vector<std::u16string> FakeLoggerHost::Groups() {
  std::lock_guard lock(m_lock);
  return m_groups;
}

std::vector<std::u16string> FakeLoggerHost::DeletedGroups() {
  std::lock_guard lock(m_lock);
  return m_deletedGroups;
}

}  // namespace nx::tablogger::test
