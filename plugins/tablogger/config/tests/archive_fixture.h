// A configuration file in a folder of its own, loaded and saved through the archive with
// the data logger's schema; every saved file is also checked with xmllint against it.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "plugins/tablogger/config/cfg_archive.h"
#include "tests/support/temp_folder.h"

namespace nx::tablogger {

inline constexpr const char* kNamespaceUri = "http://nexhost.local/schemas/tablogger";

// A whole file around the given LogGroupList content (default namespace, unprefixed).
inline std::string ConfigurationXml(const std::string& groups, const std::string& head = "<Title>T</Title>") {
  return std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Configuration xmlns=\"") + kNamespaceUri + "\">" +
         head + "<LogGroupList>" + groups + "</LogGroupList></Configuration>";
}

class ArchiveFixture : public ::testing::Test {
 protected:
  std::u16string Path(const std::string& name = "tablogger.xml") const { return folder.Wide(name); }
  std::u16string Schema() const { return paths::FromOs(NX_TABLOGGER_SCHEMA); }

  HRESULT LoadText(const std::string& xml, CConfigDocument& document, CString& error) {
    folder.WriteAll("tablogger.xml", xml);
    return CCfgArchive().LoadFile(&document, Path().c_str(), Schema().c_str(), error);
  }
  HRESULT Save(const CConfigDocument& document, CString& error) {
    return CCfgArchive().SaveFile(&document, Path().c_str(), Schema().c_str(), Path("Project Backups").c_str(), error);
  }
  // Saves, checks the file against the schema with xmllint and returns its text.
  std::string SaveText(const CConfigDocument& document) {
    CString error;
    EXPECT_EQ(Save(document, error), S_OK) << paths::ToOs(static_cast<const WCHAR*>(error));
    const std::string command = "xmllint --noout --schema '" + std::string(NX_TABLOGGER_SCHEMA) + "' '" +
                                folder.Os("tablogger.xml").string() + "' 2>/dev/null";
    EXPECT_EQ(std::system(command.c_str()), 0) << folder.ReadAll("tablogger.xml");
    return folder.ReadAll("tablogger.xml");
  }

  TempFolder folder;
};

}  // namespace nx::tablogger
