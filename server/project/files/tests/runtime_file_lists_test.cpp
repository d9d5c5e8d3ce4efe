/*
 * Writes the three lists that accompany a project at runtime and reads them back: the driver list
 * as UTF-16 text, the two file lists as profile files. Each writer takes the project path, the
 * program folder and the channel table from Source. The lists land beside the project file, so the
 * tests look for them in the scratch folder.
 */
#include "server/project/files/runtime_file_lists.h"

#include <fstream>
#include <iterator>
#include <string>

#include "platform/paths/paths.h"
#include "platform/registry/profile.h"
#include "server/project/files/tests/files_test_support.h"

namespace nx::project::files::test {
namespace {

class RuntimeFileListsTest : public FilesTest {
 protected:
  // The name has two dots on purpose: only the last extension is replaced, giving "plant.v2.opd"
  // and not "plant.opd".
  FileListSource Source() { return {Path("plant.v2.opf"), folder.Root(), &project.GetChannelTable()}; }
  // A missing section or key reads as an empty text, which the test of the rewritten list relies
  // on.
  std::u16string Value(const char* list, const WCHAR* section, const WCHAR* key) {
    WCHAR value[512] = {};
    GetPrivateProfileString(section, key, u"", value, 512, Path(list).c_str());
    return value;
  }
  std::u16string DriverList() {
    const auto bytes = ReadBytes("plant.v2.opd");
    std::u16string text;
    // Joins two bytes to one character, low byte first: 31 00 becomes '1'. No byte order mark is
    // skipped, so the expected texts also show that the file has none.
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) text += static_cast<char16_t>(bytes[i] | bytes[i + 1] << 8);
    return text;
  }
};

TEST_F(RuntimeFileListsTest, AProjectWithoutLoadedDriversListsTheFixedFilesOnly) {
  WriteDriverList(Source());
  WriteFileList(Source());
  WriteCeFileList(Source());
  EXPECT_EQ(DriverList(), u"1.0\r\n\r\n");
  EXPECT_EQ(Value("plant.v2.files", u"General", u"FileCount"), u"6");
  EXPECT_EQ(Value("plant.v2.files", u"General", u"Version"), u"1");
  std::u16string installDir = folder.Root();
  // Root() ends with a separator, which the InstallDir entry leaves out.
  installDir.pop_back();
  EXPECT_EQ(Value("plant.v2.files", u"General", u"InstallDir"), installDir);
  EXPECT_EQ(Value("plant.v2.files", u"File6", u"Name"), u"drivers\\socket_shim.edl");
  EXPECT_EQ(Value("plant.v2.wcefiles", u"General", u"CEPlatformsInstallDir"), folder.Root() + u"CE Platforms");
  EXPECT_EQ(Value("plant.v2.wcefiles", u"File5", u"Name"), u"opcproxy.dll");
  EXPECT_EQ(Value("plant.v2.wcefiles", u"File5", u"Register"), u"1");
  EXPECT_EQ(Value("plant.v2.wcefiles", u"File5", u"Shared"), u"1");
}

TEST_F(RuntimeFileListsTest, ADriverUsedByTwoChannelsIsListedOnce) {
  BuildSample();
  AddDevice(*AddChannel(u"Channel2", kSimulator), u"Device1");
  project.Start();
  WriteDriverList(Source());
  WriteFileList(Source());
  WriteCeFileList(Source());
  EXPECT_EQ(DriverList(), u"1.0\r\n\r\nSimulator, drv_sim_basic_u.dll\r\n");
  // Six fixed files and the shared driver once, although two channels use it; the driver therefore
  // takes the section File7.
  EXPECT_EQ(Value("plant.v2.files", u"General", u"FileCount"), u"7");
  EXPECT_EQ(Value("plant.v2.files", u"File7", u"Name"), u"drivers\\drv_sim_basic_u.dll");
  EXPECT_EQ(Value("plant.v2.files", u"File7", u"Register"), u"0");
  EXPECT_EQ(Value("plant.v2.wcefiles", u"File7", u"Name"), u"drivers\\drv_sim_basic_ce.dll");
}

TEST_F(RuntimeFileListsTest, AListIsRewrittenWhole) {
  // Leaves a section behind as an earlier list might. It must be gone afterwards, so the writer
  // may not merely update its own keys.
  WritePrivateProfileString(u"Stale", u"Key", u"1", Path("plant.v2.files").c_str());
  WriteFileList(Source());
  EXPECT_EQ(Value("plant.v2.files", u"Stale", u"Key"), u"");
}

}  // namespace
}  // namespace nx::project::files::test
