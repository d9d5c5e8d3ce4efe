// Builds a device's generated tags into the result container that goes to the server: shared by
// tag imports and by generation from a device's own description. Names are made unique within
// their group by the framework tables' numbering (Ramp, Ramp1, Ramp2 ...), compared without
// case; the same name in two groups, or in a group and at the device's top level, is no
// duplicate. Descriptions are dropped when the device's settings do not show them.
//
// The builder runs on whatever thread the generation runs on (a job's own thread, a tick, an
// upload completion, a channel's worker); one builder is used by one thread at a time.
#pragma once

#include <optional>
#include <string>
#include <unordered_set>

#include "common/contract/tag_database_container.h"
#include "platform/mfc/cstring.h"

namespace nx::kit {

class TagBuilder {
 public:
  // `descriptions` false: every entry is added with an empty description.
  explicit TagBuilder(CTagDatabaseContainer& container, bool descriptions = true);
  TagBuilder(const TagBuilder&) = delete;
  TagBuilder& operator=(const TagBuilder&) = delete;

  // Appends the entry under the name it gets (its own, or numbered when the group already has
  // it) and returns that name; nothing, with no entry added, when no free name fits.
  std::optional<CString> Add(GeneratedTagEntry entry);

  // One entry from its parts: the group path (group names joined by '\', empty for the
  // device's top level), name, address, description, data type, scan rate in milliseconds
  // and access (1 read/write, 0 read only).
  std::optional<CString> Add(const CString& group, const CString& name, const CString& address,
                             const CString& description, DATATYPE type, DWORD scanRateMs, DWORD access);

  // The entry of those parts, for a generation that adds more to it (scaling, the data-type
  // flag) before it adds it.
  static GeneratedTagEntry Entry(const CString& group, const CString& name, const CString& address,
                                 const CString& description, DATATYPE type, DWORD scanRateMs, DWORD access);

  CTagDatabaseContainer& Container() { return m_container; }
  // Whether entries keep their descriptions.
  bool Descriptions() const { return m_descriptions; }

 private:
  bool Taken(const CString& group, const CString& name) const;
  static std::u16string Key(const CString& group, const CString& name);

  CTagDatabaseContainer& m_container;
  const bool m_descriptions;
  std::unordered_set<std::u16string> m_taken;  // lower-case group path, NUL, lower-case name
};

}  // namespace nx::kit
