// The configuration file around the document: missing files, the schema, backups, file
// modes and the sealed data source password.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/win/debug_output.h"
#include "plugins/tablogger/config/tests/archive_fixture.h"

namespace nx::tablogger {
namespace {

namespace fs = std::filesystem;

// The expectation records a wrong count but does not stop the test, so the document must hold at
// least one group. The reference is valid only as long as the document.
const CConfigLogGroup& Only(const CConfigDocument& document) {
  EXPECT_EQ(document.LogGroups.size(), 1u);
  return document.LogGroups.front();
}

std::string Narrow(const CString& text) { return paths::ToOs(static_cast<const WCHAR*>(text)); }

// Keeps just the permission bits. A file that cannot be examined gives 0, which never equals the
// 0600 the tests expect.
unsigned Mode(const fs::path& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 ? info.st_mode & 0777u : 0u;
}

// The smallest group the tests save: no items, aliases or triggers. An empty password lets a test
// leave sealing out of the picture.
CConfigDocument OneGroup(const CString& password) {
  CConfigDocument document;
  document.Title = u"plant";
  CConfigLogGroup& group = document.LogGroups.emplace_back();
  group.Name = u"g";
  group.DataSource = u"a data source name well beyond thirty-two characters";
  group.User = u"logger";
  group.Password = password;
  return document;
}

class ArchiveFile : public ArchiveFixture {};

// A missing configuration is a normal start, not an error: the load succeeds, sets a default title
// and leaves the error text empty.
TEST_F(ArchiveFile, MissingFileIsAnUntitledEmptyConfiguration) {
  CConfigDocument document;
  CString error;
  EXPECT_EQ(CCfgArchive().LoadFile(&document, Path("absent.xml").c_str(), Schema().c_str(), error), S_OK);
  EXPECT_EQ(document.Title, CString(u"Untitled"));
  EXPECT_TRUE(document.LogGroups.empty());
  EXPECT_TRUE(error.IsEmpty());
}

TEST_F(ArchiveFile, MissingSchemaFailsBothWaysAfterTheBackup) {
  const std::u16string schema = Path("none.xsd");
  CConfigDocument document;
  CString error;
  // The configuration file does not exist yet either, so this shows that the schema is looked for
  // first; otherwise the load would succeed with an untitled document.
  EXPECT_EQ(CCfgArchive().LoadFile(&document, Path().c_str(), schema.c_str(), error), E_FAIL);
  EXPECT_EQ(Narrow(error), "Required schema file '" + paths::ToOs(schema) + "' not found.");

  folder.WriteAll("tablogger.xml", ConfigurationXml(""));
  error.Empty();
  EXPECT_EQ(CCfgArchive().SaveFile(&document, Path().c_str(), schema.c_str(), Path("Project Backups").c_str(), error),
            E_FAIL);
  EXPECT_EQ(Narrow(error), "Required schema file '" + paths::ToOs(schema) + "' not found.");
  // The backup is there although the save failed, which proves that the copy is made before the
  // schema is looked for.
  EXPECT_EQ(folder.ReadAll("Project Backups/tablogger.xml.bak"), ConfigurationXml(""));
}

TEST_F(ArchiveFile, SaveBacksUpTheFormerFileOwnerOnly) {
  CString error;
  ASSERT_EQ(Save(OneGroup(u""), error), S_OK);
  // The first save has no former file to copy, so not even the backup folder is created.
  EXPECT_FALSE(fs::exists(folder.Os("Project Backups")));
  EXPECT_EQ(Mode(folder.Os("tablogger.xml")), 0600u);
  const std::string first = folder.ReadAll("tablogger.xml");

  CConfigDocument second = OneGroup(u"");
  second.Title = u"second";
  ASSERT_EQ(Save(second, error), S_OK);
  EXPECT_EQ(folder.ReadAll("Project Backups/tablogger.xml.bak"), first);
  EXPECT_EQ(Mode(folder.Os("Project Backups/tablogger.xml.bak")), 0600u);

  const std::string latest = folder.ReadAll("tablogger.xml");
  // A third save replaces the existing backup: it now holds the second configuration and no longer
  // the first.
  ASSERT_EQ(Save(OneGroup(u""), error), S_OK);
  EXPECT_EQ(folder.ReadAll("Project Backups/tablogger.xml.bak"), latest);
}

TEST_F(ArchiveFile, FailedBackupAbortsTheSave) {
  folder.WriteAll("tablogger.xml", ConfigurationXml(""));
  fs::create_directories(folder.Os("Project Backups/tablogger.xml.bak"));  // cannot be replaced by a copy
  CString error;
  EXPECT_EQ(Save(OneGroup(u""), error), E_FAIL);
  const std::string text = Narrow(error);
  const std::string backup = folder.Os("Project Backups/tablogger.xml.bak").string();
  // Searching backwards from position 0 matches only at the start of the text. The part inside the
  // brackets is not compared, only what stands before and after it.
  EXPECT_EQ(text.rfind("Unable to backup project file to '" + backup + "' [", 0), 0u) << text;
  EXPECT_NE(text.find("]. The save operation has been aborted."), std::string::npos) << text;
  EXPECT_EQ(text.find('\n'), std::string::npos);
  // The former configuration must survive when its backup could not be made.
  EXPECT_EQ(folder.ReadAll("tablogger.xml"), ConfigurationXml(""));
}

// The first text is not well-formed XML; the second is well-formed but has an element the schema
// does not allow. Both must be reported with a position.
TEST_F(ArchiveFile, MalformedAndInvalidFilesGiveTheParserText) {
  for (const std::string& xml :
       {std::string("<Configuration"), ConfigurationXml("<LogGroup><Unexpected/></LogGroup>")}) {
    CConfigDocument document;
    CString error;
    EXPECT_EQ(LoadText(xml, document, error), E_FAIL);
    EXPECT_EQ(Narrow(error).rfind("Line = ", 0), 0u) << Narrow(error);
  }
}

TEST_F(ArchiveFile, SchemaNamespaceComesFromTheFileName) {
  // Both files are empty, so the namespace can only come from the name. "Tab Logger.xsd" gives
  // "tablogger": extension and space removed, letters made lower case. A name without an extension
  // succeeds with an empty namespace, while a missing file fails and leaves the argument as it
  // was.
  folder.WriteAll("Tab Logger.xsd", "");
  folder.WriteAll("plain", "");
  CString name = u"kept";
  EXPECT_FALSE(CCfgArchive::GetSchemaNamespace(Path("absent.xsd").c_str(), name));
  EXPECT_EQ(name, CString(u"kept"));
  EXPECT_TRUE(CCfgArchive::GetSchemaNamespace(Path("Tab Logger.xsd").c_str(), name));
  EXPECT_EQ(name, CString(u"tablogger"));
  EXPECT_TRUE(CCfgArchive::GetSchemaNamespace(Path("plain").c_str(), name));
  EXPECT_TRUE(name.IsEmpty());
}

TEST_F(ArchiveFile, PlainPasswordLoadsAndIsSavedSealed) {
  // The non-ASCII letter takes two bytes in UTF-8, so the test also covers the conversion on
  // loading and saving.
  const std::string password = "s3cr\xC3\xA9t-pass";
  CConfigDocument document;
  CString error;
  ASSERT_EQ(
      LoadText(ConfigurationXml("<LogGroup><Name>g</Name><DataSource><Name>d</Name><Password>" + password +
                                "</Password></DataSource><LogItemList/><TableAliasMap/><TriggerList/></LogGroup>"),
               document, error),
      S_OK);
  const CString plain(paths::FromOs(password).c_str());
  ASSERT_EQ(Only(document).Password, plain);

  const std::string saved = SaveText(document);
  // Looks for the password in the whole file, not just in its element, and then for the prefix
  // that marks a sealed value.
  EXPECT_EQ(saved.find(password), std::string::npos) << saved;
  EXPECT_NE(saved.find("<tablogger:Password>nxpw1:"), std::string::npos) << saved;
  // Saving created the key file beside the configuration, readable and writable by its owner only.
  EXPECT_EQ(Mode(folder.Os("tablogger.key")), 0600u);

  CConfigDocument reloaded;
  ASSERT_EQ(CCfgArchive().LoadFile(&reloaded, Path().c_str(), Schema().c_str(), error), S_OK);
  EXPECT_EQ(Only(reloaded).Password, plain);

  // Another key cannot open it: the sealed text is then taken as it stands.
  fs::remove(folder.Os("tablogger.key"));
  CConfigDocument foreign;
  // The load still succeeds without the key, so a caller cannot tell from the result that the
  // password is unusable.
  ASSERT_EQ(CCfgArchive().LoadFile(&foreign, Path().c_str(), Schema().c_str(), error), S_OK);
  EXPECT_NE(Only(foreign).Password, plain);
}

TEST_F(ArchiveFile, UnwritableKeyFailsTheSaveBeforeTouchingTheFile) {
  folder.WriteAll("tablogger.xml", ConfigurationXml(""));
  // The key's folder does not exist, so the key cannot be written. The password must not be empty
  // here, because it is what makes the save need a key.
  CCfgArchive archive(folder.Wide("missing folder/tablogger.key"));
  const CConfigDocument document = OneGroup(u"pw");
  CString error;
  EXPECT_EQ(archive.SaveFile(&document, Path().c_str(), Schema().c_str(), Path("Project Backups").c_str(), error),
            E_FAIL);
  EXPECT_NE(Narrow(error).find("key file"), std::string::npos);
  EXPECT_EQ(folder.ReadAll("tablogger.xml"), ConfigurationXml(""));
}

TEST_F(ArchiveFile, LoadAndSaveTraceTheirStepsOnTheDebuggerOutput) {
  setenv(kDebugOutputVariable, "1", 1);
  testing::internal::CaptureStderr();
  // The xmllint run inside SaveText sends its own error output to /dev/null, so it adds nothing to
  // the captured trace.
  SaveText(OneGroup(u"pw"));
  CConfigDocument document;
  CString error;
  ASSERT_EQ(CCfgArchive().LoadFile(&document, Path().c_str(), Schema().c_str(), error), S_OK);
  const std::string trace = testing::internal::GetCapturedStderr();
  unsetenv(kDebugOutputVariable);
  // The whole trace is compared, so the order and nesting of the steps matter as well as the
  // texts. Loading shows one alias step and one trigger step although the group has neither, while
  // saving shows only the group step.
  EXPECT_EQ(trace,
            "[+] Entering CCfgArchive::Save\r\n"
            "[+] Entering CCfgArchive::SaveLogGroup\r\n"
            "[-] Leaving CCfgArchive::SaveLogGroup\r\n"
            "[-] Leaving CCfgArchive::Save\r\n"
            "[+] Entering CCfgArchive::Load\r\n"
            "[+] Entering CCfgArchive::LoadLogGroup\r\n"
            "[+] Entering CCfgArchive::LoadTableAlias\r\n"
            "[-] Leaving CCfgArchive::LoadTableAlias\r\n"
            "[+] Entering CCfgArchive::LoadTrigger\r\n"
            "[-] Leaving CCfgArchive::LoadTrigger\r\n"
            "[-] Leaving CCfgArchive::LoadLogGroup\r\n"
            "[-] Leaving CCfgArchive::Load\r\n");
}

}  // namespace
}  // namespace nx::tablogger
