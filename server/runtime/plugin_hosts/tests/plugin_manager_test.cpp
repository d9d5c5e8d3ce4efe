// The plug-in manager: the binary and XML plug-in sections of project files.
#include "server/runtime/plugin_hosts/plugin_manager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/tables/file_string.h"
#include "common/xml/xml_file.h"
#include "platform/files/memory_file.h"
#include "server/runtime/plugin_hosts/plugin_host.h"
#include "server/runtime/plugin_hosts/plugin_texts.h"
#include "server/runtime/plugin_hosts/tests/plugin_test_support.h"

namespace nx::plugins::test {
namespace {

// A host whose data is one 32-bit number (binary) or the text of "Value" (XML).
class NumberHost final : public CPlugInHost {
 public:
  NumberHost(const WCHAR* displayName, const WCHAR* name) : m_displayName(displayName), m_name(name) {}
  const WCHAR* GetModulePath() override { return nullptr; }
  const WCHAR* GetDisplayName() override { return m_displayName; }
  const WCHAR* GetName() override { return m_name; }
  // A value element that cannot be read refuses the load before anything is recorded. A host told
  // to refuse through accept still takes the text and records the load first, so a test can tell
  // the two cases apart.
  BOOL LoadXml(CXmlFile* xml, void* element, const WCHAR* prefix) override {
    CString text;
    if (xml->ReadElement(element, prefix, u"Value", true, text) == nullptr) return FALSE;
    xmlText = text;
    loads.push_back("xml");
    return accept;
  }
  // A short read refuses the data and leaves no record, so an entry in loads means that four bytes
  // were really there.
  BOOL LoadBinary(CFile* file, int) override {
    if (file->Read(&value, 4) != 4) return FALSE;
    loads.push_back("binary");
    return accept;
  }
  BOOL SaveXml(CXmlFile* xml, void* element, const WCHAR* prefix) override {
    xml->WriteElement(element, prefix, u"Value", true, xmlText);
    return TRUE;
  }
  BOOL SaveBinary(CFile* file, int) override {
    file->Write(&value, 4);
    return TRUE;
  }
  // Reports the modified flag even when it answers that there is no data; the two settings are
  // independent of each other.
  BOOL HasData(int* modified) override {
    *modified = modifiedFlag;
    return hasData;
  }
  void DiscardData(int) override { ++discards; }

  DWORD value = 0;
  CString xmlText;
  bool hasData = true;
  int modifiedFlag = 0;
  // What the load methods return after reading their data, to play a host that rejects a
  // well-formed entry.
  BOOL accept = TRUE;
  int discards = 0;
  std::vector<std::string> loads;

