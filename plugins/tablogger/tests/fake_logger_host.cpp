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

CTag* FakeLoggerHost::CreateTag(const WCHAR* groupPath, const WCHAR* name, DATATYPE, BOOL, IPlugInTagWriteHandler*) {
  std::lock_guard lock(m_lock);
  Tag& tag = m_tags.emplace_back(Tag{std::u16string(groupPath) + u"." + name});
  return reinterpret_cast<CTag*>(&tag);
}

BOOL FakeLoggerHost::DeleteTag(CTag* tag) {
  std::lock_guard lock(m_lock);
  reinterpret_cast<Tag*>(tag)->live = false;
  return TRUE;
}

void FakeLoggerHost::SetDWord(CTag* tag, DWORD value) {
  std::lock_guard lock(m_lock);
  reinterpret_cast<Tag*>(tag)->value = value;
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
