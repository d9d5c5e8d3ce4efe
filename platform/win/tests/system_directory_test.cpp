// The system directory: beside the running program, or where a test puts it.
#include "platform/win/system_directory.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
#include <string>

namespace {

// Asks for the size with a null buffer, then fetches the folder with exactly that much room. The
// size counts the terminating zero and the returned length does not, hence the resize. An
// unreadable program path would give 0 twice and fail the check.
std::u16string SystemDirectory() {
  const UINT needed = GetSystemDirectoryW(nullptr, 0);
  std::u16string folder(needed, u'\0');
  const UINT length = GetSystemDirectoryW(folder.data(), needed);
  EXPECT_EQ(length + 1, needed);
  folder.resize(length);
  return folder;
}

TEST(SystemDirectory, LiesBesideTheProgram) {
  char path[PATH_MAX + 1] = {};
  const ssize_t length = readlink("/proc/self/exe", path, PATH_MAX);
  ASSERT_GT(length, 0);
  std::string expected(path, static_cast<std::size_t>(length));
  expected = expected.substr(0, expected.rfind('/')) + "/system";
  EXPECT_EQ(SystemDirectory(), std::u16string(expected.begin(), expected.end()));
}

TEST(SystemDirectory, AnswersTheTestsFolderAndTellsTheSizeNeeded) {
  const nx::win::ScopedSystemDirectory folder(u"/opt/nexhost/system");
  EXPECT_EQ(SystemDirectory(), u"/opt/nexhost/system");
  WCHAR small[5] = {u'x'};
  // The folder has 19 characters, so 20 are needed with the zero; the buffer of 5 must stay
  // untouched.
  EXPECT_EQ(GetSystemDirectoryW(small, 5), 20u);
  EXPECT_EQ(small[0], u'x');
}

}  // namespace
