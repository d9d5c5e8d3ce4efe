// The element documentation import on element files and program exports, with CR LF and LF
// line ends: records and their quoting, the memory types imported and skipped, accumulators,
// names cleaned and shortened, descriptions switched off, the begin and end markers, long
// lines and a file that does not open.
#include "drivers/adkoyo/common/elemdoc/importer.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "common/values/datatype.h"
#include "drivers/adkoyo/common/elemdoc/element_records.h"
#include "drivers/kit/jobs/tag_builder.h"

namespace nx::adkoyo {
namespace {

// A tag as plain strings, so that one comparison covers group, name, address, description and type
// together.
struct Tag {
  std::u16string group, name, address, description;
  int type;
  bool operator==(const Tag&) const = default;
};

std::u16string Of(const CString& text) { return static_cast<const WCHAR*>(text); }

// For failure messages only; each unit is cut to a char, which is enough for the ASCII names used
// here.
std::string Narrow(const std::u16string& text) { return {text.begin(), text.end()}; }

struct Imported {
  ImportResult result;
  std::vector<Tag> tags;
  std::vector<std::u16string> log;
};

// Runs an import on text in memory and copies out what it added, since the container ends with
// this function. Scan rate and access are the same for each tag and are checked here, so the tests
// need not repeat them.
Imported Import(const std::string& file, ImportOptions options = {}, bool descriptions = true) {
  CTagDatabaseContainer container(8);
  kit::TagBuilder builder(container, descriptions);
  std::vector<std::u16string> log;
  ElementDocImport import(options, builder, [&](const std::u16string& text, int) { log.push_back(text); });
  std::istringstream in(file);
  Imported out{import.Run(in), {}, {}};
  // The log is copied after Run, because the callback fills the local vector while the import is
  // under way.
  out.log = log;
  for (int i = 0; i < container.GetCount(); ++i) {
    GeneratedTagEntry entry;
    EXPECT_TRUE(container.GetTag(i, entry));
    EXPECT_EQ(entry.scanRate, 100u);
    EXPECT_EQ(entry.access, 1u);
    out.tags.push_back({Of(entry.groupPath), Of(entry.name), Of(entry.address), Of(entry.description),
                        static_cast<int>(entry.dataType)});
  }
  return out;
}

// The same lines with LF and with CR LF ends.
std::vector<std::string> BothLineEnds(const std::vector<std::string>& lines) {
  std::string lf, crlf;
  for (const std::string& line : lines) {
    lf += line + "\n";
    crlf += line + "\r\n";
  }
  return {lf, crlf};
}

// Thirteen lines give eight tags. The title, R400, SR400, the lower-case x17 and the empty line
// add nothing, and the tags keep the order of the file.
TEST(ElementDocImport, RecordsOfAnElementFile) {
  for (const std::string& file : BothLineEnds({
           "Element,Nickname,Wiring Info,Description",
           "X17,\"Start PB\",,\"Starts, the \"\"main\"\" pump\"",
           "TA5,Cycle,,",
           "CTA17,Count,,",
           "V2000,Level,,tank level",
           "  C5,  ,,",
           "X20,,,",
           "TA6,,,",
           "R400,Old,,",
           "SR400,Old,,",
           "x17,Lower,,",
           "",
           "SP1,_First Scan!,,",
       })) {
    const Imported imported = Import(file);
    EXPECT_EQ(imported.result, ImportResult::Imported);
    const std::vector<Tag> expected{
        {u"X", u"StartPB", u"X17", u"Starts, the \"main\" pump", DATATYPE_BOOLEAN},
        {u"TA", u"Cycle", u"V5", u"", DATATYPE_BCD},
        {u"CTA", u"Count", u"V1017", u"", DATATYPE_BCD},
        {u"V", u"Level", u"V2000", u"tank level", DATATYPE_SHORT},
        {u"C", u"C5", u"C5", u"", DATATYPE_BOOLEAN},  // a blank nickname: cleaned away, the element
        {u"X", u"X20", u"X20", u"", DATATYPE_BOOLEAN},
        {u"TA", u"TA6", u"V6", u"", DATATYPE_BCD},
        {u"SP", u"FirstScan", u"SP1", u"", DATATYPE_BOOLEAN},
    };
    EXPECT_EQ(imported.tags.size(), expected.size());
    // The sizes are compared without stopping the test, so the loop stays within the shorter list
    // and still shows which tag differs.
    for (std::size_t i = 0; i < std::min(expected.size(), imported.tags.size()); ++i) {
      EXPECT_EQ(imported.tags[i], expected[i]) << i << " " << Narrow(imported.tags[i].name);
    }
  }
}

// Both lines carry a description, so an empty one can only come from the builder's switch.
TEST(ElementDocImport, DescriptionsSwitchedOffAreEmpty) {
  const Imported imported = Import("V2000,Level,,tank level\nX1,In,,an input\n", {}, false);
  ASSERT_EQ(imported.tags.size(), 2u);
  for (const Tag& tag : imported.tags) EXPECT_TRUE(tag.description.empty());
}

// Import makes a new ElementDocImport on each run, so the second run starts again at 00000. A
// counter that outlived one import would give 00002 there.
TEST(ElementDocImport, LongNamesAreShortenedAndNumberedPerImport) {
  const std::string nickname(300, 'a');
  for (int run = 0; run < 2; ++run) {
    const Imported imported = Import("V1," + nickname + ",,d\nV2," + nickname + ",,d\n");
    ASSERT_EQ(imported.tags.size(), 2u);
    const std::u16string kept(251, u'a');
    EXPECT_EQ(imported.tags[0].name, kept + u"00000");
    EXPECT_EQ(imported.tags[1].name, kept + u"00001");
    // The record's own description "d" has given way to the full name.
    EXPECT_EQ(imported.tags[0].description, std::u16string(300, u'a'));
    // The opening status, one message for each of the two renamed tags and the closing status; the
    // first renaming is therefore entry 1.
    ASSERT_EQ(imported.log.size(), 4u);
    EXPECT_EQ(imported.log[1], u"Database Error: Tag '" + std::u16string(300, u'a') +
                                   u"' exceeds 256 characters.  Tag renamed to '" + kept + u"00000'.");
    EXPECT_EQ(imported.log.back(), u"Database Status: Building Project...Please Wait.");
  }
}

// The begin marker is indented to show that blanks before it do not matter. X1 and X3 are valid
// records, so only their place outside the markers keeps them out.
TEST(ElementDocImport, ProgramExportsBetweenTheirMarkers) {
  for (const std::string& file : BothLineEnds({
           "X1,Before,,",
           "  #BEGIN ELEMENT_DOC",
           "X2,Inside,,",
           "#END",
           "X3,After,,",
       })) {
    const Imported imported = Import(file, {.programFile = true});
    EXPECT_EQ(imported.result, ImportResult::Imported);
    ASSERT_EQ(imported.tags.size(), 1u);
    EXPECT_EQ(imported.tags[0].name, u"Inside");
  }
  // Read as an element file, every line counts.
  EXPECT_EQ(Import("X1,Before,,\n#BEGIN ELEMENT_DOC\nX2,Inside,,\n").tags.size(), 2u);
}

// Valid records do not make up for the marker. The cases are a file with and without its last LF,
// an empty file, and a marker one letter short.
TEST(ElementDocImport, AProgramExportWithoutItsBeginMarkerIsInvalid) {
  for (const std::string file : {"X1,A,,\nX2,B,,\n", "X1,A,,\nX2,B,,", "", "#BEGIN ELEMENT_DO\n"}) {
    const Imported imported = Import(file, {.programFile = true});
    EXPECT_EQ(imported.result, ImportResult::NoBeginMarker);
    EXPECT_TRUE(imported.tags.empty());
  }
  EXPECT_EQ(ImportFailureText(ImportResult::NoBeginMarker), u"Import file is invalid or corrupt.");
  EXPECT_EQ(ImportFailureText(ImportResult::NotOpened), u"Import file not found.");
}

// The reader keeps 2047 characters, which are the 9 of "V1,Long,," and 2038 of the 5000 d's, and
// the record then cuts the description to 65. Exactly three tags show that the rest of the long
// line is skipped and not read as a line of its own.
TEST(ElementDocImport, ALineBeyondTheLimitKeepsItsStartAndTheNextLineFollows) {
  const std::string longLine = "V1,Long,," + std::string(5000, 'd');
  const Imported imported = Import(longLine + "\r\nX2,Next,,\r\nX3,Last,,");
  ASSERT_EQ(imported.tags.size(), 3u);
  EXPECT_EQ(imported.tags[0].description, std::u16string(kMaxDescriptionLength, u'd'));
  EXPECT_EQ(imported.tags[1].name, u"Next");
  EXPECT_EQ(imported.tags[2].name, u"Last") << "a last line without its end";
}

TEST(ElementDocImport, FilesOnDisk) {
  // The process ID in the name keeps test runs at the same time from sharing a file.
  const auto path = std::filesystem::temp_directory_path() / ("elemdoc_" + std::to_string(::getpid()) + ".csv");
  {
    // The inner block closes the stream, so the line is on disk before the import opens the file.
    std::ofstream out(path, std::ios::binary);
    out << "X17,Start,,\r\n";
  }
  CTagDatabaseContainer container(4);
  kit::TagBuilder builder(container);
  std::vector<std::u16string> log;
  ElementDocImport import({}, builder, [&](const std::u16string& text, int) { log.push_back(text); });
  const std::string narrow = path.string();
  EXPECT_EQ(import.RunFile(std::u16string(narrow.begin(), narrow.end())), ImportResult::Imported);
  EXPECT_EQ(container.GetCount(), 1);
  // With the file gone, the same import object and path now take the branch for a file that does
  // not open.
  std::filesystem::remove(path);
  EXPECT_EQ(import.RunFile(std::u16string(narrow.begin(), narrow.end())), ImportResult::NotOpened);
  ASSERT_FALSE(log.empty());
  // Only the fixed start is compared, as the path and the system's reason differ between machines.
  EXPECT_NE(log.back().find(u"Unable to open tag import file"), std::u16string::npos);
}

TEST(ElementRecords, FieldsNamesAndCleaning) {
  // The comma inside quotes belongs to the nickname, and the fifth field is ignored.
  const ElementRecord record = SplitRecord(u"\"X1\",\"a,b\",\"w\",\"d\"\"e\",extra");
  EXPECT_EQ(record.element, u"X1");
  EXPECT_EQ(record.nickname, u"a,b");
  // The pair is still doubled here; BuildTag undoes it later.
  EXPECT_EQ(record.description, u"d\"\"e");
  EXPECT_EQ(SplitRecord(u"X1").nickname, u"");
  EXPECT_EQ(SplitRecord(u"\"unclosed").element, u"unclosed");
  // The letter and 15 digits make up the 16 characters kept.
  EXPECT_EQ(SplitRecord(u"X12345678901234567890").element, u"X123456789012345");
  const ElementName name = SplitElementName(u"  CTA17.3");
  EXPECT_EQ(name.letters, u"CTA");
  // The '.' ends the number, so the 3 after it does not make 173.
  EXPECT_EQ(name.number, 17u);
  // Only leading underscores go; the one after the c stays.
  EXPECT_EQ(CleanTagName(u"__a b~`!@#$%^&*()-+={[}]|\\:;\"'<,>.?/c_"), u"abc_");
  EXPECT_EQ(CleanTagName(u"___"), u"");
}

}  // namespace
}  // namespace nx::adkoyo
