/*
 * Pins down the path functions by tables of inputs and wanted results, and by real files for those
 * that look at the disk. The disk tests build their own trees under the test temp folder, with the
 * process id in the name so that parallel processes don't share one. Tests that change
 * process-wide state, the program folder override and XDG_RUNTIME_DIR, put it back before they
 * end.
 */
#include "platform/paths/paths.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "platform/text/utf.h"

namespace nx::paths {
namespace {

// Failure messages are streamed as narrow text, so UTF-16 values are converted first.
std::string U8(std::u16string_view text) { return text::Utf16ToUtf8(text); }

TEST(PathsTest, ConvertsBackslashesAndUtf8) {
  EXPECT_EQ(ToNative(u"projects\\simdemo.opf"), u"projects/simdemo.opf");
  EXPECT_EQ(ToNative(u"drivers\\"), u"drivers/");
  // U+00E9 takes two bytes in UTF-8, C3 A9, and both kinds of slash may stand in one path.
  EXPECT_EQ(ToOs(u"a\\b/\u00e9t\u00e9.ini"), "a/b/\xc3\xa9t\xc3\xa9.ini");
  EXPECT_EQ(FromOs("/x/\xc3\xa9t\xc3\xa9"), u"/x/\u00e9t\u00e9");
}

TEST(PathsTest, JoinsWithOneSeparator) {
  struct Row {
    std::u16string_view folder, name, want;
  };
  // Join leaves the separators it is given alone: a folder ending in a backslash gets no slash
  // added, and no backslash is turned into one.
  const Row cases[] = {
      {u"/opt/bin", u"drivers", u"/opt/bin/drivers"},
      {u"/opt/bin/", u"drivers", u"/opt/bin/drivers"},
      {u"C:\\bin\\", u"drivers\\", u"C:\\bin\\drivers\\"},
      {u"", u"x_u.dll", u"x_u.dll"},
  };
  for (const Row& c : cases) EXPECT_EQ(Join(c.folder, c.name), c.want) << U8(c.folder);
}

TEST(PathsTest, SplitsFolderNameAndExtension) {
  struct Row {
    std::u16string_view path, folder, name, extension, stem;
  };
  // Folders keep their last separator. The "v1.2" row has a dot only in a folder and so no
  // extension, and "a.tar.gz" loses only its last part.
  const Row cases[] = {
      {u"drivers\\modbus_u.dll", u"drivers\\", u"modbus_u.dll", u".dll", u"drivers\\modbus_u"},
      {u"/opt/bin/nexhost", u"/opt/bin/", u"nexhost", u"", u"/opt/bin/nexhost"},
      {u"/opt/v1.2/nexhost", u"/opt/v1.2/", u"nexhost", u"", u"/opt/v1.2/nexhost"},
      {u"a.tar.gz", u"", u"a.tar.gz", u".gz", u"a.tar"},
      {u"folder/", u"folder/", u"", u"", u"folder/"},
      {u"", u"", u"", u"", u""},
  };
  for (const Row& c : cases) {
    EXPECT_EQ(Folder(c.path), c.folder) << U8(c.path);
    EXPECT_EQ(FileName(c.path), c.name) << U8(c.path);
    EXPECT_EQ(Extension(c.path), c.extension) << U8(c.path);
    EXPECT_EQ(WithoutExtension(c.path), c.stem) << U8(c.path);
  }
}

TEST(PathsTest, MatchesWildcards) {
  struct Row {
    std::u16string_view name, pattern;
    Case rule;
    bool want;
  };
  // A star may stand for nothing, a question mark needs exactly one character. "a_u_u.dll" needs
  // the star retried: its first "_u" is followed by "_", not ".dll". A pattern ending in ".*" also
  // takes names without a dot, which is why "README" matches "*.*".
  const Row cases[] = {
      {u"modbus_u.dll", u"*_u.dll", Case::Sensitive, true},
      {u"_u.dll", u"*_u.dll", Case::Sensitive, true},
      {u"modbus_U.DLL", u"*_u.dll", Case::Sensitive, false},
      {u"modbus_U.DLL", u"*_u.dll", Case::Insensitive, true},
      {u"\u00c9T\u00c9_U.DLL", u"\u00e9t\u00e9*.dll", Case::Insensitive, true},
      {u"\u00c9T\u00c9_U.DLL", u"\u00e9t\u00e9*.dll", Case::Sensitive, false},
      {u"modbus_u.dll.bak", u"*_u.dll", Case::Sensitive, false},
      {u"modbus_ce.dll", u"*_u.dll", Case::Sensitive, false},
      {u"a_u_u.dll", u"*_u.dll", Case::Sensitive, true},
      {u"abc", u"a?c", Case::Sensitive, true},
      {u"ac", u"a?c", Case::Sensitive, false},
      {u"aXbXc", u"a*b*c", Case::Sensitive, true},
      {u"aXbX", u"a*b*c", Case::Sensitive, false},
      {u"README", u"*.*", Case::Sensitive, true},
      {u"notes.txt", u"*.*", Case::Sensitive, true},
      {u"notes", u"notes.*", Case::Sensitive, true},
      {u"notes", u"*.txt", Case::Sensitive, false},
      {u"star*name", u"star*", Case::Sensitive, true},
      {u"", u"*", Case::Sensitive, true},
      {u"", u"?", Case::Sensitive, false},
  };
  for (const Row& c : cases) {
    EXPECT_EQ(MatchesWildcard(c.name, c.pattern, c.rule), c.want) << U8(c.name) << " vs " << U8(c.pattern);
  }
}

TEST(PathsTest, ComparesFileNamesUnderTheAskedRule) {
  EXPECT_TRUE(SameFileName(u"Modbus_u.dll", u"Modbus_u.dll"));
  // With no rule given, the comparison is case-sensitive.
  EXPECT_FALSE(SameFileName(u"Modbus_u.dll", u"modbus_U.dll"));
  EXPECT_TRUE(SameFileName(u"Modbus_u.dll", u"modbus_U.dll", Case::Insensitive));
  EXPECT_FALSE(SameFileName(u"Modbus_u.dll", u"Modbus_v.dll", Case::Insensitive));
}

TEST(PathsTest, ProgramFolderIsTheExecutablesFolderUnlessOverridden) {
  // Read before an override exists, to compare with once the scopes have ended.
  const std::u16string real = ProgramFolder();
  ASSERT_FALSE(real.empty());
  EXPECT_EQ(real.back(), u'/');
  EXPECT_EQ(real + std::u16string(FileName(ProgramPath())), ProgramPath());
  {
    ScopedProgramFolder outer(u"/opt/outer");
    EXPECT_EQ(ProgramFolder(), u"/opt/outer/");
    {
      // The inner scope hides the outer one, and its backslashes come back as slashes.
      ScopedProgramFolder inner(u"C:\\inner\\");
      EXPECT_EQ(ProgramFolder(), u"C:/inner/");
    }
    EXPECT_EQ(ProgramFolder(), u"/opt/outer/");
  }
  EXPECT_EQ(ProgramFolder(), real);
}

// Gives each test a fresh folder with names that match "*_u.dll" exactly, only without regard to
// case, or not at all.
class ListFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::path(::testing::TempDir()) / ("paths_list_" + std::to_string(::getpid()));
    // Clears what an earlier run with the same process id may have left.
    std::filesystem::remove_all(dir_);
    // A folder whose name fits the pattern, so a listing that doesn't check for regular files
    // fails.
    std::filesystem::create_directories(dir_ / "sub_u.dll");
    for (const char* name : {"b_u.dll", "a_u.dll", "C_U.DLL", "a_u.dll.txt", "x_ce.dll"}) {
      std::ofstream(dir_ / name) << "x";
    }
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  std::u16string Folder() const { return FromOs(dir_.string()); }

