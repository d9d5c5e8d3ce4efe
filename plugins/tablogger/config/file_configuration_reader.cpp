/*
 * Loads the configuration file into a temporary document and appends one runtime group per log
 * group to the caller's list, which is not cleared first.
 */
#include "plugins/tablogger/config/file_configuration_reader.h"

#include "plugins/tablogger/config/cfg_archive.h"
#include "plugins/tablogger/runtime/log_group.h"

namespace nx::tablogger {

int FileConfigurationReader::Read(const std::u16string& configPath, const std::u16string& schemaPath,
                                  RuntimeExecutive& runtime, std::vector<std::shared_ptr<RuntimeLogGroup>>& groups,
                                  std::u16string& error) {
  CConfigDocument document;
  CString text;
  if (SUCCEEDED(CCfgArchive().LoadFile(&document, configPath.c_str(), schemaPath.c_str(), text))) {
    for (const CConfigLogGroup& group : document.LogGroups) groups.push_back(MakeLogGroup(group, runtime));
    return 0;
  }
  // A failed load that left no text still gives the caller a non-empty reason. Groups are not
  // touched on this path.
  error = text.IsEmpty() ? u"Unknown" : static_cast<const WCHAR*>(text);
  return -1;
}

}  // namespace nx::tablogger
