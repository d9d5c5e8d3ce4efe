// What a tag generation run produced, for its tests: the generated tags as plain values, and
// the log lines the run wrote through its services.
#pragma once

#include <string>
#include <vector>

#include "common/contract/tag_database_container.h"
#include "drivers/ab_pccc/cipnet/settings/driver_services.h"

namespace nx::cipnet {

struct GeneratedLeaf {
  std::u16string group;
  std::u16string name;
  std::u16string address;
  DATATYPE type = DATATYPE_DEFAULT;
  std::u16string description = u"";
  bool operator==(const GeneratedLeaf&) const = default;
};

inline std::vector<GeneratedLeaf> LeavesOf(const CTagDatabaseContainer& container) {
  std::vector<GeneratedLeaf> leaves;
  GeneratedTagEntry entry;
  const auto text = [](const CString& value) { return std::u16string(static_cast<const WCHAR*>(value)); };
  for (int i = 0; container.GetTag(i, entry); ++i) {
    leaves.push_back(
        {text(entry.groupPath), text(entry.name), text(entry.address), entry.dataType, text(entry.description)});
  }
  return leaves;
}

struct LoggedLine {
  std::u16string text;
  int eventType = 0;
};

// The lines logged through kRecordingServices since the last Clear.
class RecordedLog {
 public:
  static std::vector<LoggedLine>& Lines() {
    static std::vector<LoggedLine> lines;
    return lines;
  }
  static int Log(const WCHAR* text, int eventType) {
    Lines().push_back({text, eventType});
    return 1;
  }
  static std::size_t Count(std::u16string_view part) {
    std::size_t count = 0;
    for (const LoggedLine& line : Lines()) count += line.text.find(part) != std::u16string::npos ? 1 : 0;
    return count;
  }
};

inline const DriverServices kRecordingServices{nullptr, nullptr, &RecordedLog::Log};

}  // namespace nx::cipnet
