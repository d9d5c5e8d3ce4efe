/*
 * Feeds L5K text to the importer and checks the leaf tags and log lines that come out. Most tests
 * go through the fixture's Import, which runs one list of lines with both kinds of line end and
 * leaves the last run's tags in leaves_ and its messages in the static RecordedLog. LeafAt and
 * Logs then read those two, so checks belong right after the Import they are about: the next one
 * overwrites both. Changes to settings_ act on the imports that follow.
 */
#include "drivers/ab_pccc/cipnet/generation/l5k_import.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "drivers/ab_pccc/cipnet/strings.h"
#include "drivers/ab_pccc/cipnet/tests/generated_tags.h"

namespace nx::cipnet {
namespace {

using Leaf = GeneratedLeaf;

// The lines joined with LF or CR LF.
std::string Joined(const std::vector<std::string>& lines, bool crlf) {
  // The last line gets its line end too, so a text that breaks off in mid-line has to go through
  // ImportL5kOfText.
  std::string text;
  for (const std::string& line : lines) text += line + (crlf ? "\r\n" : "\n");
  return text;
}

// A file of the controller's body lines.
std::vector<std::string> Controller(std::vector<std::string> body) {
  // An empty body still gives a complete file: the version line, a blank one, CONTROLLER and
  // END_CONTROLLER.
  body.insert(body.begin(), {"IE_VER := 2.6;", "", "CONTROLLER Plant (ProcessorType := \"1756-L61\")"});
  body.push_back("END_CONTROLLER");
  return body;
}

class L5kImportTest : public ::testing::Test {
 protected:
  // The log is static and outlives the fixture, while settings_ and leaves_ start afresh with each
  // test; without the clear a test could count lines of the one before.
  L5kImportTest() { RecordedLog::Lines().clear(); }

  // Imports with both line ends, which must agree; the leaves of the LF run.
  L5kResult Import(const std::vector<std::string>& lines) {
    std::vector<Leaf> first;
    L5kResult result = L5kResult::Done;
    // LF comes last on purpose: the result returned, leaves_ and the log are all those of the
    // final pass. Only the leaves of the CR LF pass are kept for the comparison.
    for (const bool crlf : {true, false}) {
      // Cleared on each pass, or a message written by both would count as 2 and the checks for
      // exactly one would fail.
      RecordedLog::Lines().clear();
      CTagDatabaseContainer container(64);
      kit::TagBuilder builder(container);
      std::uint32_t sequence = 0;
      result = ImportL5k(Joined(lines, crlf), settings_, builder, sequence, kRecordingServices);
      leaves_ = LeavesOf(container);
      if (crlf) first = leaves_;
    }
    EXPECT_EQ(first, leaves_) << "CR LF and LF read alike";
    return result;
  }

  // Takes the text as it stands, in a single run. The container is dropped at the end, so only the
  // result counts: leaves_ still holds the tags of the last Import, and the log is not cleared.
  L5kResult ImportL5kOfText(const std::string& text) {
    CTagDatabaseContainer container(8);
    kit::TagBuilder builder(container);
    std::uint32_t sequence = 0;
    return ImportL5k(text, settings_, builder, sequence, kRecordingServices);
  }

  // Compares the whole address, not the name, and gives null when no leaf has it. The pointer goes
  // into leaves_ and is good only until the next Import.
  const Leaf* LeafAt(std::u16string_view address) const {
    for (const Leaf& leaf : leaves_) {
      if (leaf.address == address) return &leaf;
    }
    return nullptr;
  }
  static std::size_t Logs(std::u16string_view part) { return RecordedLog::Count(part); }

