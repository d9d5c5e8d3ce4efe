// What the generation tests of the recorder drivers share: a configuration as a device reports
// it (channels with their tag names, the limits the channel information sets) and the entries
// a generation makes of it, read back from the container.
#pragma once

#include <string>
#include <vector>

#include "common/contract/tag_database_container.h"
#include "drivers/kit/jobs/tag_builder.h"
#include "drivers/protocols/yokogawa/recorder_configuration.h"
#include "drivers/yokogawa/common/recorder/tag_generation.h"
#include "platform/text/utf.h"

namespace nx::yokogawa::recorder::test {

struct Entry {
  std::string group, name, address, description;
  DATATYPE type = DATATYPE_DEFAULT;
  DWORD access = 0;
  DWORD respect = 0;
  GeneratedTagEntry all;
};

inline std::string Utf8(const CString& text) { return nx::text::Utf16ToUtf8(static_cast<const WCHAR*>(text)); }

// Channels `first` to `last` known, measuring or math as their number says, tagged as given
// (none: "CH%.2d", as the tag names' reply leaves them).
inline void AddChannels(RecorderConfiguration& config, int first, int last, bool math) {
  for (int channel = first; channel <= last; ++channel) {
    ChannelRecord& record = config.channels[static_cast<std::size_t>(channel)];
    record.number = channel;
    char name[16];
    std::snprintf(name, sizeof name, "CH%.2d", channel);
    record.tag = name;
    (math ? config.math : config.measuring).Note(channel);
  }
}

// The entries of a container, in order.
inline std::vector<Entry> EntriesOf(CTagDatabaseContainer& container) {
  std::vector<Entry> entries;
  for (int i = 0; i < container.GetCount(); ++i) {
    GeneratedTagEntry e;
    container.GetTag(i, e);
    entries.push_back({Utf8(e.groupPath), Utf8(e.name), Utf8(e.address), Utf8(e.description), e.dataType, e.access,
                       e.respectFlag, e});
  }
  return entries;
}

inline std::vector<Entry> Generated(RecorderFamily family, RecorderConfiguration& config, int namingMode) {
  CTagDatabaseContainer container(64);
  kit::TagBuilder builder(container);
  GenerateRecorderTags(family, config, namingMode, builder);
  return EntriesOf(container);
}

// The names of the entries of a group ("" the device's top level), in order.
inline std::vector<std::string> NamesIn(const std::vector<Entry>& entries, const std::string& group) {
  std::vector<std::string> names;
  for (const Entry& e : entries) {
    if (e.group == group) names.push_back(e.name);
  }
  return names;
}

inline const Entry* Find(const std::vector<Entry>& entries, const std::string& group, const std::string& name) {
  for (const Entry& e : entries) {
    if (e.group == group && e.name == name) return &e;
  }
  return nullptr;
}

inline int CountPrefixed(const std::vector<Entry>& entries, const std::string& group, const std::string& prefix) {
  int count = 0;
  for (const Entry& e : entries) count += e.group == group && e.name.starts_with(prefix) ? 1 : 0;
  return count;
}

}  // namespace nx::yokogawa::recorder::test
