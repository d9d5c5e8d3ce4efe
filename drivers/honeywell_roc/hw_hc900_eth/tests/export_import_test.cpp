// The export-file reader on the fixtures beside this file (the four section layouts, LF and
// CR LF line ends) in both naming styles, and on lines and files made here: what each record
// becomes, and which message a bad one leaves.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "drivers/honeywell_roc/hw_hc900_eth/export/export_names.h"
#include "drivers/honeywell_roc/hw_hc900_eth/export/export_sections.h"
#include "drivers/honeywell_roc/hw_hc900_eth/export/tag_importer.h"
#include "drivers/honeywell_roc/hw_hc900_eth/strings.h"
#include "platform/text/utf.h"
#include "tests/support/temp_folder.h"

namespace nx::hc900 {
namespace {

// The tests feed CSV text to the importer through Import, which owns the container that receives
// the tags and records each message with its id. Paths and Messages flatten the results to UTF-8
// strings, so a whole run is compared with one list, order included. Messages count fields from 0
// and records from 1, the header being record 1, and the record count starts again with each file.
// Tag addresses are the digit 4 followed by the decimal address, so 65 becomes 465. Reading
// several files into one Import keeps the tags and groups of the earlier ones.
std::string Narrow(const CString& text) {
  return text::Utf16ToUtf8(std::u16string_view(text, static_cast<std::size_t>(text.GetLength())));
}
std::string Narrow(std::u16string_view text) { return text::Utf16ToUtf8(text); }
// Takes literals by exact match, so the compiler need not choose between converting them to
// CString or to a view.
std::string Narrow(const char16_t* text) { return Narrow(std::u16string_view(text)); }

// Binary mode leaves the line ends as they are stored, which matters for the CR LF fixtures. A
// file that cannot be opened gives an empty string, not an error, and shows up as an unsupported
// file in the log.
std::string Fixture(const char* name) {
  std::ifstream file(std::string(EXPORT_FIXTURES) + "/" + name, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

struct Logged {
  UINT id;
  std::string text;
};

// One run of the importer on its own container.
class Import {
 public:
  // The builder is made on the container and the importer on the builder, so the three members
  // must stay declared in that order. The callback writes into log through this; log is declared
  // ahead of them and so exists before the importer and outlasts it.
  explicit Import(std::int32_t style, bool descriptions = true)
      : m_importer(m_builder, {.descriptions = descriptions, .namingStyle = style},
                   [this](UINT id, const std::u16string& text) {
                     log.push_back({id, Narrow(text)});
                   }) {}

  // Returns the object so that calls can be chained; every call goes to the same importer, and its
  // tags and messages add to those already there.
  Import& Read(const std::string& contents) {
    m_importer.ReadFile(contents);
    return *this;
  }
  // Goes by paths rather than contents, so it also covers opening the files. The result is false
  // when the import was ended early.
  bool Files(const std::vector<std::u16string>& paths) { return m_importer.ImportFiles(paths); }

  // The vector is sized first because GetTag fills an existing entry by index.
  std::vector<GeneratedTagEntry> Tags() const {
    std::vector<GeneratedTagEntry> tags(static_cast<std::size_t>(m_container.GetCount()));
    for (int i = 0; i < m_container.GetCount(); ++i) m_container.GetTag(i, tags[static_cast<std::size_t>(i)]);
    return tags;
  }
  // "group\name address" of every tag, in order.
  std::vector<std::string> Paths() const {
    std::vector<std::string> paths;
    for (const GeneratedTagEntry& tag : Tags()) {
      paths.push_back(Narrow(tag.groupPath) + "\\" + Narrow(tag.name) + " " + Narrow(tag.address));
    }
    return paths;
  }
  // Drops the ids; tests that care about them look at log directly.
  std::vector<std::string> Messages() const {
    std::vector<std::string> texts;
    for (const Logged& entry : log) texts.push_back(entry.text);
    return texts;
  }

  std::vector<Logged> log;

 private:
  CTagDatabaseContainer m_container{16};
  kit::TagBuilder m_builder{m_container};
  CHc900TagImporter m_importer;
};

TEST(Hc900ExportSections, HeadersAreKnownByTheirColumnsAlone) {
  // The accepted variants show what does not matter: letter case, empty columns at the end, and
  // R/W in place of Access. A trailing blank inside a name does matter.
  const std::pair<const char16_t*, std::optional<ExportSection>> cases[] = {
      {u"Hex Addr,Dec Addr,Tag Name,Description,Type,#,Data Type,Access", ExportSection::BlockListing},
      {u"hex addr,DEC ADDR,tag name,Description,type,#,data type,R/W,,,", ExportSection::BlockListing},
      {u"Hex Addr,Dec Addr,Tag Name,Description,Type,#,Data Type,Decimal Places,Tag Type,Access",
       ExportSection::UserDefined},
      {u"Hex Addr,Dec Addr,Tag Name,Description,Type,#,Data Type,EU,Decimal Places,Tag Type,'On' Label,"
       u"'Off' Label,Initial/Source",
       ExportSection::TagInformation},
      // A column too few, one out of place, an unknown name, a name with a trailing blank.
      {u"Hex Addr,Dec Addr,Tag Name,Description,Type,#,Data Type", std::nullopt},
      {u"Dec Addr,Hex Addr,Tag Name,Description,Type,#,Data Type,Access", std::nullopt},
      {u"Hex Addr,Dec Addr,Tag,Description,Type,#,Data Type,Access", std::nullopt},
      {u"Hex Addr ,Dec Addr,Tag Name,Description,Type,#,Data Type,Access", std::nullopt},
      {u"", std::nullopt},
      {u",,,", std::nullopt},
  };
  for (const auto& [line, section] : cases) EXPECT_EQ(MatchSectionHeader(line), section) << Narrow(line);
}

// Tag and block names follow different rules for their first character, so each case gives both
// results.
TEST(Hc900ExportNames, EachStyleMakesItsOwnNames) {
  struct Case {
    const char16_t* text;
    std::int32_t style;
    std::optional<std::u16string> tag;
    std::optional<std::u16string> block;
  };
  // A tag may begin with a digit but a block may not: 1st-val keeps its 1 as a tag and gets an A
  // in its place as a block. A leading underscore becomes 0 in a tag and A in a block. The
  // backslash survives in enhanced tag names alone, and a style that is neither of the two, here
  // 7, changes nothing. An empty name has no result in the enhanced style.
  const Case cases[] = {
      {u"LOOP.1", kLegacyNaming, u"LOOP_1", u"LOOP_1"},    {u"LOOP.1", kEnhancedNaming, u"LOOP_1", u"LOOP_1"},
      {u"1st-val", kLegacyNaming, u"1st_val", u"Ast_val"}, {u"_a\\b", kLegacyNaming, u"0a_b", u"Aa_b"},
      {u"_a\\b", kEnhancedNaming, u"0a\\b", u"Aa_b"},      {u"a b.c", 7, u"a b.c", u"a b.c"},
      {u"", kEnhancedNaming, std::nullopt, std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CoerceTagName(c.text, c.style), c.tag) << Narrow(c.text);
    EXPECT_EQ(CoerceBlockName(c.text, c.style), c.block) << Narrow(c.text);
  }
  // The limit is on both sides of 256 characters: one more is refused, not shortened.
  EXPECT_FALSE(CoerceTagName(std::u16string(257, u'a'), kEnhancedNaming));
  EXPECT_TRUE(CoerceTagName(std::u16string(256, u'a'), kEnhancedNaming));
  EXPECT_EQ(StripBlockPrefix(u"LOOP_1.PV", u"LOOP_1"), u"PV");
  // Removing the prefix would leave an empty name, so the text comes back whole; so does a name
  // that belongs to another block.
  EXPECT_EQ(StripBlockPrefix(u"LOOP_1.", u"LOOP_1"), u"LOOP_1.");
  EXPECT_EQ(StripBlockPrefix(u"LOOP_2.PV", u"LOOP_1"), u"LOOP_2.PV");
  // The split is at the first dot. The rest, Y.Z, is then coerced like any tag name, which turns
  // its dot into an underscore.
  EXPECT_EQ(SplitPartitionTagName(u"X.Y.Z").prefix, u"X");
  EXPECT_EQ(SplitPartitionTagName(u"X.Y.Z").name, u"Y_Z");
  EXPECT_EQ(SplitPartitionTagName(u"_PV").name, u"0PV");
  // Each part is coerced by itself, so a backslash inside the prefix becomes an underscore and
  // cannot open another group level. An empty prefix, as below, adds no level and no trailing
  // separator.
  EXPECT_EQ(BuildPartitionGroup(u"_Main.1", u"Signal Tag", u"a\\b"), u"AMain_1\\Signal Tag\\a_b");
  EXPECT_EQ(BuildPartitionGroup(u"Main", u"Variable", u""), u"Main\\Variable");
}

// A tag needs a block record ahead of it, which is why record 3 fails. Bad records are dropped one
// by one and the import goes on: LOOP_2 is still read after four of them.
TEST(Hc900ExportImport, BlockListingsNameTagsInTheirBlockAndDropBadRecordsWithTheirMessage) {
  Import enhanced(kEnhancedNaming);
  enhanced.Read(Fixture("block_listing.csv"));
  // The enhanced style drops the block's prefix from the tag name. The second PV in the same block
  // is renamed to PV1 and keeps its own address.
  EXPECT_EQ(enhanced.Paths(),
            (std::vector<std::string>{"LOOP_1\\PV 465", "LOOP_1\\PV1 467", "LOOP_1\\OUT 469", "LOOP_2\\PV 481"}));
  EXPECT_EQ(enhanced.Messages(), (std::vector<std::string>{
                                     "Could not import tag in record 3 - unknown block name.",
                                     "Invalid block name 'LOOP.1' (field 2, record 4) changed to 'LOOP_1'.",
                                     "Invalid tag name 'LOOP_1.PV' (field 2, record 6) changed to 'PV1'.",
                                     "Invalid datatype (field 6, record 8).",
                                     "Invalid decimal address (field 1, record 9).",
                                     "Invalid access (field 7, record 10).",
                                     "Could not parse expected data (field 4, record 11).",
                                     "Invalid block name 'LOOP.2' (field 2, record 12) changed to 'LOOP_2'.",
                                 }));
  const std::vector<GeneratedTagEntry> tags = enhanced.Tags();
  EXPECT_EQ(tags[0].dataType, DATATYPE_FLOAT);
  EXPECT_EQ(tags[0].access, 0u);
  EXPECT_EQ(tags[0].scanRate, 500u);
  // The comma inside the description does not split the field.
  EXPECT_EQ(Narrow(tags[1].description), "Second, with a comma");
  EXPECT_EQ(tags[1].access, 1u);
  EXPECT_EQ(tags[2].dataType, DATATYPE_WORD);
  EXPECT_EQ(tags[2].access, 1u);
  EXPECT_EQ(tags[3].dataType, DATATYPE_LONG);

  Import legacy(kLegacyNaming, false);
  legacy.Read(Fixture("block_listing.csv"));
  // The legacy style keeps the block's name in front of the tag's, joined by an underscore. The
  // same four records survive, at the same addresses.
  EXPECT_EQ(legacy.Paths(), (std::vector<std::string>{"LOOP_1\\LOOP_1_PV 465", "LOOP_1\\LOOP_1_PV1 467",
                                                      "LOOP_1\\LOOP_1_OUT 469", "LOOP_2\\LOOP_2_PV 481"}));
  // Record 5 is reported here and not in the enhanced run: replacing the dot counts as a change of
  // name, while leaving out the block prefix does not.
  EXPECT_EQ(legacy.log[2].text, "Invalid tag name 'LOOP_1.PV' (field 2, record 5) changed to 'LOOP_1_PV'.");
  EXPECT_EQ(legacy.log[2].id, strings::kImportTagNameChanged);
  // The same tag had a description in the enhanced run; with the option off the field is left
  // empty.
  EXPECT_TRUE(legacy.Tags()[1].description.IsEmpty());
}

// Both files go into one run, and both hold address 46337. It appears twice because the layout of
// the file chooses the group, so neither record replaces the other. Neither style changes the
// outcome, as there is no block prefix to keep or drop.
TEST(Hc900ExportImport, UserDefinedAndTagInformationRecordsGoToTheGroupOfTheirType) {
  for (const std::int32_t style : {kLegacyNaming, kEnhancedNaming}) {
    Import run(style);
    run.Read(Fixture("user_defined.csv")).Read(Fixture("tag_information.csv"));
    EXPECT_EQ(run.Paths(),
              (std::vector<std::string>{"UserDefinedVariables\\Flow_Rate 46337", "UserDefinedSignalTags\\Pump_On 46339",
                                        "TagInfoVariables\\Level 46337", "TagInfoSignalTags\\Alarm 415201"}));
    // Field 9 is the tag type in the tag information layout, where the EU column moves it one
    // place on from field 8 of the user-defined layout.
    EXPECT_EQ(run.Messages(), (std::vector<std::string>{
                                  "Invalid tag name 'Flow.Rate' (field 2, record 2) changed to 'Flow_Rate'.",
                                  "Invalid type (field 4, record 4).",
                                  "Invalid tag type (field 9, record 4).",
                              }));
    const std::vector<GeneratedTagEntry> tags = run.Tags();
    EXPECT_EQ(tags[0].dataType, DATATYPE_FLOAT);
    EXPECT_EQ(tags[1].dataType, DATATYPE_WORD);
    EXPECT_EQ(tags[1].access, 0u);
    EXPECT_EQ(tags[2].access, 1u);
    EXPECT_EQ(tags[3].dataType, DATATYPE_BOOLEAN);
    EXPECT_EQ(tags[3].access, 0u);
  }
}

TEST(Hc900ExportImport, PartitionedRecordsTakeTheirGroupFromPartitionTypeAndPrefix) {
  Import run(kEnhancedNaming);
  run.Read(Fixture("partitioned.csv"));
  EXPECT_EQ(run.Paths(), (std::vector<std::string>{"Main\\Variable\\X\\Y_Z 46337", "Main\\Block\\Setpoint 4256",
                                                   "Aux\\Variable\\Dig 4768"}));
  // The tag name is field 3 in this layout, one further than in the others.
  EXPECT_EQ(run.Messages(), (std::vector<std::string>{
                                "Invalid tag name 'X.Y.Z' (field 3, record 2) changed to 'Y_Z'.",
                                "Could not parse expected data (field 11, record 4).",
                            }));
  const std::vector<GeneratedTagEntry> tags = run.Tags();
  EXPECT_EQ(tags[0].dataType, DATATYPE_FLOAT);
  EXPECT_EQ(tags[1].dataType, DATATYPE_LONG);
  EXPECT_EQ(tags[2].dataType, DATATYPE_BOOLEAN);
}

// The three inputs are a fixture, an empty file and a header with too few columns. Each leaves one
// message, and the record after the short header is neither imported nor reported on its own.
TEST(Hc900ExportImport, AFileWithoutAKnownHeaderImportsNothing) {
  Import run(kEnhancedNaming);
  run.Read(Fixture("no_header.csv")).Read("").Read("Hex Addr,Dec Addr,Tag Name\n,,LOOP.1,,,,,\n");
  EXPECT_TRUE(run.Tags().empty());
  ASSERT_EQ(run.log.size(), 3u);
  for (const Logged& entry : run.log) {
    EXPECT_EQ(entry.id, strings::kImportUnsupportedFile);
    EXPECT_EQ(entry.text, "No tags imported - Unsupported file format.");
  }
}

TEST(Hc900ExportImport, AnOverlongLineIsLoggedAndReadFromItsFirstCharacters) {
  const std::string header = "Hex Addr,Dec Addr,Tag Name,Description,Type,#,Data Type,Access\r\n";
  const std::string block = ",,BIG,";
  // Brings the line to exactly 2000 characters. The cut falls in the filler after the block name,
  // so the record still opens the block BIG and the next tag lands in it.
  const std::string longLine = block + std::string(2000 - block.size(), 'x');
  // The record cut at the limit keeps only its first part: a tag whose access falls past it is
  // missing that field.
  const std::string cutRecord = "0041,65,BIG.LATE," + std::string(1100, 'd') + ",Float,1,Float 32,R";
  Import run(kEnhancedNaming);
  // Record 4 leaves two messages, first for its length and then for field 3, the description in
  // which the cut falls. Record 3 lies between the two long ones and is read normally, so the rest
  // of a cut line is not taken for a new record.
  run.Read(header + longLine + "\r\n0041,65,BIG.PV,d,Float,1,Float 32,R\r\n" + cutRecord + "\n");
  EXPECT_EQ(run.Paths(), (std::vector<std::string>{"BIG\\PV 465"}));
  EXPECT_EQ(run.Messages(), (std::vector<std::string>{
                                "Could not read record 2 - Buffer length exceeded.",
                                "Could not read record 4 - Buffer length exceeded.",
                                "Could not parse expected data (field 3, record 4).",
                            }));
}

// The text after the NUL is not joined to what came before: the second tag does not become PV or
// P, but fails for the fields that are gone.
TEST(Hc900ExportImport, ANulByteEndsItsLine) {
  for (const std::int32_t style : {kLegacyNaming, kEnhancedNaming, 2}) {
    Import run(style);
    // The length has to be given, since a string made from the literal alone would stop at the
    // first NUL. It is 63 for the header, 9 for the block and 22 for each tag, 116 in all, and
    // must be changed with the text.
    run.Read(
        std::string("Hex Addr,Dec Addr,Tag Name,Description,Type,#,Data Type,Access\n,,B,,,,,\n"
                    "1,1,\0PV,,,,Float 32,R\n1,2,P\0V,,,,Float 32,R\n",
                    116));
    EXPECT_TRUE(run.Tags().empty());
    EXPECT_EQ(run.Messages(), (std::vector<std::string>{"Could not parse expected data (field 3, record 3).",
                                                        "Could not parse expected data (field 3, record 4)."}));
  }
}

// The three reads share one run, so a block name taken by an earlier file is still taken in a
// later one. Names are compared without regard to case.
TEST(Hc900ExportImport, BlockNamesStayUniqueAmongTheRunsGroups) {
  Import run(kEnhancedNaming);
  const std::string header = "Hex Addr,Dec Addr,Tag Name,Description,Type,#,Data Type,Access\n";
  run.Read(header + ",,Variables,,,,,\n1,1,A,,,,Float 32,R\n").Read(header + ",,LOOP_1,,,,,\n1,2,A,,,,Float 32,R\n");
  // The empty block name also ends the block before it: the tag in record 5 is refused and does
  // not fall into loop_2.
  run.Read(header + ",,loop_1,,,,,\n1,3,A,,,,Float 32,R\n,,\"\",,,,,\n1,4,A,,,,Float 32,R\n");
  // A name without a number gets one added, Variables1, while one that ends in a number has it
  // raised, so loop_1 becomes loop_2. Variables is held back although no earlier block used it.
  // The tag name A may repeat because each is in a group of its own.
  EXPECT_EQ(run.Paths(), (std::vector<std::string>{"Variables1\\A 41", "LOOP_1\\A 42", "loop_2\\A 43"}));
  EXPECT_EQ(run.Messages(), (std::vector<std::string>{
                                "Invalid block name 'Variables' (field 2, record 2) changed to 'Variables1'.",
                                "Invalid block name 'loop_1' (field 2, record 2) changed to 'loop_2'.",
                                "Invalid block name '' (field 2, record 4) could not be coerced into valid group name.",
                                "Could not import tag in record 5 - unknown block name.",
                            }));
}

TEST(Hc900ExportImport, AFileThatCannotBeOpenedEndsTheImportOfTheFilesAfterIt) {
  TempFolder folder;
  const std::string good = folder.Os("good.csv").string();
  // The stream is a temporary and is closed at the end of this statement, so the contents are on
  // disk before the import opens the file.
  std::ofstream(good, std::ios::binary) << Fixture("user_defined.csv");
  const std::u16string goodPath = folder.Wide("good.csv");
  const std::string missing = folder.Os("missing.csv").string();
  const std::u16string missingPath = folder.Wide("missing.csv");

  Import run(kEnhancedNaming);
  // The good file stands on both sides of the missing one. Two tags, not four or a renamed second
  // pair, show that the third path was never read, and those from the first file are kept.
  EXPECT_FALSE(run.Files({goodPath, missingPath, goodPath}));
  EXPECT_EQ(run.Tags().size(), 2u);
  ASSERT_GE(run.log.size(), 4u);
  EXPECT_EQ(run.log[0].text, "Importing tag database from file: '" + good + "'.");
  // The importing message is written before the file is opened, so the missing file leaves both
  // messages, and the open failure is the last entry of the run.
  EXPECT_EQ(run.log[run.log.size() - 2].id, strings::kImporting);
  EXPECT_EQ(run.log.back().id, strings::kImportCannotOpen);
  EXPECT_NE(run.log.back().text.find(missing), std::string::npos);

  Import folderRun(kEnhancedNaming);
  EXPECT_FALSE(folderRun.Files({folder.Wide("")}));
  EXPECT_EQ(folderRun.log.back().id, strings::kImportCannotOpen);
}

}  // namespace
}  // namespace nx::hc900
