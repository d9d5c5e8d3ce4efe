// The runtime's reading of the configuration file: a missing file is an empty configuration,
// an unreadable one a failure with the parser's reason.
#include "plugins/tablogger/config/file_configuration_reader.h"

#include <gtest/gtest.h>

#include <memory>

#include "plugins/tablogger/config/tests/archive_fixture.h"
#include "plugins/tablogger/runtime/runtime_executive.h"

namespace nx::tablogger {
namespace {

class FileReading : public ArchiveFixture {
 protected:
  int Read(std::u16string& error) {
    RuntimeExecutive runtime(nullptr, std::make_shared<ConfigLocation>(), Schema(), nullptr);
    std::vector<std::shared_ptr<RuntimeLogGroup>> groups;
    return FileConfigurationReader().Read(Path(), Schema(), runtime, groups, error);
  }
};

TEST_F(FileReading, MissingValidAndMalformedFiles) {
  std::u16string error;
  EXPECT_EQ(Read(error), 0);
  folder.WriteAll("tablogger.xml", ConfigurationXml(""));
  EXPECT_EQ(Read(error), 0);
  EXPECT_TRUE(error.empty());
  folder.WriteAll("tablogger.xml", "<Configuration");
  EXPECT_LT(Read(error), 0);
  EXPECT_EQ(error.rfind(u"Line = ", 0), 0u);
}

}  // namespace
}  // namespace nx::tablogger
