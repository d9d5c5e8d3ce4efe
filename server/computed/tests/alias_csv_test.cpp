// The alias list's CSV export and import, against fixture files.
#include "server/computed/alias_csv.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/files/text_file.h"
#include "server/computed/alias.h"
#include "server/computed/alias_table.h"
#include "server/computed/tests/fake_project.h"
#include "tests/support/temp_folder.h"

namespace nx::computed::test {
namespace {

// Read in binary so that line ends arrive unchanged. A file that cannot be opened gives an empty
// string, which shows up as a failed comparison in the test, not here.
std::string Fixture(const char* name) {
  std::ifstream in(std::filesystem::path(NX_COMPUTED_TEST_DATA) / name, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The text as the file holds it on disk: every line feed as CR LF.
std::string OnDisk(const std::string& text) {
  std::string disk;
  for (const char c : text) {
    // The input must have bare line feeds: a text that already held CR LF would come out with two
    // carriage returns.
    if (c == '\n') disk += '\r';
    disk += c;
  }
  return disk;
}

// C.D and C.D.Tanks are the paths an alias can validly map to unless a test adds more. The project
// is declared before the object that installs it, so the services are uninstalled before the
// project is destroyed.
class AliasCsvTest : public ::testing::Test {
 protected:
  AliasCsvTest() {
    project.AddLeafTable(u"C.D");
    project.AddLeafTable(u"C.D.Tanks");
  }

  void Add(const WCHAR* name, const WCHAR* mappedTo, DWORD rate) {
    auto* alias = new CAlias(name, mappedTo);
    alias->SetScanRate(rate);
    aliases.Add(alias);
  }
  std::string Export(bool withInternal, WCHAR delimiter = u',') {
    {
      // The inner block closes the file before it is read back; text still in its buffer would
      // otherwise be missing from the result.
      CStdioFile file(dir.Wide("out.csv").c_str(), CFile::modeCreate | CFile::modeWrite);
      ExportAliasesCsv(aliases, file, delimiter, withInternal);
    }
    return dir.ReadAll("out.csv");
  }
  // An empty optional means the import went through; otherwise it holds the fault that stopped it.
  std::optional<AliasCsvFault> Import(const std::string& text, WCHAR delimiter = u',') {
    dir.WriteAll("in.csv", text);
    CStdioFile file(dir.Wide("in.csv").c_str(), CFile::modeRead);
    return ImportAliasesCsv(aliases, file, delimiter);
  }
  CAlias* Alias(const WCHAR* name) { return static_cast<CAlias*>(aliases.Find(name)); }

  FakeProject project;
  ScopedProjectServices installed{&project};
  CAliasTable aliases;
  TempFolder dir;
};

TEST_F(AliasCsvTest, ExportWritesInternalAliasesOnlyWhenTheyAreShown) {
  Add(u"Pump", u"C.D", 100);
  Add(u"C_D", u"C.D", 0);             // the device's own alias
  Add(u"Broken", u"C.Nowhere", 100);  // mapped to nothing: never written
  // C_D is left out here because it is the name made from its own path C.D, with the dot as an
  // underscore; that makes it internal.
  EXPECT_EQ(Export(false), OnDisk(Fixture("aliases_user.csv")));
  EXPECT_EQ(Export(true), OnDisk(Fixture("aliases_all.csv")));
}

TEST_F(AliasCsvTest, ImportFollowsTheHeaderAfterCommentsAndStopsAtAnEmptyLine) {
  ASSERT_FALSE(Import(Fixture("aliases_reordered.csv")).has_value());
  ASSERT_EQ(aliases.GetCount(), 2);
  ASSERT_NE(Alias(u"Level"), nullptr);
  EXPECT_EQ(Alias(u"Level")->GetMappedTo(), u"C.D.Tanks");
  EXPECT_EQ(Alias(u"Level")->GetScanRate(), 250u);
  ASSERT_NE(Alias(u"Motor"), nullptr);
  EXPECT_EQ(Alias(u"Motor")->GetScanRate(), 0u);  // an empty field keeps the default
  // This alias must be absent: reading has ended at the empty line before it.
  EXPECT_EQ(Alias(u"After"), nullptr);
}

// The import is not undone on a fault: the line before the bad one stays in the list, while the
// bad one and those after it are not added.
TEST_F(AliasCsvTest, ABadMappingStopsTheImportKeepingTheLinesBefore) {
  const auto fault = Import(Fixture("aliases_bad_mapping.csv"));
  ASSERT_TRUE(fault.has_value());
  EXPECT_EQ(fault->messageId, kMsgAliasCsvMappingInvalid);
  EXPECT_EQ(fault->line, 2);
  EXPECT_EQ(fault->text, u"C.Nowhere");
  EXPECT_NE(Alias(u"First"), nullptr);
  EXPECT_EQ(Alias(u"Second"), nullptr);
  EXPECT_EQ(Alias(u"Third"), nullptr);
}

TEST_F(AliasCsvTest, AnAliasOfTheSameNameIsReplacedWhateverItsCase) {
  Add(u"Pump", u"C.D", 100);
  ASSERT_FALSE(Import("Alias Name,Mapped To,Scan Rate\nPUMP,C.D.Tanks,507\n").has_value());
  // The count stays 1 because names match without regard to case; the imported spelling PUMP then
  // replaces Pump.
  ASSERT_EQ(aliases.GetCount(), 1);
  EXPECT_EQ(CString(Alias(u"pump")->GetName()), u"PUMP");
  EXPECT_EQ(Alias(u"pump")->GetMappedTo(), u"C.D.Tanks");
  EXPECT_EQ(Alias(u"pump")->GetScanRate(), 500u);  // rounded as every scan rate is
}

TEST_F(AliasCsvTest, BadHeadersAndLinesGiveTheirMessages) {
  struct Case {
    const char* text;
    UINT message;
    int line;
    const char16_t* named;
  };
  // Long enough to exceed what the import accepts in one field.
  const std::string longField(1100, 'x');
  const Case cases[] = {
      {"Alias Name,Colour\n", 1822, 0, u"Colour"},
      {"Alias Name,alias name\n", 1823, 0, u"alias name"},
      {"\"\"\n", 1822, 0, u""},
      {"Alias Name,Mapped To\nA,C.D\n_B,C.D\n", kMsgAliasCsvUnderscore, 2, u"_B"},
  };
  for (const Case& c : cases) {
    // Starts each case with an empty list, so aliases imported by an earlier case cannot affect
    // the next.
    aliases.DeleteAll();
    const auto fault = Import(c.text);
    ASSERT_TRUE(fault.has_value()) << c.text;
    EXPECT_EQ(fault->messageId, c.message) << c.text;
    EXPECT_EQ(fault->line, c.line) << c.text;
    EXPECT_EQ(std::u16string_view(fault->text), c.named) << c.text;
  }
  aliases.DeleteAll();
  const auto tooLong = Import("Alias Name,Mapped To\nA,C.D\nB," + longField + "\n");
  ASSERT_TRUE(tooLong.has_value());
  EXPECT_EQ(tooLong->messageId, 1826u);
  EXPECT_EQ(tooLong->line, 2);
  EXPECT_NE(Alias(u"A"), nullptr);
}

TEST_F(AliasCsvTest, AnEmptyNameBecomesAlias1AndAQuotedDelimiterStaysInTheField) {
  // Without this table the mapping would be refused, and the test would fail for a reason other
  // than the quoting.
  project.AddLeafTable(u"C.D,E");
  // With a semicolon as delimiter, the empty second field is the name, which the import fills in
  // as Alias1.
  ASSERT_FALSE(Import("Mapped To;Alias Name\n\"C.D,E\";\n", u';').has_value());
  ASSERT_NE(Alias(u"Alias1"), nullptr);
  aliases.DeleteAll();
  ASSERT_FALSE(Import("Alias Name,Mapped To\n\"A,B\",\"C.D,E\"\n").has_value());
  ASSERT_NE(Alias(u"A,B"), nullptr);
  EXPECT_EQ(Alias(u"A,B")->GetMappedTo(), u"C.D,E");
}

// The rates are 0 or multiples of ten, so rounding does not alter them on the way back. The second
// pass exports the list that the first pass imported, not the one built above.
TEST_F(AliasCsvTest, AnExportReadsBackToTheSameList) {
  Add(u"Pump", u"C.D", 100);
  Add(u"Level", u"C.D.Tanks", 2500);
  Add(u"C_D", u"C.D", 0);
  for (const WCHAR delimiter : {u',', u';'}) {
    const std::string exported = Export(true, delimiter);
    aliases.DeleteAll();
    std::string text;
    for (const char c : exported) {
      // The export is read as it lies on disk, with CR LF, while the import helper is given bare
      // line feeds as in the other tests.
      if (c != '\r') text += c;
    }
    ASSERT_FALSE(Import(text, delimiter).has_value());
    EXPECT_EQ(Export(true, delimiter), exported);
    // The internal alias C_D comes back too, since the export was asked to include internal ones.
    EXPECT_EQ(aliases.GetCount(), 3);
  }
}

}  // namespace
}  // namespace nx::computed::test
