// The module repository: module headers read token by token, the index of a folder, module
// dates and their display form.
#include "drivers/snmp/drv_snmp/mib_repository.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <ctime>
#include <string>
#include <vector>

#include "tests/support/temp_folder.h"

namespace nx::snmp {
namespace {

struct HeaderCase {
  const char* what;
  const char* text;
  bool module;
  const char* name;
  const char* description;
  const char* date;
  std::vector<std::string> missing;
};

const HeaderCase kHeaderCases[] = {
    {"an SMIv1 module without identity",
     "RFC1213-MIB DEFINITIONS ::= BEGIN\nsysDescr OBJECT-TYPE\nEND\n",
     true,
     "RFC1213-MIB",
     "No Description Available",
     "",
     {}},
    {"an identity folds its description onto one line",
     "-- a heading comment\nTEST-MIB DEFINITIONS ::= BEGIN\n"
     "IMPORTS MODULE-IDENTITY FROM SNMPv2-SMI ifIndex FROM IF-MIB;\n"
     "testMIB MODULE-IDENTITY\n  LAST-UPDATED \"200001010000Z\"\n  ORGANIZATION \"Org\"\n"
     "  DESCRIPTION\n    \"  The first line,\n    the second\t  line.\r\n  \"\n  ::= { enterprises 1 }\nEND\n",
     true,
     "TEST-MIB",
     "The first line, the second line.",
     "200001010000Z",
     {"IF-MIB"}},
    {"quoted texts before the identity are not its description",
     "A-MIB DEFINITIONS ::= BEGIN\nx OBJECT-TYPE DESCRIPTION \"not this\" ::= { a 1 }\n"
     "a MODULE-IDENTITY LAST-UPDATED \"9502021800Z\" DESCRIPTION \"this\" ::= { b 1 }\nEND\n",
     true,
     "A-MIB",
     "this",
     "9502021800Z",
     {}},
    {"a comment may end at a second dash pair",
     "B-MIB -- note -- DEFINITIONS ::= BEGIN END",
     true,
     "B-MIB",
     "No Description Available",
     "",
     {}},
    {"DEFINITIONS in a comment does not count", "C-MIB -- DEFINITIONS\n::= BEGIN END", false, "", "", "", {}},
    {"a quoted second token is no keyword", "D-MIB \"DEFINITIONS\" ::= BEGIN END", false, "", "", "", {}},
    {"an empty text", "", false, "", "", "", {}},
};

TEST(MibModuleHeader, ReadsTheHeaderOfEachText) {
  const auto known = [](const std::string& module) { return module == "SNMPv2-SMI"; };
  for (const HeaderCase& c : kHeaderCases) {
    MibModuleHeader header;
    ASSERT_EQ(ReadMibModuleHeader(c.text, known, header), c.module) << c.what;
    if (!c.module) continue;
    EXPECT_EQ(header.name, c.name) << c.what;
    EXPECT_EQ(header.description, c.description) << c.what;
    EXPECT_EQ(header.date, c.date) << c.what;
    EXPECT_EQ(header.missingImports, c.missing) << c.what;
  }
}

TEST(MibModuleHeader, ALongDescriptionIsKeptAndALongNameCut) {
  const std::string description(3000, 'd');
  const std::string name(200, 'N');
  MibModuleHeader header;
  ASSERT_TRUE(ReadMibModuleHeader(
      name + " DEFINITIONS ::= BEGIN m MODULE-IDENTITY DESCRIPTION \"" + description +
          "\" LAST-UPDATED \"200001010000Z\" ::= { a 1 } END",
      [](const std::string&) { return true; }, header));
  EXPECT_EQ(header.name, std::string(128, 'N'));
  EXPECT_EQ(header.description, description);
}

std::string LocalCtime(int year, int month, int day, int hour, int minute) {
  std::tm when{};
  when.tm_year = year - 1900;
  when.tm_mon = month - 1;
  when.tm_mday = day;
  when.tm_hour = hour;
  when.tm_min = minute;
  const std::time_t time = std::mktime(&when);
  char text[32] = {};
  ctime_r(&time, text);
  return std::string(text, 24);
}

TEST(MibModuleDate, ElevenAndThirteenCharactersShowAsCtimeAndOtherLengthsAreRefused) {
  std::string display = "unchanged";
  ASSERT_TRUE(FormatModuleDate("9502021800Z", display));
  EXPECT_EQ(display, LocalCtime(1995, 2, 2, 18, 0));
  EXPECT_EQ(display.substr(0, 10), "Thu Feb  2");
  ASSERT_TRUE(FormatModuleDate("200612310930Z", display));
  EXPECT_EQ(display, LocalCtime(2006, 12, 31, 9, 30));
  display = "unchanged";
  // The last one makes a year beyond what the C library writes.
  for (const char* refused : {"", "950202180Z", "9502021800ZZ", "2006123109300Z", "999955589994Z"}) {
    EXPECT_FALSE(FormatModuleDate(refused, display)) << refused;
    EXPECT_EQ(display, "unchanged");
  }
}

TEST(MibRepository, IndexesModuleFilesByTheirHeaders) {
  TempFolder folder;
  folder.WriteAll("a-first.txt",
                  "SAME-MIB DEFINITIONS ::= BEGIN m MODULE-IDENTITY DESCRIPTION \"first\" "
                  "LAST-UPDATED \"200001010000Z\" ::= { a 1 } END");
  folder.WriteAll("b-second",
                  "SAME-MIB DEFINITIONS ::= BEGIN m MODULE-IDENTITY DESCRIPTION \"second\" "
                  "LAST-UPDATED \"200101010000Z\" ::= { a 1 } END");
  folder.WriteAll("old.mib", "OLD-MIB DEFINITIONS ::= BEGIN END");
  folder.WriteAll("notes.txt", "Just some notes, not DEFINITIONS.");
  std::filesystem::create_directory(folder.Os("sub.mib"));
  // 3 March 2001 04:05 local time.
  std::tm when{};
  when.tm_year = 101;
  when.tm_mon = 2;
  when.tm_mday = 3;
  when.tm_hour = 4;
  when.tm_min = 5;
  when.tm_isdst = -1;
  const std::time_t time = std::mktime(&when);
  std::filesystem::last_write_time(folder.Os("old.mib"), std::filesystem::file_time_type::clock::from_sys(
                                                             std::chrono::system_clock::from_time_t(time)));

  CMibRepository repository;
  repository.AddFolder(folder.Wide(""));
  repository.AddFolder(folder.Wide("missing"));
  ASSERT_EQ(repository.Files().size(), 2u);
  EXPECT_EQ(repository.Files().at("SAME-MIB"), folder.Wide("b-second")) << "the later listed file wins";
  EXPECT_EQ(repository.Descriptions().at("SAME-MIB"), "second");
  EXPECT_EQ(repository.DateOf("SAME-MIB"), "200101010000Z");
  EXPECT_EQ(repository.Descriptions().at("OLD-MIB"), "No Description Available");
  EXPECT_EQ(repository.DateOf("OLD-MIB"), "200103030405Z");
  EXPECT_EQ(repository.DateOf("NOT-THERE"), "");
  EXPECT_EQ(repository.Folders().size(), 2u);
}

}  // namespace
}  // namespace nx::snmp
