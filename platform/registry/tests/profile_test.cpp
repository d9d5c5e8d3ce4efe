/*
 * Checks the reading and writing of INI files through the single profile calls, the write of
 * several keys at once and the snapshot. The tests seed the file as raw text, make the calls and
 * compare the returned values or the whole file, so comments, line ends and the order of keys
 * count as well. Where a refusal is expected, the last error is reset first, so that an older
 * error cannot pass for the new one.
 */
#include "platform/registry/profile.h"

#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/win/last_error.h"
#include "tests/support/temp_folder.h"

namespace {

// Each test gets a new fixture and with it a folder of its own. SetUp only works out the path of
// the ini file; the file appears when a test seeds it or a write creates it.
class ProfileTest : public ::testing::Test {
 protected:
  TempFolder folder_;

  void SetUp() override { ini_ = folder_.Wide("nexhost.ini"); }

  std::u16string Read(const WCHAR* section, const WCHAR* key, const WCHAR* fallback = u"<none>",
                      DWORD size = 1024) const {
    // Filled with # so that the zero checked below can only come from the call: the returned
    // length must be the index of the terminator, within the buffer.
    std::u16string buffer(size, u'#');
    const DWORD length = GetPrivateProfileString(section, key, fallback, buffer.data(), size, ini_.c_str());
    EXPECT_EQ(buffer[length], u'\0');
    return buffer.substr(0, length);
  }

  int ReadInt(const WCHAR* section, const WCHAR* key, int fallback) const {
    // The call gives its result unsigned; the cast brings a stored -5 back as -5.
    return static_cast<int>(GetPrivateProfileInt(section, key, fallback, ini_.c_str()));
  }

  BOOL Write(const WCHAR* section, const WCHAR* key, const WCHAR* value) const {
    return WritePrivateProfileString(section, key, value, ini_.c_str());
  }

