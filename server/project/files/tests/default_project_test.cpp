#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "common/contract/tag.h"
#include "platform/paths/paths.h"
#include "server/computed/alias.h"
#include "server/computed/alias_table.h"
#include "server/model/persistence/buffered_file.h"
#include "server/project/files/tests/files_test_support.h"

namespace nx::project::files::test {
namespace {

using DefaultProjectTest = FilesTest;

TEST_F(DefaultProjectTest, TheBuiltDefaultProjectLoadsWithValidTagsOfBothDrivers) {
  CBufferedFile file(paths::FromOs(NX_DEFAULT_PROJECT).c_str(), CFile::modeRead);
  ASSERT_TRUE(file.IsOpen()) << NX_DEFAULT_PROJECT;
  ASSERT_NO_THROW(project.Load(file));
  EXPECT_EQ(project.GetTitle(), CString(u"Simulation demo"));
  CStringArray channels;
  project.GetChannelNames(channels, false);
  ASSERT_EQ(channels.GetSize(), 2);
  EXPECT_EQ(channels[0], CString(u"Memory"));
  EXPECT_EQ(channels[1], CString(u"Simulator"));
  for (const WCHAR* path :
       {u"Simulator.Functions.Counter", u"Simulator.Functions.Ramp", u"Simulator.Functions.Sine",
        u"Simulator.Functions.Random", u"Simulator.Registers.Constant", u"Simulator.Registers.Register1",
        u"Simulator.Registers.Flag", u"Demo.Sine", u"Memory.Setpoints.Setpoint", u"Memory.Setpoints.Mode"}) {
    CTag* tag = project.FindTag(path);
    ASSERT_NE(tag, nullptr) << paths::ToOs(path);
    EXPECT_TRUE(tag->IsValid()) << paths::ToOs(path);
  }
  // The internal aliases the file keeps name the internal groups: none maps to a path that
  // ends at a group without a name.
  CAliasTable& aliases = project.GetAliasTable();
  for (int i = 0; i < aliases.GetCount(); ++i) {
    const CString mapped = static_cast<CAlias*>(aliases.GetAt(i))->GetMappedTo();
    EXPECT_FALSE(mapped.IsEmpty() || mapped.Right(1) == u".") << paths::ToOs(static_cast<const WCHAR*>(mapped));
  }
  project.Start();
  CStringArray running;
  project.GetChannelNames(running, true);
  EXPECT_EQ(running.GetSize(), 2);
}

// The binary file saves again byte for byte. (Its XML is not compared: once reloaded, the
// simulation drivers name their state files in the folder of the driver host that loaded them,
// which the test host makes anew.)
TEST_F(DefaultProjectTest, TheBuiltDefaultProjectSavesAsItWasWritten) {
  const std::vector<std::uint8_t> built = [] {
    std::ifstream in(NX_DEFAULT_PROJECT, std::ios::binary);
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }();
  ASSERT_FALSE(built.empty());
  {
    CBufferedFile file(paths::FromOs(NX_DEFAULT_PROJECT).c_str(), CFile::modeRead);
    ASSERT_NO_THROW(project.Load(file));
  }
  CBufferedFile file(Path("again.opf").c_str(), CFile::modeCreate | CFile::modeWrite);
  ASSERT_TRUE(project.Save(file, false));
  file.Close();
  EXPECT_EQ(ReadBytes("again.opf"), built);
}

}  // namespace
}  // namespace nx::project::files::test
