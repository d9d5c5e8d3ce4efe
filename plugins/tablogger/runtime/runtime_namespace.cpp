#include "plugins/tablogger/runtime/runtime_namespace.h"

#include <set>
#include <utility>
#include <vector>

#include "platform/text/compare.h"

namespace nx::tablogger {
namespace {

struct NoCaseLess {
  bool operator()(const std::u16string& a, const std::u16string& b) const { return nx::text::CompareNoCase(a, b) < 0; }
};

}  // namespace

RuntimeNamespace::RuntimeNamespace(ILoggerHostCallback* callback, std::u16string ownGroup)
    : m_callback(callback), m_ownGroup(std::move(ownGroup)) {}

CTag* RuntimeNamespace::AddItem(const std::u16string& group, const std::u16string& item, DATATYPE type, bool writable,
                                std::weak_ptr<InternalTagWriter> writer) {
  if (m_callback == nullptr) return nullptr;
  std::lock_guard lock(m_lock);
  const std::u16string name = group + u"." + item;
  auto found = m_items.find(name);
  if (found == m_items.end() || found->second.tag == nullptr) {
    CTag* tag = m_callback->CreateTag(group.c_str(), item.c_str(), type, writable ? TRUE : FALSE,
                                      writable ? static_cast<IPlugInTagWriteHandler*>(this) : nullptr);
    found = m_items.insert_or_assign(name, Entry{group, tag, {}}).first;
  }
  found->second.writer = std::move(writer);
  m_inUse[name] = found->second.tag;
  return found->second.tag;
}

int RuntimeNamespace::WriteTag(CTag* tag, const VARIANT& value, DWORD transaction) {
  std::shared_ptr<InternalTagWriter> writer;
  {
    std::lock_guard lock(m_lock);
    for (const auto& [name, entry] : m_items) {
      if (entry.tag == tag && tag != nullptr) writer = entry.writer.lock();
    }
  }
  if (writer == nullptr) return 0;
  writer->OnInternalTagWrite(tag, value, transaction);
  return 1;
}

void RuntimeNamespace::ClearInUse() {
  std::lock_guard lock(m_lock);
  m_inUse.clear();
}

void RuntimeNamespace::Prune() {
  std::lock_guard lock(m_lock);
  std::set<std::u16string, NoCaseLess> leftGroups;
  for (auto entry = m_items.begin(); entry != m_items.end();) {
    if (m_inUse.contains(entry->first)) {
      ++entry;
      continue;
    }
    if (nx::text::CompareNoCase(entry->second.group, m_ownGroup) != 0) leftGroups.insert(entry->second.group);
    if (entry->second.tag != nullptr) m_callback->DeleteTag(entry->second.tag);
    entry = m_items.erase(entry);
  }
  for (const std::u16string& group : leftGroups) m_callback->DeleteGroup(group.c_str());
}

void RuntimeNamespace::RemoveAll() {
  std::lock_guard lock(m_lock);
  Prune();
  for (const auto& [name, entry] : m_items) {
    if (entry.tag != nullptr) m_callback->DeleteTag(entry.tag);
  }
  m_items.clear();
  m_inUse.clear();
}

}  // namespace nx::tablogger