  std::u16string ini_;
};

TEST_F(ProfileTest, MissingFileSectionOrKeyGivesTheDefault) {
  EXPECT_EQ(Read(u"General", u"Key"), u"<none>");
  // The default is trimmed at its end just as a value from the file would be.
  EXPECT_EQ(Read(u"General", u"Key", u"trailing blanks go  "), u"trailing blanks go");
  // A null default counts as an empty one.
  EXPECT_EQ(Read(u"General", u"Key", nullptr), u"");
  EXPECT_EQ(ReadInt(u"ResolverInterface", u"QueryPoolSizeLimit", 20), 20);
  folder_.WriteAll("nexhost.ini", "[General]\nOther=1\n");
  EXPECT_EQ(Read(u"General", u"Key"), u"<none>");
  EXPECT_EQ(Read(u"Missing", u"Other"), u"<none>");
  SetLastError(ERROR_SUCCESS);
  EXPECT_EQ(Read(u"General", nullptr), u"") << "listing keys is not supported";
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
}

TEST_F(ProfileTest, SectionsAndKeysCompareWithoutCaseAndValuesAreTrimmed) {
  // The seed holds blanks around section, key and value, quotes in matching and unmatched form,
  // the same key in another section and a second copy of the first section.
  folder_.WriteAll("nexhost.ini",
                   "; settings\n"
                   "  [ Event Log ]  \n"
                   "  Log Errors =  1  \n"
                   "Quoted = \"  padded  \"\n"
                   "Single='x'\n"
                   "Half=\"x\n"
                   "[General]\n"
                   "log errors=from another section\n"
                   "[event log]\n"
                   "Log Errors=from a second copy of the section\n");
  // The first section of that name answers: neither the key under General nor the second copy,
  // which holds another text, is used.
  EXPECT_EQ(Read(u"EVENT LOG", u"log errors"), u"1");
  // One matching pair of quotes is taken off, and the blanks inside it stay.
  EXPECT_EQ(Read(u"Event Log", u"QUOTED"), u"  padded  ");
  EXPECT_EQ(Read(u"Event Log", u"Single"), u"x");
  // A quote without its partner is part of the value.
  EXPECT_EQ(Read(u"Event Log", u"Half"), u"\"x");
  EXPECT_EQ(Read(u"general", u"Log Errors"), u"from another section");
}

TEST_F(ProfileTest, ReadIsCutToTheBuffer) {
  const std::string longValue(300, 'v');
  folder_.WriteAll("nexhost.ini", "[General]\nPath=" + longValue + "\n");
  // One place goes to the terminator: 255 leaves room for 254 characters, and 301 is just enough
  // for all 300.
  EXPECT_EQ(Read(u"General", u"Path", u"", 255), std::u16string(254, u'v'));
  EXPECT_EQ(Read(u"General", u"Path", u"", 301), std::u16string(300, u'v'));
  // The default is cut in the same way: 4 places hold def and the terminator.
  EXPECT_EQ(Read(u"General", u"Missing", u"default", 4), u"def");
  WCHAR one[1] = {u'#'};
  // A buffer of one place takes the terminator alone, so the length is 0.
  EXPECT_EQ(GetPrivateProfileString(u"General", u"Path", u"", one, 1, ini_.c_str()), 0u);
  EXPECT_EQ(one[0], u'\0');
}

TEST_F(ProfileTest, IntegersReadAsWrittenWithTheDefaultForEmptyOrMissing) {
  folder_.WriteAll("nexhost.ini",
                   "[General]\nNeg=-5\nSpaced=   42  \nTrailing=12ab\nWords=abc\nEmpty=\nHuge=2147483648\nPlus=+7\n");
  struct Row {
    const WCHAR* key;
    int want;
  };
  // Digits count up to the first other character, so 12ab is 12 and abc is 0. An empty value gives
  // the default 99 instead of 0, and 2147483648, one more than an int holds, stops at INT_MAX.
  const Row rows[] = {
      {u"Neg", -5},   {u"Spaced", 42},  {u"Trailing", 12},  {u"Words", 0},
      {u"Empty", 99}, {u"Missing", 99}, {u"Huge", INT_MAX}, {u"Plus", 7},
  };
  for (const Row& row : rows) EXPECT_EQ(ReadInt(u"General", row.key, 99), row.want) << nx::paths::ToOs(row.key);
}

TEST_F(ProfileTest, WritingKeepsTheRestOfTheFile) {
  folder_.WriteAll("nexhost.ini",
                   "; Server settings\r\n"
                   "[General]\r\n"
                   "MRU Count=4\r\n"
                   "; keep me\r\n"
                   "TTL Cache (sec)=30\r\n"
                   "\r\n"
                   "[View]\r\n"
                   "Toolbar=1\r\n");
  // Section and key are found without case; the line keeps its own spelling of the key and gets
  // only the new value.
  EXPECT_TRUE(Write(u"general", u"ttl cache (SEC)", u"60"));
  // A new key goes behind the last key of its section, before the blank line that sets off the
  // next one.
  EXPECT_TRUE(Write(u"GENERAL", u"Default Project", u"simdemo.opf"));
  // A missing section is added at the end after a blank line, with the \r\n line ends the file
  // already uses.
  EXPECT_TRUE(nx::registry::WriteProfileInt(u"Event Log", u"Maximum Events", -1, ini_.c_str()));
  EXPECT_EQ(folder_.ReadAll("nexhost.ini"),
            "; Server settings\r\n"
            "[General]\r\n"
            "MRU Count=4\r\n"
            "; keep me\r\n"
            "TTL Cache (sec)=60\r\n"
            "Default Project=simdemo.opf\r\n"
            "\r\n"
            "[View]\r\n"
            "Toolbar=1\r\n"
            "\r\n"
            "[Event Log]\r\n"
            "Maximum Events=-1\r\n");
  EXPECT_EQ(ReadInt(u"Event Log", u"Maximum Events", 0), -1);
}

TEST_F(ProfileTest, WritingCreatesTheFileAndNullsDelete) {
  EXPECT_TRUE(Write(u"ResolverInterface", u"QueryPoolSizeLimit", u"8"));
  EXPECT_TRUE(Write(u"ResolverInterface", u"Other", u"x"));
  EXPECT_TRUE(Write(u"Later", u"Key", u"y"));
  EXPECT_EQ(ReadInt(u"resolverinterface", u"querypoolsizelimit", 20), 8);

  // A null value deletes the key and leaves the rest of its section.
  EXPECT_TRUE(Write(u"ResolverInterface", u"Other", nullptr));
  EXPECT_EQ(Read(u"ResolverInterface", u"Other"), u"<none>");
  EXPECT_EQ(ReadInt(u"ResolverInterface", u"QueryPoolSizeLimit", 20), 8);

  // A null key deletes the whole section. The comparison with the file below shows that no blank
  // line stays at the top in its place.
  EXPECT_TRUE(Write(u"ResolverInterface", nullptr, nullptr));
  EXPECT_EQ(ReadInt(u"ResolverInterface", u"QueryPoolSizeLimit", 20), 20);
  EXPECT_EQ(folder_.ReadAll("nexhost.ini"), "[Later]\nKey=y\n");
}

TEST_F(ProfileTest, RefusesTextThatWouldChangeTheFilesStructure) {
  struct Row {
    const WCHAR* section;
    const WCHAR* key;
    const WCHAR* value;
  };
  // Written as given, the line breaks would start a new section, the = would move the border
  // between key and value, and the ] would end the section name early.
  const Row rows[] = {
      {u"General", u"Key", u"one\n[Injected]\nKey=two"},
      {u"General", u"Key=1", u"x"},
      {u"Gen]eral", u"Key", u"x"},
      {u"General\r", u"Key", u"x"},
  };
  for (const Row& row : rows) {
    SetLastError(ERROR_SUCCESS);
    EXPECT_FALSE(Write(row.section, row.key, row.value));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
  }
  // A refused write does not even create the file.
  EXPECT_FALSE(std::filesystem::exists(folder_.Os("nexhost.ini")));
}

TEST_F(ProfileTest, AnotherWritersChangeIsSeenAtOnce) {
  // Rewritten in place at once: the same file, the same size and most likely the same time.
  folder_.WriteAll("nexhost.ini", "[General]\nKey=1\n");
  EXPECT_EQ(Read(u"General", u"Key"), u"1");
  folder_.WriteAll("nexhost.ini", "[General]\nKey=2\n");
  EXPECT_EQ(Read(u"General", u"Key"), u"2");
  EXPECT_TRUE(Write(u"General", u"Other", u"x"));
  folder_.WriteAll("nexhost.ini", "[General]\nKey=3\n");
  // The write must start from the file as it is now: Key=3 stays, and Other=x, which the other
  // writer dropped, does not come back.
  EXPECT_TRUE(Write(u"General", u"Later", u"y"));
  EXPECT_EQ(folder_.ReadAll("nexhost.ini"), "[General]\nKey=3\nLater=y\n");
  std::filesystem::remove(folder_.Os("nexhost.ini"));
  EXPECT_EQ(Read(u"General", u"Key"), u"<none>");
}

// A section's keys in one write: set in order over the file as another writer left it, the rest
// of the file kept, and a key that would change the structure left out while the others go in.
TEST_F(ProfileTest, ASectionsKeysAreWrittenTogetherOverWhatOthersWrote) {
  folder_.WriteAll("nexhost.ini", "[General]\nMRU Count=4\nHand Set=1\n[View]\nToolbar=1\n");
  const std::vector<nx::registry::ProfileKey> keys = {
      {u"mru count", u"8"}, {u"Default Project", u"plant.opf"}, {u"Bad=Key", u"x"}, {u"CSV Delimiter", u";"}};
  SetLastError(ERROR_SUCCESS);
  // False means that at least one key was refused, not that nothing was written: the other three
  // are in the file.
  EXPECT_FALSE(nx::registry::WriteProfileKeys(u"General", keys, ini_.c_str()));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
  // MRU Count is changed in its place, Hand Set is not in the list and stays, and the new keys
  // follow in list order.
  EXPECT_EQ(folder_.ReadAll("nexhost.ini"),
            "[General]\nMRU Count=8\nHand Set=1\nDefault Project=plant.opf\nCSV Delimiter=;\n[View]\nToolbar=1\n");
  EXPECT_TRUE(nx::registry::WriteProfileKeys(u"Event Log", {{u"Log Errors", u"1"}}, ini_.c_str()));
  EXPECT_EQ(ReadInt(u"Event Log", u"Log Errors", 0), 1);
}

// A snapshot answers as the file was when it was read, as the single reads would have then.
TEST_F(ProfileTest, ASnapshotAnswersAsTheFileWasWhenItWasRead) {
  folder_.WriteAll("nexhost.ini", "[General]\nPath = \"  a b  \"\nCount=12ab\n");
  const nx::registry::ProfileSnapshot snapshot(ini_.c_str());
  folder_.WriteAll("nexhost.ini", "[General]\nPath=changed\nCount=3\n");
  std::u16string buffer(16, u'#');
  // The quotes are gone but the two blanks on either side of a b stay, which makes 7 characters.
  EXPECT_EQ(snapshot.GetString(u"General", u"Path", u"", buffer.data(), 16), 7u);
  EXPECT_EQ(buffer.substr(0, 7), u"  a b  ");
  // The default loses its two trailing blanks: 8 characters of 10.
  EXPECT_EQ(snapshot.GetString(u"General", u"Missing", u"fallback  ", buffer.data(), 16), 8u);
  EXPECT_EQ(snapshot.GetInt(u"General", u"Count", 0), 12u);
  EXPECT_EQ(snapshot.GetInt(u"General", u"Missing", 7), 7u);
  EXPECT_EQ(Read(u"General", u"Path"), u"changed");
}

TEST_F(ProfileTest, UnwritableFileFails) {
  // The parent folder does not exist, and the write does not make it.
  const std::u16string inMissingFolder = folder_.Wide("missing/nexhost.ini");
  EXPECT_FALSE(WritePrivateProfileString(u"General", u"Key", u"x", inMissingFolder.c_str()));
}

}  // namespace
