// Replacing a file whole: the staging file of an owner-only file is owner-only from its
// creation on, so that the new content is never readable by others on its way, and the
// replaced file keeps its permissions.
#include "platform/files/file_replacement.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "tests/support/temp_folder.h"

namespace {

namespace fs = std::filesystem;

mode_t Mode(const fs::path& path) {
  struct stat status {};
  return ::stat(path.c_str(), &status) == 0 ? status.st_mode & 07777 : 0;
}

TEST(FileReplacement, TheStagingFileOfAnOwnerOnlyFileIsOwnerOnlyFromItsCreation) {
  const TempFolder folder;
  folder.WriteAll("side", "former");
  fs::permissions(folder.Os("side"), fs::perms::owner_read | fs::perms::owner_write);
  nx::files::FileReplacement replacement;
  CFileException error;
  ASSERT_TRUE(replacement.Prepare(folder.Wide("side"), CFile::modeCreate | CFile::modeWrite, error));
  EXPECT_EQ(Mode(folder.Os("side.partial")), 0600u) << "made before anything is written to it";
  replacement.Discard();

  ASSERT_TRUE(nx::files::WriteWhole(folder.Wide("side"), "new content"));
  EXPECT_EQ(folder.ReadAll("side"), "new content");
  EXPECT_EQ(Mode(folder.Os("side")), 0600u);
  EXPECT_FALSE(fs::exists(folder.Os("side.partial")));
}

TEST(FileReplacement, ANewFileIsWrittenWithTheUsualPermissions) {
  const TempFolder folder;
  const mode_t mask = ::umask(022);
  ASSERT_TRUE(nx::files::WriteWhole(folder.Wide("new"), "content"));
  ::umask(mask);
  EXPECT_EQ(folder.ReadAll("new"), "content");
  EXPECT_EQ(Mode(folder.Os("new")), 0644u);
}

}  // namespace