 private:
  CString m_displayName;
  CString m_name;
};

// Saves into memory and hands the bytes over, so they outlive the file object.
std::vector<BYTE> Saved(CPlugInManager& manager) {
  CMemFile file;
  EXPECT_TRUE(manager.SaveBinary(&file));
  return file.Detach();
}

class PlugInManagerTest : public PlugInHostTest {
 protected:
  // The DX host has no data, so it must be left out of what is saved; that makes two entries for
  // three hosts.
  PlugInManagerTest() {
    manager.Add(&logger);
    manager.Add(&dx);
    manager.Add(&oracle);
    dx.hasData = false;
  }
  // The manager is given pointers to these hosts. They are declared before it and so destroyed
  // after it.
  NumberHost logger{u"Data Logger", u"tablogger"};
  NumberHost dx{u"OPC DX", u""};
  NumberHost oracle{u"Oracle Connector", u"oralink"};
  CPlugInManager manager;
};

TEST_F(PlugInManagerTest, BinarySectionRoundTripsHostsWithData) {
  logger.value = 0x11223344;
  oracle.value = 7;
  const std::vector<BYTE> bytes = Saved(manager);
  // A host without data is told to discard it during the save, once, in place of being written.
  EXPECT_EQ(dx.discards, 1);
  // Version 1, project word 0, two entries.
  ASSERT_GE(bytes.size(), 8u);
  EXPECT_EQ(bytes[0], 1);
  EXPECT_EQ(bytes[4], 2);

  // The first name differs in case from the saved one, so an entry has to find its host by display
  // name regardless of case.
  NumberHost logger2{u"DATA LOGGER", u"tablogger"}, dx2{u"OPC DX", u""}, oracle2{u"Oracle Connector", u"oralink"};
  CPlugInManager loaded;
  loaded.Add(&logger2);
  loaded.Add(&dx2);
  loaded.Add(&oracle2);
  // The memory file needs a buffer it may write to, which the constant result is not.
  std::vector<BYTE> copy = bytes;
  CMemFile in(copy.data(), static_cast<UINT>(copy.size()));
  ASSERT_TRUE(loaded.LoadBinary(&in));
  // Reading ends exactly at the end of the section; stopping short or running over would upset
  // whatever follows it in a project.
  EXPECT_EQ(in.GetPosition(), bytes.size());
  EXPECT_EQ(logger2.value, 0x11223344u);
  EXPECT_EQ(oracle2.value, 7u);
  EXPECT_TRUE(dx2.loads.empty());
}

// The twin shares both names with the first host. Counting by name would give 2 while three
// entries are written, and a reader would then stop before the last one.
TEST_F(PlugInManagerTest, CountMatchesTheEntriesWrittenWithTwoHostsOfOneName) {
  NumberHost twin{u"Data Logger", u"tablogger"};
  manager.Add(&twin);
  const std::vector<BYTE> bytes = Saved(manager);
  EXPECT_EQ(bytes[4], 3) << "each entry written is counted";
}

TEST_F(PlugInManagerTest, BinarySectionCasesThatLoadOrFail) {
  struct Case {
    const char* name;
    std::vector<BYTE> bytes;
    bool loads;
  };
  // Version 1, project word 0 and a count of 1, followed by the name of a plug-in that the manager
  // does not have.
  std::vector<BYTE> unknown = {1, 0, 0, 0, 1, 0, 0, 0};
  {
    CMemFile file;
    WriteArchiveString(&file, CString(u"Nobody"));
    std::vector<BYTE> name = file.Detach();
    unknown.insert(unknown.end(), name.begin(), name.end());
  }
  // The version does not decide whether a section loads: the last case has version 9 and succeeds.
  // It must stay last, because its project word of 5, in the third and fourth byte, is checked
  // after the loop.
  const Case cases[] = {
      {"header cut short", {1, 0, 0}, false},
      {"count claims an entry that is missing", {1, 0, 0, 0, 1, 0, 0, 0}, false},
      {"unknown plug-in", unknown, false},
      {"no entries, version 9", {9, 0, 5, 0, 0, 0, 0, 0}, true},
  };
  for (const Case& c : cases) {
    std::vector<BYTE> bytes = c.bytes;
    CMemFile in(bytes.data(), static_cast<UINT>(bytes.size()));
    EXPECT_EQ(manager.LoadBinary(&in) != FALSE, c.loads) << c.name;
  }
  EXPECT_EQ(manager.GetProjectWord(), 5) << "the project word comes from the last section read";
}

TEST_F(PlugInManagerTest, HostRefusingItsDataFailsTheLoad) {
  const std::vector<BYTE> bytes = Saved(manager);
  // Changed after the save, so the bytes are sound and the failure comes from the host's answer
  // alone.
  logger.accept = FALSE;
  std::vector<BYTE> copy = bytes;
  CMemFile in(copy.data(), static_cast<UINT>(copy.size()));
  EXPECT_FALSE(manager.LoadBinary(&in));
}

TEST_F(PlugInManagerTest, FindIgnoresCaseAndIsModifiedAsksEveryHost) {
  // The search goes by display name; the short name used for XML is a different text.
  EXPECT_EQ(manager.Find(u"oracle connector"), &oracle);
  EXPECT_EQ(manager.Find(u"Nobody"), nullptr);
  EXPECT_FALSE(manager.IsModified());
  // The host added last is the modified one, so the manager has to ask beyond the first two.
  oracle.modifiedFlag = 1;
  EXPECT_TRUE(manager.IsModified());
}

TEST_F(PlugInManagerTest, XmlSectionRoundTripsThroughAFile) {
  logger.xmlText = u"42";
  oracle.xmlText = u"7";
  const std::filesystem::path path = TempFolder() / "project.xml";
  ASSERT_TRUE(SaveProjectXml(manager, path));
  EXPECT_EQ(dx.discards, 1);

  NumberHost logger2{u"Data Logger", u"tablogger"}, dx2{u"OPC DX", u""}, oracle2{u"Oracle Connector", u"oralink"};
  CPlugInManager loaded;
  loaded.Add(&logger2);
  loaded.Add(&dx2);
  loaded.Add(&oracle2);
  CXmlFile xml;
  // Each prefix has to be declared to the reader before the file is opened, or elements of the
  // plug-ins could not be addressed by it. The DX host has an empty name and needs none.
  xml.AddNamespace(u"xmlns:nexhost='http://nexhost.local/schemas/nexhost'");
  xml.AddNamespace(u"xmlns:tablogger='http://nexhost.local/schemas/tablogger'");
  xml.AddNamespace(u"xmlns:oralink='http://nexhost.local/schemas/oralink'");
  ASSERT_TRUE(xml.Open(CString(nx::paths::FromOs(path.string()).c_str()), IXmlFile::modeRead, nullptr));
  void* root = xml.GetElement(nullptr, nullptr, u"Project", false);
  ASSERT_TRUE(loaded.LoadXml(&xml, root));
  EXPECT_EQ(std::u16string(logger2.xmlText), u"42");
  EXPECT_EQ(std::u16string(oracle2.xmlText), u"7");
  // The host without data got no entry in the XML section either, so it is not asked to load.
  EXPECT_TRUE(dx2.loads.empty());
}

TEST_F(PlugInManagerTest, XmlUnknownPlugInLogs1912AndMissingListThrows) {
  CXmlFile xml;
  xml.AddNamespace(u"xmlns:nexhost='http://nexhost.local/schemas/nexhost'");
  ASSERT_TRUE(xml.OpenFragment(
      u"<Project xmlns:nexhost='http://nexhost.local/schemas/nexhost'><nexhost:PlugInList><nexhost:PlugIn>"
      u"<nexhost:FriendlyName>Trend Recorder</nexhost:FriendlyName></nexhost:PlugIn></nexhost:PlugInList></Project>"));
  void* root = xml.GetElement(nullptr, nullptr, u"Project", false);
  // An unknown plug-in makes the load return FALSE, unlike the list that is absent altogether,
  // which throws an int further down.
  EXPECT_FALSE(manager.LoadXml(&xml, root));
  ASSERT_FALSE(log.Events().empty());
  // The expected text is the table's own with its first "%s", two characters long, replaced by the
  // name from the fragment.
  EXPECT_EQ(log.Events().back().text,
            std::u16string(PlugInText(kMsgUnknownPlugIn))
                .replace(std::u16string(PlugInText(kMsgUnknownPlugIn)).find(u"%s"), 2, u"Trend Recorder"));

  CXmlFile empty;
  ASSERT_TRUE(empty.OpenFragment(u"<Project/>"));
  EXPECT_THROW(manager.LoadXml(&empty, empty.GetElement(nullptr, nullptr, u"Project", false)), int);
}

}  // namespace
}  // namespace nx::plugins::test
