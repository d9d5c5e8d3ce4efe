#include "drivers/ge/common/varimport/variable_import.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/text/utf.h"
#include "tests/support/temp_folder.h"

namespace {

using nx::ge::varimport::FileType;
using nx::ge::varimport::ImportOptions;
using nx::ge::varimport::ImportResult;

constexpr char kSnfHeader[] =
    "Name,DataType,IOAddress,ArrayDimension1,ArrayDimension2,MaxLength,IOAddressAlias,Description\n";

struct Imported {
  ImportResult result;
  std::vector<std::string> tags;  // "group|name|address|description|type|access"
  std::vector<std::string> log;
};

std::string Narrow(const WCHAR* text) { return nx::text::Utf16ToUtf8(text); }

// Writes `lines` (LF-ended) to a file, with CR LF line ends when asked, and imports it.
Imported Import(const std::string& lines, const ImportOptions& options, bool crLf) {
  std::string bytes;
  for (const char c : lines) {
    if (c == '\n' && crLf) bytes += '\r';
    bytes += c;
  }
  TempFolder folder;
  folder.WriteAll("variables.snf", bytes);
  CTagDatabaseContainer container(16);
  nx::kit::TagBuilder builder(container, options.descriptions);
  Imported imported;
  imported.result = nx::ge::varimport::ImportVariableFile(
      folder.Wide("variables.snf"), options, builder,
      [&](const std::u16string& text, int) { imported.log.push_back(nx::text::Utf16ToUtf8(text)); });
  for (int index = 0; index < container.GetCount(); ++index) {
    GeneratedTagEntry entry;
    container.GetTag(index, entry);
    EXPECT_EQ(entry.scanRate, 100u);
    EXPECT_EQ(entry.respectFlag, 1u);
    imported.tags.push_back(Narrow(entry.groupPath) + "|" + Narrow(entry.name) + "|" + Narrow(entry.address) + "|" +
                            Narrow(entry.description) + "|" + std::to_string(entry.dataType) + "|" +
                            std::to_string(entry.access));
  }
  return imported;
}

struct Case {
  const char* label;
  FileType type;
  std::string lines;
  std::vector<std::string> tags;      // every tag, in order; "..." at the end: the first ones only
  std::vector<std::string> messages;  // parts of the error messages, in order (status lines left out)
  ImportOptions options{};
  ImportResult result = ImportResult::Imported;
  std::size_t count = 0;  // with "...": how many tags
};

void Check(const Case& c, bool crLf) {
  ImportOptions options = c.options;
  options.fileType = c.type;
  const Imported imported = Import(c.lines, options, crLf);
  SCOPED_TRACE(std::string(c.label) + (crLf ? " (CR LF)" : " (LF)"));
  EXPECT_EQ(imported.result, c.result);
  std::vector<std::string> expected = c.tags;
  std::vector<std::string> got = imported.tags;
  if (!expected.empty() && expected.back() == "...") {
    expected.pop_back();
    EXPECT_EQ(got.size(), c.count);
    if (got.size() > expected.size()) got.resize(expected.size());
  }
  EXPECT_EQ(got, expected);
  std::vector<std::string> errors;
  for (const std::string& line : imported.log)
    if (line.rfind("Database Status", 0) != 0) errors.push_back(line);
  ASSERT_EQ(errors.size(), c.messages.size()) << (errors.empty() ? "" : errors.front());
  for (std::size_t i = 0; i < errors.size(); ++i)
    EXPECT_NE(errors[i].find(c.messages[i]), std::string::npos) << errors[i];
}

std::string Snf(const std::string& data) { return kSnfHeader + data; }

const std::string kLongName(300, 'N');

const std::vector<Case>& Cases() {
  static const std::vector<Case> cases = {
      {"comment lines before and after the header",
       FileType::Snf,
       "## exported\n   ## by a tool\nName,DataType,IOAddress\n## after\nTank,INT,%R00010\n",
       {"Global\\R|Tank|R10||4|1"},
       {}},
      {"a .TXT file's first line is a variable",
       FileType::Txt,
       "Pump\tINT\t\t\tGE FANUC PLC\t%R00005\tMain pump\nValve\tBOOL\t\t\tGE Fanuc Controller\t%Q00003\t\n",
       {"Global\\R|Pump|R5|Main pump|4|1", "Global\\Q|Valve|Q3||1|1"},
       {}},
      {"a .TXT array, another data source",
       FileType::Txt,
       "Arr\tINT[10]\t\t\tGE FANUC PLC\t%R00005\t\nX\tINT\t\t\tOther\t%R00001\t\n",
       {},
       {"Array Tag(s) 'Arr'", "Data Source 'Other' is not supported"}},
      {"a quoted description with a comma",
       FileType::Csv,
       "Name,IOAddress,DataType,Description,MaxLength\nLevel,\"%R00010\",INT,\"Level, main tank\",0\n",
       {"Global\\R|Level|R10|Level, main tank|4|1"},
       {}},
      {"a quoted address with a program part",
       FileType::Snf,
       Snf("X,INT,\"%R00001,MAIN\"\n"),
       {"MAIN\\R|X|R1||4|1"},
       {}},
      {"an INT array",
       FileType::Snf,
       Snf("Speeds,INT,%R00100,10\n"),
       {"Global\\R\\Speeds_x|Speeds_10_x|R100[10]||4|1", "Global\\R\\Speeds_x|Speeds_100|R100||4|1",
        "Global\\R\\Speeds_x|Speeds_101|R101||4|1", "..."},
       {},
       {},
       ImportResult::Imported,
       11},
      {"DINT and WORD arrays step by their size",
       FileType::Snf,
       Snf("D,DINT,%R00001,3\nW,WORD,%I00001,2\nB,BYTE,%I00005\n"),
       {"Global\\R\\D_x|D_3_x|R1[3]||6|1", "Global\\R\\D_x|D_1|R1||6|1", "Global\\R\\D_x|D_3|R3||6|1",
        "Global\\R\\D_x|D_5|R5||6|1", "Global\\I\\W_x|W_2_x|I1[2]||5|1", "Global\\I\\W_x|W_1|I1||5|1",
        "Global\\I\\W_x|W_17|I17||5|1"},
       {"BYTE must be aligned on 8 bit boundaries. Tag 'B'"}},
      {"a two-dimensional array",
       FileType::Snf,
       Snf("M,INT,%R00001,2,3\n"),
       {"Global\\R\\M_x_y|M_2_3_x_y|R1[2][3]||4|1", "Global\\R\\M_x_y|M_1_1|R1||4|1", "Global\\R\\M_x_y|M_1_2|R2||4|1",
        "Global\\R\\M_x_y|M_1_3|R3||4|1", "Global\\R\\M_x_y|M_2_1|R4||4|1", "Global\\R\\M_x_y|M_2_2|R5||4|1",
        "Global\\R\\M_x_y|M_2_3|R6||4|1"},
       {}},
      {"BOOL arrays: elements only, or nothing with a bit",
       FileType::Snf,
       Snf("B,BOOL,%M00001,3\nC,BOOL,%R00001.X[2],3\n"),
       {"Global\\M\\B_x|B_1|M1||1|1", "Global\\M\\B_x|B_2|M2||1|1", "Global\\M\\B_x|B_3|M3||1|1"},
       {"BOOL arrays are currently not supported. Tag 'B'", "BOOL arrays are currently not supported. Tag 'C'"}},
      {"STRING lengths",
       FileType::Snf,
       Snf("S10,STRING,%R00100,,,10\nS11,STRING,%R00100,,,11\nS0,STRING,%R00100,,,0\nS256,STRING,%R00100,,,256\n"
           "SA,STRING,%R00100,2,,10\nSI,STRING,%I00001,,,10\n"),
       {"Global\\R|S10|R100-R104 M L||0|1", "Global\\R|S11|R100-R105 M L||0|1"},
       {"length must be between 1- 255. Tag 'S0'", "Tag 'S256'", "STRING arrays", "STRING only supported"}},
      {"a string at the highest register number",
       FileType::Snf,
       Snf("S,STRING,%R2147483647,,,255\n"),
       {"Global\\R|S|R2147483647-R2147483774 M L||0|1"},
       {}},
      {"memory types and their rules",
       FileType::Snf,
       Snf("X,INT,%Z00001\nY,BYTE,%R00001\nZ,DWORD,%I00001\nR,REAL,%Q00001\nD,DINT,%M00001\nS1,BOOL,%S00001\n"
           "P,INT,%P00001\n"),
       {"System\\S|S1|S1||1|0", "Global\\P|P|P1||4|1"},
       {"Memory type 'Z' for tag 'X'", "BYTE not supported for word", "DWORD not supported", "REAL not supported",
        "DINT not supported"}},
      {"a bit of a register and program memory of a block",
       FileType::Snf,
       Snf("Bit,BOOL,%R00100.X[5]\nPROG1.Var,INT,%L00100\n"),
       {"Global\\R|Bit|R100.5||1|1", "Global\\Structure\\PROG1|Var|L100PROG1||4|1"},
       {}},
      {"a structure type whose members follow",
       FileType::Snf,
       Snf("Var,MYUDT,%R00001\nVar.Member,INT,%R00001\nVar.Other,WORD,%R00002\n"),
       {"Global\\Structure\\Var|Member|R1||4|1", "Global\\Structure\\Var|Other|R2||5|1"},
       {}},
      {"held variables settled by an unrelated line and by the end",
       FileType::Snf,
       Snf("Var,MYUDT,%R00001\nOther,INT,%R00005\nLast,MYUDT,%R00009\n"),
       {"Global\\R|Var|R1||-1|1", "Global\\R|Other|R5||4|1", "Global\\R|Last|R9||-1|1"},
       {"Invalid datatype 'MYUDT' for tag 'Var'", "Invalid datatype 'MYUDT' for tag 'Last'"}},
      {"skipped types and LREAL",
       FileType::Snf,
       Snf("A,TIMER,%R00001\nB,COUNTER,%R00001\nC,DATE,%R00001\nD,DATE_AND_TIME,%R00001\nE,STEP,%R00001\n"
           "F,TIME,%R00001\nG,TIME_OF_DAY,%R00001\nH,LREAL,%R00001\nI,LREAL,%R00001,4\n"),
       {},
       {"Datatype 'LREAL' for tag 'H'", "LREAL arrays are currently not supported. Tag 'I'"}},
      {"names made into tag names",
       FileType::Snf,
       Snf("_Start-Stop,BOOL,%M00001\nFlow%,INT,%R00001\n"),
       {"Global\\M|U_StartM_Stop|M1||1|1", "Global\\R|FlowP_|R1||4|1"},
       {}},
      {"a name too long",
       FileType::Snf,
       Snf(kLongName + ",INT,%R00001,,,,,Described\n"),
       {"Global\\R|" + kLongName.substr(0, 251) + "00000|R1|" + kLongName + "|4|1"},
       {"exceeds 256 characters"}},
      {"aliases forward, undefined and of aliases",
       FileType::Snf,
       Snf("Al,INT,%R00001,,,,Tank,Alias of tank\nTank,INT,%R00010\nNone,INT,%R00001,,,,Nowhere\n"
           "AlAl,INT,%R00001,,,,Al\nNo,INT,,,,,Tank\n"),
       {"Global\\R|Tank|R10||4|1", "Global\\R|Al|R10|Alias of tank|4|1"},
       {"No Reference Address found for tag 'No'"}},
      {"symbolic variables",
       FileType::Snf,
       Snf("Tank,INT,<Symbolic>\nArr,DINT,<Symbolic>,5\nM2,INT,<Symbolic>,2,3\nBits,BOOL,<Symbolic>,4\n"
           "Motor[2].Speed,REAL,<Symbolic>\n"),
       {"Global\\Symbolic|Tank|!Tank||4|1", "Global\\Symbolic|Arr|!Arr [5]||6|1", "Global\\Symbolic|M2|!M2 [2][3]||4|1",
        "Global\\Structure\\Motor\\Motor[2]|Speed|!Motor{2}.Speed||8|1"},
       {}},
      {"the serial variant",
       FileType::Snf,
       Snf("Tank,INT,<Symbolic>\nP,INT,%P00001\nL1,INT,%L00001\nB,BOOL,%R00001\nOk,INT,%R00002\n"),
       {"Global\\R|Ok|R2||4|1"},
       {"BOOL not supported for word based memory types. Tag 'B'"},
       {.serial = true}},
      {"descriptions off",
       FileType::Snf,
       Snf("T,INT,%R00001,,,,,Text\n" + kLongName + ",INT,%R00002\n"),
       {"Global\\R|T|R1||4|1", "Global\\R|" + kLongName.substr(0, 251) + "00000|R2||4|1"},
       {"exceeds"},
       {.descriptions = false}},
      {"a header only", FileType::Snf, kSnfHeader, {}, {}},
      {"no header line", FileType::Csv, "## only\n##comments\n", {}, {}, {}, ImportResult::Invalid},
      {"an empty .TXT file", FileType::Txt, "", {}, {}, {}, ImportResult::Invalid},
  };
  return cases;
}

TEST(GeVariableImport, FileCasesWithEitherLineEnd) {
  for (const Case& c : Cases()) {
    Check(c, false);
    Check(c, true);
  }
}

TEST(GeVariableImport, AMissingFileIsReportedAndTheWorkFails) {
  CTagDatabaseContainer container(4);
  std::vector<std::string> log;
  const nx::kit::GenerationWork work = nx::ge::varimport::VariableImportWork(
      u"/nonexistent/variables.snf", {},
      [&](const std::u16string& text, int) { log.push_back(nx::text::Utf16ToUtf8(text)); });
  EXPECT_FALSE(work(container));
  EXPECT_TRUE(container.HasFailed());
  EXPECT_EQ(Narrow(container.GetMessageText()), "Import file not found.");
  ASSERT_EQ(log.size(), 1u);
  EXPECT_NE(log[0].find("cannot be opened"), std::string::npos);
}

TEST(GeVariableImport, AFailedRunLeavesNoTags) {
  TempFolder folder;
  folder.WriteAll("c.csv", "##\n");
  CTagDatabaseContainer container(4);
  const nx::kit::GenerationWork work =
      nx::ge::varimport::VariableImportWork(folder.Wide("c.csv"), {.fileType = FileType::Csv}, [](auto&, int) {});
  EXPECT_FALSE(work(container));
  EXPECT_EQ(container.GetCount(), 0);
  EXPECT_EQ(Narrow(container.GetMessageText()), "Import file is invalid or corrupt.");
}

}  // namespace