  L5kImportSettings settings_;
  std::vector<Leaf> leaves_;
};

TEST_F(L5kImportTest, InvalidFilesKeepWhatWasRead) {
  EXPECT_EQ(Import({"IE_VER := 2.6;", "TAG", "A : DINT;", "END_TAG"}), L5kResult::Invalid) << "no CONTROLLER line";
  EXPECT_TRUE(leaves_.empty());
  // An Invalid result does not discard tags: A and B were read before the missing END_TAG was
  // noticed, and both are still in the container.
  EXPECT_EQ(Import({"CONTROLLER C", "TAG", "A : DINT;", "B : REAL;"}), L5kResult::Invalid) << "ends in a TAG section";
  EXPECT_EQ(leaves_.size(), 2u);
  EXPECT_EQ(Import({"CONTROLLER C", "TAG", "END_TAG"}), L5kResult::Invalid) << "no END_CONTROLLER";
  EXPECT_EQ(Import(Controller({})), L5kResult::Done);
  EXPECT_EQ(Logs(u"Importing Non-Alias Tags"), 1u);
  EXPECT_EQ(Logs(u"Building '0' Tag Project"), 1u);
}

TEST_F(L5kImportTest, FilesAndTheMessagesOfTheirResults) {
  CTagDatabaseContainer container(8);
  kit::TagBuilder builder(container);
  std::uint32_t sequence = 0;
  const std::filesystem::path file = std::filesystem::temp_directory_path() / "cipnet_l5k_import_test.L5K";
  // The stream is a temporary, so the file is flushed and closed at the end of this statement,
  // before the import opens it. Binary mode keeps the CR LF ends as written.
  std::ofstream(file, std::ios::binary) << Joined(Controller({"TAG", "A : DINT;", "END_TAG"}), true);
  const std::string name = file.string();
  EXPECT_EQ(ImportL5kFile(std::u16string(name.begin(), name.end()), settings_, builder, sequence, kRecordingServices),
            L5kResult::Done);
  EXPECT_EQ(container.GetCount(), 1);
  std::filesystem::remove(file);
  // The same path once more, now that the file is gone, gives NotOpened.
  EXPECT_EQ(ImportL5kFile(std::u16string(name.begin(), name.end()), settings_, builder, sequence, kRecordingServices),
            L5kResult::NotOpened);
  const std::pair<L5kResult, const char16_t*> messages[] = {{L5kResult::NotOpened, u"Import file not found."},
                                                            {L5kResult::Invalid, u"L5K File is invalid or corrupt."},
                                                            {L5kResult::LowResources, u"Low memory resources."},
                                                            {L5kResult::Unexpected, u"Unknown error occured."}};
  for (const auto& [result, text] : messages) {
    EXPECT_EQ(std::u16string(static_cast<const WCHAR*>(strings::Loaded(L5kResultMessage(result)))), text);
  }
  // Success has no message; its id is 0.
  EXPECT_EQ(L5kResultMessage(L5kResult::Done), 0u);
}

TEST_F(L5kImportTest, TagSectionsAndStatements) {
  ASSERT_EQ(Import(Controller({
                "MODULE Local (Parent := \"Local\")",
                "TAG",
                "Hidden : DINT;",
                "END_MODULE",
                "TAG Foo",
                "NotATag : DINT;",
                "TAGS",
                "TAG  ",
                "Count : DINT (Description := \"Parts$Ncounted$Q\", RADIX := Decimal) := 0;",
                "Arr : DINT[10,5] (RADIX := Decimal) := [1,2,3,",
                "    4,5,6];",
                "_Run : BOOL;",
                "9Bad : DINT;",
                "Long : REAL (Description := \"" + std::string(80, 'd') + "\");",
                "Text : STRING;",
                "Missing : NO_SUCH_TYPE;",
                "END_TAG",
                "PROGRAM MainProgram (MAIN := \"MainRoutine\")",
                "ROUTINE MainRoutine",
                "TAG",
                "END_ROUTINE",
                "TAG",
                "Step : INT;",
                "END_TAG",
                "END_PROGRAM",
            })),
            L5kResult::Done);
  EXPECT_EQ(LeafAt(u"Hidden"), nullptr) << "the module is read past";
  EXPECT_EQ(LeafAt(u"NotATag"), nullptr) << "TAG Foo opens no section, and TAGS none";
  ASSERT_NE(LeafAt(u"Count"), nullptr);
  // In the description $N has become a space and $Q a quotation mark.
  EXPECT_EQ(*LeafAt(u"Count"), (Leaf{u"Global", u"Count", u"Count", DATATYPE_LONG, u"Parts counted\""}));
  // Indices start at 0, so DINT[10,5] ends at [9,4]. The initial values run over two lines and
  // must not be taken for tags.
  EXPECT_NE(LeafAt(u"Arr[9,4]"), nullptr);
  EXPECT_EQ(LeafAt(u"Arr[10,0]"), nullptr);
  // Only the generated name gets the U in front; the address keeps the controller's own spelling,
  // which is why the lookup uses _Run.
  EXPECT_EQ(LeafAt(u"_Run")->name, u"U_Run");
  EXPECT_EQ(LeafAt(u"9Bad"), nullptr);
  // 80 characters go in and 65 are kept.
  EXPECT_EQ(LeafAt(u"Long")->description, std::u16string(65, u'd'));
  EXPECT_EQ(LeafAt(u"Text.DATA/82")->type, DATATYPE_STRING);
  EXPECT_EQ(Logs(u"Datatype 'NO_SUCH_TYPE' for tag 'Missing' not found"), 1u);
  EXPECT_EQ(*LeafAt(u"Program:MainProgram.Step"),
            (Leaf{u"Prgm_MainProgram", u"Step", u"Program:MainProgram.Step", DATATYPE_SHORT, u""}));
  // In order: Count, the 10 x 5 elements of Arr, _Run, Long, two leaves of Text, and Step, 56 in
  // all. The total also proves that 9Bad, Missing and the sections read past left nothing behind.
  EXPECT_EQ(leaves_.size(), 1u + 50u + 1u + 1u + 2u + 1u);

  settings_.descriptions = false;
  ASSERT_EQ(Import(Controller({"TAG", "Count : DINT (Description := \"a;b\");", "Next : DINT;", "END_TAG"})),
            L5kResult::Done);
  EXPECT_EQ(LeafAt(u"Count")->description, u"");
  EXPECT_NE(LeafAt(u"Next"), nullptr) << "the ';' in the description ended the statement";
}

TEST_F(L5kImportTest, DataTypesAndAddOnInstructions) {
  ASSERT_EQ(Import(Controller({
                "DATATYPE Outer (Description := \"uses a later type\")",
                "  Inner In;",
                "  SINT ZZZZZZZZZZOuter0 (Hidden := 1);",
                "  BIT Run ZZZZZZZZZZOuter0 : 0;",
                "  BIT Seen ZZZZZZZZZZOuter0 : 1 (Description := \"shown\", Hidden := 1);",
                "  Foo Odd;",
                "END_DATATYPE",
                "DATATYPE Inner",
                "  REAL Value;",
                "END_DATATYPE",
                "DATATYPE STR20 (FamilyType := StringFamily)",
                "  DINT LEN;",
                "  SINT DATA[20];",
                "END_DATATYPE",
                "DATATYPE NotText (Description := \"not text\",",
                "    FamilyType := StringFamily)",
                "  DINT LEN;",
                "  SINT DATA[20];",
                "END_DATATYPE",
                "ADD_ON_INSTRUCTION_DEFINITION Motor (Revision := 1.0)",
                "PARAMETERS",
                "  Pos : DINT (Usage := InOut);",
                "  Speed : REAL (Usage := Input,",
                "    Description := \"x\");",
                "  Late : DINT (Description := \"later\",",
                "    Usage := InOut);",
                "END_PARAMETERS",
                "LOCAL_TAGS",
                "  Work : DINT[2];",
                "END_LOCAL_TAGS",
                "ROUTINE Logic",
                "END_ROUTINE",
                "END_ADD_ON_INSTRUCTION_DEFINITION",
                "TAG",
                "O : Outer;",
                "S : STR20;",
                "N : NotText;",
                "M : Motor;",
                "END_TAG",
            })),
            L5kResult::Done);
  EXPECT_NE(LeafAt(u"O.In.Value"), nullptr) << "the later type is read after one restart";
  EXPECT_EQ(LeafAt(u"O.Run")->type, DATATYPE_BOOLEAN);
  // Seen is generated although it says Hidden := 1, because that follows a Description; on the
  // SINT above, where Hidden comes first, it does suppress the member.
  EXPECT_NE(LeafAt(u"O.Seen"), nullptr);
  EXPECT_EQ(LeafAt(u"O.ZZZZZZZZZZOuter0"), nullptr);
  EXPECT_EQ(LeafAt(u"O.Odd")->type, DATATYPE_FLOAT) << "an undefined member type is the default type";
  EXPECT_EQ(Logs(u"Member datatype 'Foo' for UDT 'Outer' not found in L5K file.  Setting to Default Type 'REAL'."), 1u);
  // A type of the string family gives one string leaf with the length of DATA in its address, here
  // 20. NotText has the same members but stays an array of characters, 0 to 19.
  EXPECT_EQ(LeafAt(u"S.DATA/20")->type, DATATYPE_STRING);
  EXPECT_EQ(LeafAt(u"S.LEN")->type, DATATYPE_LONG);
  EXPECT_EQ(LeafAt(u"N.DATA[19]")->type, DATATYPE_CHAR) << "the family on a second header line does not count";
  EXPECT_EQ(LeafAt(u"N.LEN")->type, DATATYPE_LONG);
  EXPECT_EQ(LeafAt(u"M.Pos"), nullptr);
  // Usage := InOut drops a parameter only when it is on the first line of the statement: Pos goes,
  // Late stays.
  EXPECT_NE(LeafAt(u"M.Late"), nullptr);
  EXPECT_NE(LeafAt(u"M.Speed"), nullptr);
  EXPECT_NE(LeafAt(u"M.Work[1]"), nullptr);
  // EnableIn and EnableOut are not in the text above; the importer adds them to an add-on
  // instruction by itself.
  EXPECT_EQ(LeafAt(u"M.EnableIn")->type, DATATYPE_BOOLEAN);
  EXPECT_NE(LeafAt(u"M.EnableOut"), nullptr);
}

TEST_F(L5kImportTest, AliasesFollowTheTagsTheyName) {
  ASSERT_EQ(Import(Controller({
                "DATATYPE Drive_T",
                "  REAL Ch0Data;",
                "END_DATATYPE",
                "TAG",
                "First OF Second;",
                "Second OF Drive.Ch0Data;",
                "Speed OF Drive.Ch0Data (RADIX := Float);",
                "Run OF Flags.3;",
                "Start OF Local:1:I.Data;",
                "Drive : Drive_T;",
                "Flags : DINT;",
                "END_TAG",
                "PROGRAM Main",
                "TAG",
                "Mine OF Local;",
                "Theirs OF Flags;",
                "Local : INT;",
                "END_TAG",
                "END_PROGRAM",
            })),
            L5kResult::Done);
  EXPECT_EQ(Logs(u"Importing Alias Tags"), 1u);
  // An alias keeps its own name and address and takes only the type from its target, here the REAL
  // member of Drive, which is declared further down.
  EXPECT_EQ(*LeafAt(u"Speed"), (Leaf{u"Global", u"Speed", u"Speed", DATATYPE_FLOAT, u""}));
  // Flags is a DINT, but .3 names a single bit of it.
  EXPECT_EQ(LeafAt(u"Run")->type, DATATYPE_BOOLEAN);
  EXPECT_EQ(LeafAt(u"Second")->type, DATATYPE_FLOAT);
  EXPECT_EQ(LeafAt(u"First")->type, DATATYPE_FLOAT) << "waited for the second pass";
  EXPECT_EQ(LeafAt(u"Start")->type, DATATYPE_FLOAT);
  EXPECT_EQ(Logs(u"Ref. Tag 'Local:1:I.Data' unknown. Setting Alias Tag 'Start' datatype to Default (REAL)"), 1u);
  // Local is looked up in the alias's own program, where it is an INT declared after the alias.
  EXPECT_EQ(LeafAt(u"Program:Main.Mine")->type, DATATYPE_SHORT);
  EXPECT_EQ(LeafAt(u"Program:Main.Theirs")->type, DATATYPE_LONG) << "found among the controller's tags";
}

TEST_F(L5kImportTest, HostileFilesEndWithinABound) {
  const auto started = std::chrono::steady_clock::now();
  // A type name that is only part of another line's text, and types that hold each other.
  EXPECT_EQ(Import(Controller({
                "DATATYPE A",
                "  Ghost G;",
                "  B Other;",
                "END_DATATYPE",
                "DATATYPE B",
                "  A Back;",
                "  B Self;",
                "END_DATATYPE",
                "DATATYPE Ghostly_Not_A_Definition",
                "END_DATATYPE",
                "TAG",
                "X : A;",
                "END_TAG",
            })),
            L5kResult::Done);
  // A and B hold each other and B holds itself, so expanding X must stop somewhere; Ghost matches
  // only the start of another type's name.
  EXPECT_FALSE(leaves_.empty());

  std::vector<std::string> programs;
  for (int i = 0; i < 3000; ++i) {
    programs.push_back("PROGRAM P" + std::to_string(i));
    programs.insert(programs.end(), {"TAG", "T : DINT;", "END_TAG", "END_PROGRAM"});
  }
  EXPECT_EQ(Import(Controller(programs)), L5kResult::Done);
  // Each program has one tag, so 2048 leaves mean 2048 programs were taken and the other 952 left
  // out. The import still ends as Done, with a single log line.
  EXPECT_EQ(leaves_.size(), 2048u);
  EXPECT_EQ(Logs(u"More than 2048 programs"), 1u);

  // A line of 40000 characters is read as its first 32766; one without an end ends the file.
  const std::string huge = "Wide : DINT (Description := \"" + std::string(40000, 'w');
  EXPECT_EQ(Import(Controller({"TAG", huge, "x\");", "END_TAG"})), L5kResult::Done);
  // The text up to the opening quote takes 29 characters, so 32737 of the w's fit within the 32766
  // read, far more than the 65 a description keeps.
  EXPECT_EQ(LeafAt(u"Wide")->description, std::u16string(65, u'w'));
  EXPECT_EQ(ImportL5kOfText("CONTROLLER C\nTAG\n" + std::string(40000, 'a')), L5kResult::Invalid);
  // The bound covers all imports of this test, both passes of each Import included; the steady
  // clock is not moved by changes of the system time.
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(60));
}

}  // namespace
}  // namespace nx::cipnet
