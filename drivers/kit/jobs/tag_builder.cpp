#include "drivers/kit/jobs/tag_builder.h"

#include <utility>

#include "common/tables/unique_name.h"
#include "platform/text/compare.h"

namespace nx::kit {

TagBuilder::TagBuilder(CTagDatabaseContainer& container, bool descriptions)
    : m_container(container), m_descriptions(descriptions) {}

std::optional<CString> TagBuilder::Add(GeneratedTagEntry entry) {
  const CString group = entry.groupPath;
  if (!tables::MakeUniqueName(entry.name, [&](const CString& name) { return Taken(group, name); })) {
    return std::nullopt;
  }
  if (!m_descriptions) entry.description = u"";
  m_taken.insert(Key(group, entry.name));
  m_container.AddTag(entry);
  return entry.name;
}

std::optional<CString> TagBuilder::Add(const CString& group, const CString& name, const CString& address,
                                       const CString& description, DATATYPE type, DWORD scanRateMs, DWORD access) {
  return Add(Entry(group, name, address, description, type, scanRateMs, access));
}

GeneratedTagEntry TagBuilder::Entry(const CString& group, const CString& name, const CString& address,
                                    const CString& description, DATATYPE type, DWORD scanRateMs, DWORD access) {
  GeneratedTagEntry entry;
  entry.groupPath = group;
  entry.name = name;
  entry.address = address;
  entry.description = description;
  entry.dataType = type;
  entry.scanRate = scanRateMs;
  entry.access = access;
  return entry;
}

bool TagBuilder::Taken(const CString& group, const CString& name) const { return m_taken.contains(Key(group, name)); }

std::u16string TagBuilder::Key(const CString& group, const CString& name) {
  std::u16string key(static_cast<const WCHAR*>(group));
  key += u'\0';
  key += static_cast<const WCHAR*>(name);
  text::MakeLower(key);
  return key;
}

}  // namespace nx::kit
