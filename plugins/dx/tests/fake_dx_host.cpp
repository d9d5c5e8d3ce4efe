/*
 * Plays the plug-in's host in memory: each tag created becomes a Tag record in m_tags, and the
 * CTag pointer handed back is that record's address, not a real CTag. m_live leads from a path to
 * its one live record, while deleted or replaced records stay in the list, marked as not live, so
 * old pointers hold as long as the host does. The numeric setters wrap their value in a VARIANT
 * for Store, which counts the update, and the test reads it back by path. m_lock guards this state
 * and is not recursive, so code that holds it may call LiveLocked but no method that locks for
 * itself.
 */
#include "plugins/dx/tests/fake_dx_host.h"

#include "platform/com/bstr.h"

namespace nx::dx::testing {
namespace {

// Undoes the cast made in CreateTag, so it is valid only for pointers that this host handed out.
FakeDxHost::Tag* TagOf(CTag* tag) { return reinterpret_cast<FakeDxHost::Tag*>(tag); }

// The caller must fill the union member that matches the type, as only the type is set here.
VARIANT Typed(VARTYPE type) {
  VARIANT value;
  VariantInit(&value);
  value.vt = type;
  return value;
}

}  // namespace

BOOL FakeDxHost::CreateGroupPath(const WCHAR* path) {
  const std::scoped_lock lock(m_lock);
  if (m_refusedGroups.contains(path)) return FALSE;
  // Parent groups are not added: creating "DX.A" records just that path. Creating a group twice
  // succeeds both times.
  m_groups.insert(path);
  return TRUE;
}

CTag* FakeDxHost::CreateTag(const WCHAR* groupPath, const WCHAR* name, DATATYPE type, BOOL writable,
                            IPlugInTagWriteHandler* writeHandler) {
  const std::scoped_lock lock(m_lock);
  const std::u16string path = std::u16string(groupPath) + u"." + name;
  if (m_refusedTags.contains(path)) return nullptr;
  // A tag of the same name leaves the group first.
  if (Tag* same = LiveLocked(path)) same->live = false;
  // A list keeps its elements in place as it grows. In a vector the records would move and break
  // the pointers held in m_live and by the plug-in.
  Tag& tag = m_tags.emplace_back();
  tag.path = path;
  tag.type = type;
  tag.writable = writable != FALSE;
  tag.writer = writeHandler;
  m_live[path] = &tag;
  return reinterpret_cast<CTag*>(&tag);
}

BOOL FakeDxHost::DeleteTag(CTag* tag) {
  const std::scoped_lock lock(m_lock);
  Tag* deleted = TagOf(tag);
  const bool was = deleted->live;
  deleted->live = false;
  // A replaced record is no longer live, yet its path now leads to its successor in m_live.
  // Erasing without this check would make the successor unreachable.
  if (was) m_live.erase(deleted->path);
  return was ? TRUE : FALSE;
}

BOOL FakeDxHost::AddItem(CItem* item, const WCHAR* itemId, VARTYPE* type) {
  const std::scoped_lock lock(m_lock);
  const auto found = m_targets.find(itemId);
  if (found == m_targets.end()) return FALSE;
  *type = found->second;
  // Adding an item that is already attached moves it to the new ID. On refusal neither the map nor
  // the caller's type is touched.
  m_attached[item] = itemId;
  return TRUE;
}

BOOL FakeDxHost::RemoveItem(CItem* item) {
  const std::scoped_lock lock(m_lock);
  return m_attached.erase(item) > 0 ? TRUE : FALSE;
}

// The same lookup as in AddItem, but nothing is attached.
BOOL FakeDxHost::ValidateItem(const WCHAR* itemId, VARTYPE* type) {
  const std::scoped_lock lock(m_lock);
  const auto found = m_targets.find(itemId);
  if (found == m_targets.end()) return FALSE;
  *type = found->second;
  return TRUE;
}

// Value and transaction are dropped; the answer tells only whether the item is attached.
BOOL FakeDxHost::WriteItem(CItem* item, VARIANT*, DWORD) {
  const std::scoped_lock lock(m_lock);
  return m_attached.contains(item) ? TRUE : FALSE;
}

void FakeDxHost::Store(CTag* tag, const VARIANT& value) {
  if (tag == nullptr) return;
  const std::scoped_lock lock(m_lock);
  // Whether the tag is still live is not checked: a value stored through an old pointer goes to
  // the old record, where lookups by path do not see it.
  TagOf(tag)->value.Assign(value);
  ++TagOf(tag)->updates;
}

void FakeDxHost::SetStringArray(CTag* tag, const CStringArray& texts) {
  if (tag == nullptr) return;
  const std::scoped_lock lock(m_lock);
  // The texts are kept apart from the value and do not count as an update, so Value and Updates
  // show nothing of them.
  TagOf(tag)->texts.clear();
  for (INT_PTR index = 0; index < texts.GetSize(); ++index) {
    TagOf(tag)->texts.emplace_back(static_cast<const WCHAR*>(texts[index]));
  }
}

void FakeDxHost::SetVariant(CTag* tag, const VARIANT* value) {
  if (value != nullptr) Store(tag, *value);
}

void FakeDxHost::SetFileTime(CTag* tag, FILETIME time) {
  VARIANT value = Typed(VT_UI8);
  // The high half is widened before the shift, since shifting a 32-bit number by 32 is undefined.
  // High 1 and low 2 give 4294967298.
  value.ullVal = (static_cast<ULONGLONG>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
  Store(tag, value);
}

void FakeDxHost::SetString(CTag* tag, const WCHAR* text) {
  VARIANT value = Typed(VT_BSTR);
  value.bstrVal = SysAllocString(text != nullptr ? text : u"");
  Store(tag, value);
  // The string allocated above belongs to this method and is freed once Store has run.
  VariantClear(&value);
}

void FakeDxHost::SetDouble(CTag* tag, double number) {
  VARIANT value = Typed(VT_R8);
  value.dblVal = number;
  Store(tag, value);
}

void FakeDxHost::SetFloat(CTag* tag, float number) {
  VARIANT value = Typed(VT_R4);
  value.fltVal = number;
  Store(tag, value);
}

void FakeDxHost::SetDWord(CTag* tag, DWORD number) {
  VARIANT value = Typed(VT_UI4);
  value.ulVal = number;
  Store(tag, value);
}

void FakeDxHost::SetLong(CTag* tag, LONG number) {
  VARIANT value = Typed(VT_I4);
  value.lVal = number;
  Store(tag, value);
}

void FakeDxHost::SetWord(CTag* tag, WORD number) {
  VARIANT value = Typed(VT_UI2);
  value.uiVal = number;
  Store(tag, value);
}

void FakeDxHost::SetShort(CTag* tag, SHORT number) {
  VARIANT value = Typed(VT_I2);
  value.iVal = number;
  Store(tag, value);
}

void FakeDxHost::SetByte(CTag* tag, BYTE number) {
  VARIANT value = Typed(VT_UI1);
  value.bVal = number;
  Store(tag, value);
}

void FakeDxHost::SetChar(CTag* tag, signed char number) {
  VARIANT value = Typed(VT_I1);
  value.cVal = number;
  Store(tag, value);
}

void FakeDxHost::SetBool(CTag* tag, bool flag) {
  VARIANT value = Typed(VT_BOOL);
  value.boolVal = flag ? VARIANT_TRUE : VARIANT_FALSE;
  Store(tag, value);
}

void FakeDxHost::WriteComplete(CTag* tag, int result, DWORD transaction) {
  const std::scoped_lock lock(m_lock);
  m_completions.push_back({tag, result, transaction});
}

void FakeDxHost::RefuseTag(const std::u16string& path) {
  const std::scoped_lock lock(m_lock);
  m_refusedTags.insert(path);
}

void FakeDxHost::RefuseGroup(const std::u16string& path) {
  const std::scoped_lock lock(m_lock);
  m_refusedGroups.insert(path);
}

void FakeDxHost::AcceptTarget(const std::u16string& itemId, VARTYPE type) {
  const std::scoped_lock lock(m_lock);
  m_targets[itemId] = type;
}

std::set<std::u16string> FakeDxHost::Groups() {
  const std::scoped_lock lock(m_lock);
  return m_groups;
}

FakeDxHost::Tag* FakeDxHost::LiveLocked(const std::u16string& path) {
  const auto it = m_live.find(path);
  return it != m_live.end() ? it->second : nullptr;
}

// The record outlives the lock, but its fields are then read without it. Value takes its copy
// under the lock and suits tags that another thread still updates.
const FakeDxHost::Tag* FakeDxHost::Find(const std::u16string& path) {
  const std::scoped_lock lock(m_lock);
  return LiveLocked(path);
}

std::vector<std::u16string> FakeDxHost::LivePaths() {
  const std::scoped_lock lock(m_lock);
  std::vector<std::u16string> paths;
  // Walks the list rather than m_live, so the paths come in the order of creation.
  for (const Tag& tag : m_tags) {
    if (tag.live) paths.push_back(tag.path);
  }
  return paths;
}

std::optional<nx::com::OwnedVariant> FakeDxHost::Value(const std::u16string& path) {
  const std::scoped_lock lock(m_lock);
  if (const Tag* tag = LiveLocked(path)) return tag->value;
  return std::nullopt;
}

std::u16string FakeDxHost::Text(const std::u16string& path) {
  // Value takes the lock itself, so it must not be held here.
  const auto value = Value(path);
  if (!value.has_value() || value->Get().vt != VT_BSTR || value->Get().bstrVal == nullptr) return {};
  return std::u16string(value->Get().bstrVal, SysStringLen(value->Get().bstrVal));
}

int FakeDxHost::Updates(const std::u16string& path) {
  const std::scoped_lock lock(m_lock);
  const Tag* tag = LiveLocked(path);
  return tag != nullptr ? tag->updates : 0;
}

int FakeDxHost::ClientWrite(const std::u16string& path, const VARIANT& value, DWORD transaction) {
  IPlugInTagWriteHandler* writer = nullptr;
  CTag* tag = nullptr;
  {
    const std::scoped_lock lock(m_lock);
    if (Tag* live = LiveLocked(path)) {
      writer = live->writer;
      tag = reinterpret_cast<CTag*>(live);
    }
  }
  // Called after the lock is released, because a handler answers through WriteComplete and the
  // setters, which take the same lock. -1 means no live tag or no handler.
  return writer != nullptr ? writer->WriteTag(tag, value, transaction) : -1;
}

std::vector<FakeDxHost::Completion> FakeDxHost::Completions() {
  const std::scoped_lock lock(m_lock);
  return m_completions;
}

std::set<std::u16string> FakeDxHost::AttachedTargets() {
  const std::scoped_lock lock(m_lock);
  std::set<std::u16string> ids;
  for (const auto& [item, id] : m_attached) ids.insert(id);
  return ids;
}

}  // namespace nx::dx::testing

namespace nx::dx::testing {

CItem* FakeDxHost::AttachedItem(const std::u16string& itemId) {
  const std::scoped_lock lock(m_lock);
  // With several items on one ID, the first in the map's pointer order is returned.
  for (const auto& [item, id] : m_attached) {
    if (id == itemId) return item;
  }
  return nullptr;
}

}  // namespace nx::dx::testing