  std::filesystem::path dir_;
};

TEST_F(ListFilesTest, ListsMatchingRegularFilesSorted) {
  EXPECT_EQ(ListFiles(Folder(), u"*_u.dll"), (std::vector<std::u16string>{u"a_u.dll", u"b_u.dll"}));
  // Ignoring case affects the matching but not the order: "C" (0x43) sorts before "a" (0x61). The
  // added slash shows that the folder may end in one.
  EXPECT_EQ(ListFiles(Folder() + u"/", u"*_u.dll", Case::Insensitive),
            (std::vector<std::u16string>{u"C_U.DLL", u"a_u.dll", u"b_u.dll"}));
}

TEST_F(ListFilesTest, MissingFolderGivesEmptyList) { EXPECT_TRUE(ListFiles(Folder() + u"/nowhere", u"*").empty()); }

// A folder that outside input may name files in, with a folder beside it, a link inside that
// points out and a link that points nowhere yet.
TEST(PathsTest, ResolvesInsideItsFolderOnly) {
  namespace fs = std::filesystem;
  const fs::path base = fs::path(::testing::TempDir()) / ("paths_inside_" + std::to_string(::getpid()));
  fs::remove_all(base);
  const fs::path root = base / "data";
  fs::create_directories(root / "sub");
  fs::create_directories(base / "outside");
  // These three links separate a check of the text from a check of the real target: "out" leads
  // outside, "dangling" points outside at a file that doesn't exist, and "alias" stays inside.
  fs::create_directory_symlink(base / "outside", root / "out");
  fs::create_symlink(base / "outside" / "later.txt", root / "dangling");
  fs::create_directory_symlink(root / "sub", root / "alias");
  const std::u16string folder = FromOs(root.string()) + u"/";

  struct Row {
    std::u16string path;
    std::optional<fs::path> want;
  };
  // The wanted paths have links and ".." resolved, so "alias/report.txt" becomes "sub/report.txt".
  // Missing files and folders are accepted as long as they stay inside. "sub/../../report.txt"
  // goes down one level and up two, so it ends beside the folder. An absolute path is judged by
  // where it leads, and the folder itself, "." or empty, gives nothing.
  const Row cases[] = {
      {u"report.txt", root / "report.txt"},
      {u"new\\folder\\report.txt", root / "new" / "folder" / "report.txt"},
      {u"sub/../report.txt", root / "report.txt"},
      {u"alias/report.txt", root / "sub" / "report.txt"},
      {FromOs((root / "sub" / "r.txt").string()), root / "sub" / "r.txt"},
      {u"../outside/report.txt", std::nullopt},
      {u"sub/../../report.txt", std::nullopt},
      {FromOs((base / "outside" / "r.txt").string()), std::nullopt},
      {u"/etc/passwd", std::nullopt},
      {u"out/report.txt", std::nullopt},
      {u"dangling", std::nullopt},
      {u".", std::nullopt},
      {u"", std::nullopt},
  };
  for (const Row& c : cases) {
    const std::optional<std::string> got = ResolveInside(folder, c.path);
    if (c.want) {
      // An empty result never equals a string, so a wrongly refused path fails here too.
      EXPECT_EQ(got, c.want->string()) << U8(c.path);
    } else {
      EXPECT_EQ(got, std::nullopt) << U8(c.path);
    }
  }
  fs::remove_all(base);
}

TEST(PathsTest, TheUserRuntimeFolderIsXdgRuntimeDirElseTmp) {
  const char* set = std::getenv("XDG_RUNTIME_DIR");
  // Copied because the pointer from getenv may not survive the setenv calls below.
  const std::optional<std::string> previous = set != nullptr ? std::optional<std::string>(set) : std::nullopt;
  ::setenv("XDG_RUNTIME_DIR", "/run/user/4711", 1);
  EXPECT_EQ(UserRuntimeFolder(), u"/run/user/4711/");
  ::setenv("XDG_RUNTIME_DIR", "", 1);
  EXPECT_EQ(UserRuntimeFolder(), u"/tmp/");
  ::unsetenv("XDG_RUNTIME_DIR");
  EXPECT_EQ(UserRuntimeFolder(), u"/tmp/");
  // When the variable was not set before, the unsetenv above has already restored that.
  if (previous) ::setenv("XDG_RUNTIME_DIR", previous->c_str(), 1);
}

}  // namespace
}  // namespace nx::paths
