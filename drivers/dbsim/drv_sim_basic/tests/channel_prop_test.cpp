/*
 * Exercises the channel property that holds the persistence switch and its data file. It covers
 * change tracking, copying, the settings text, and the binary and XML forms, each written and read
 * back. Most tests build a property without an owner; those on modification and on channels in use
 * give it a channel record. The binary tests also watch the file position, because the property's
 * record shares its stream with others and must leave foreign bytes unread.
 */
#include "drivers/dbsim/sim_common/channel_prop.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "common/tables/file_string.h"
#include "common/tables/record_fields.h"
#include "common/tables/table_obj.h"
#include "common/xml/xml_file.h"
#include "platform/files/memory_file.h"

namespace nx::dbsim {
namespace {

namespace fs = std::filesystem;

constexpr const WCHAR* kDefault = u"/x/projects/SimDriverState.dat";

// A bare channel record to own the property, so that a test can see its modified flag and hold a
// reference to it.
class CountingRecord final : public CTableObj {
 public:
  CountingRecord() : CTableObj(kRecordChannel, true, 0) {}
};

// The file name and the folder above it are dropped and projects is put in their place. What
// remains of the path keeps its own separators, hence the mixed slashes in the Windows case.
TEST(DefaultPersistenceFile, LiesInProjectsFolderBesideTheDriversFolder) {
  EXPECT_EQ(DefaultPersistenceFile(u"/x/drivers/drv_sim_basic_u.dll", u"SimDriverState.dat"),
            CString(u"/x/projects/SimDriverState.dat"));
  EXPECT_EQ(DefaultPersistenceFile(u"C:\\X\\drivers\\drv_sim_basic_u.dll", u"SimDriverState.dat"),
            CString(u"C:\\X\\projects/SimDriverState.dat"));
  // With no module path there is no folder to start from, and the result is empty.
  EXPECT_EQ(DefaultPersistenceFile(u"", u"SimDriverState.dat"), CString());
}

TEST(SimulatorChannelProp, DefaultsAndChanges) {
  CountingRecord owner;
  CSimulatorChannelProp prop(&owner, kDefault);
  EXPECT_FALSE(prop.IsEnabled());
  EXPECT_EQ(prop.GetDataFile(), CString(kDefault));
  EXPECT_FALSE(prop.IsNewChannel());
  EXPECT_FALSE(prop.IsReloadPending());
  EXPECT_EQ(prop.GetVersion(), 0);

  // Setting a value it already has is no change: neither a reload nor a modification is noted.
  prop.SetEnabled(false);
  prop.SetDataFile(kDefault);
  EXPECT_FALSE(prop.IsReloadPending());
  EXPECT_FALSE(prop.IsModified());
  prop.SetDataFile(u"/X/Projects/SimDriverState.dat");  // another case is another file
  EXPECT_TRUE(prop.IsReloadPending());
  EXPECT_TRUE(prop.IsModified());
  EXPECT_TRUE(owner.IsModified());
}

// A copy takes over the pending reload and the new-channel flag along with the settings, yet does
// not itself count as modified.
TEST(SimulatorChannelProp, CopyTakesSettingsAndFlags) {
  CSimulatorChannelProp source(nullptr, kDefault);
  source.SetEnabled(true);
  source.SetDataFile(u"/data/a.dat");
  source.SetNewChannel(true);
  CSimulatorChannelProp copy(nullptr, kDefault);
  copy.Copy(source);
  EXPECT_TRUE(copy.IsEnabled());
  EXPECT_EQ(copy.GetDataFile(), CString(u"/data/a.dat"));
  EXPECT_TRUE(copy.IsNewChannel());
  EXPECT_TRUE(copy.IsReloadPending());
  EXPECT_FALSE(copy.IsModified());
}

// The text is appended to what the caller passes in, so Channel stays in front. The data file is
// named only while persistence is enabled.
TEST(SimulatorChannelProp, SettingsText) {
  CSimulatorChannelProp prop(nullptr, kDefault);
  CString text(u"Channel");
  prop.GetSettingsText(text);
  EXPECT_EQ(text, CString(u"Channel\r\nItem persistence: Disabled\r\n"));
  prop.SetEnabled(true);
  text.Empty();
  prop.GetSettingsText(text);
  EXPECT_EQ(text,
            CString(u"\r\nItem persistence: Enabled\r\nItem persistence data file: '/x/projects/SimDriverState.dat'"));
}

// Gives the bytes of the binary record, for tests that measure, extend or cut it.
std::vector<BYTE> Saved(CSimulatorChannelProp& prop) {
  CMemFile file;
  prop.Save(&file);
  return file.Detach();
}

// Total 44 + 4 + 4 + 34 = 86 bytes. Byte 4 is the name's first letter after the four-byte length,
// and byte 48 is the enabled value after the name and the base record.
TEST(SimulatorChannelProp, BinaryRecordRoundTrips) {
  CSimulatorChannelProp prop(nullptr, kDefault);
  prop.SetEnabled(true);
  prop.SetDataFile(u"/data/state.dat");
  std::vector<BYTE> bytes = Saved(prop);
  // Name (4 + 2 x 20), base record (2 + 2), enabled (4), file (4 + 2 x 15).
  EXPECT_EQ(bytes.size(), 44u + 4 + 4 + 34);
  EXPECT_EQ(bytes[4], 'S');
  EXPECT_EQ(bytes[48], 1);

  bytes.push_back(0xAB);  // the next record's first byte
  CMemFile file(bytes.data(), static_cast<UINT>(bytes.size()));
  CSimulatorChannelProp loaded(nullptr, kDefault);
  EXPECT_EQ(loaded.Load(&file), 1);
  EXPECT_TRUE(loaded.IsEnabled());
  EXPECT_EQ(loaded.GetDataFile(), CString(u"/data/state.dat"));
  // Values that come from a load are no change of settings and ask for no reload.
  EXPECT_FALSE(loaded.IsReloadPending());
  // Load must stop right before the extra byte, or the next record would be read from the wrong
  // place.
  EXPECT_EQ(file.GetPosition(), bytes.size() - 1);
}

// Writes the record by hand in the order Load expects: name, two base words, enabled value, file.
TEST(SimulatorChannelProp, RecordNameIsComparedWithoutCase) {
  CMemFile file;
  WriteFileString(&file, u"simulatorchannelprop");
  nx::tables::records::Write<WORD>(&file, 0);
  nx::tables::records::Write<WORD>(&file, 7);
  nx::tables::records::Write<DWORD>(&file, 1);
  WriteFileString(&file, u"f.dat");
  file.SeekToBegin();
  CSimulatorChannelProp loaded(nullptr, kDefault);
  EXPECT_EQ(loaded.Load(&file), 1);
  EXPECT_TRUE(loaded.IsEnabled());
  EXPECT_EQ(loaded.GetVersion(), 0);  // the base word is set back to 0
}

// When the name does not match, Load still reports success and goes back to where it began, so
// that the bytes remain for the next reader.
TEST(SimulatorChannelProp, ProjectWithoutTheRecordKeepsTheDefaults) {
  const auto loadsUntouched = [](std::vector<BYTE> bytes) {
    CMemFile file(bytes.data(), static_cast<UINT>(bytes.size()));
    CSimulatorChannelProp loaded(nullptr, kDefault);
    EXPECT_EQ(loaded.Load(&file), 1);
    EXPECT_FALSE(loaded.IsEnabled());
    EXPECT_EQ(loaded.GetDataFile(), CString(kDefault));
    EXPECT_EQ(file.GetPosition(), 0u);
  };
  loadsUntouched({});                                    // the channel record ends here
  loadsUntouched({3, 0, 0, 0, 'D', 0, 'e', 0, 'v', 0});  // another record's name
  // As a little-endian length the first four bytes are 0x000C0000, or 786432, far more than the
  // four bytes that follow.
  loadsUntouched({0, 0, 0x0C, 0, 1, 0, 0, 0});           // bytes that make no string
}

// The name still matches after the cut, so this is not taken for a missing record; the data file
// text ends three bytes early and Load throws.
TEST(SimulatorChannelProp, DamagedRecordThrows) {
  CSimulatorChannelProp prop(nullptr, kDefault);
  std::vector<BYTE> bytes = Saved(prop);
  bytes.resize(bytes.size() - 3);
  CMemFile file(bytes.data(), static_cast<UINT>(bytes.size()));
  CSimulatorChannelProp loaded(nullptr, kDefault);
  EXPECT_THROW(loaded.Load(&file), int);
}

// The reference marks the owner as in use. The record is then read to its end to keep the stream
// in step, but its values are dropped.
TEST(SimulatorChannelProp, LoadsKeepTheValuesOfAChannelInUse) {
  CSimulatorChannelProp prop(nullptr, kDefault);
  prop.SetEnabled(true);
  std::vector<BYTE> bytes = Saved(prop);
  CountingRecord owner;
  owner.AddRef();
  CSimulatorChannelProp running(&owner, kDefault);
  CMemFile file(bytes.data(), static_cast<UINT>(bytes.size()));
  EXPECT_EQ(running.Load(&file), 1);
  EXPECT_EQ(file.GetPosition(), bytes.size());  // read, not taken
  EXPECT_FALSE(running.IsEnabled());
  owner.Release();
}

// Names the file after the running test, so that tests do not overwrite each other's file.
class SimulatorChannelPropXml : public ::testing::Test {
 protected:
  void SetUp() override {
    path_ = fs::temp_directory_path() /
            ("sim_prop_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + ".xml");
  }
  void TearDown() override { fs::remove(path_); }
  // Widens byte by byte, which is right as long as the temporary path is ASCII.
  std::u16string Path() const {
    const std::u8string utf8 = path_.u8string();
    return std::u16string(utf8.begin(), utf8.end());
  }
  fs::path path_;
};

// The writer has its own scope, so it is destroyed before the file is opened for reading. The
// ampersand in the file name checks that the text is escaped and restored.
TEST_F(SimulatorChannelPropXml, RoundTrips) {
  {
    CSimulatorChannelProp prop(nullptr, kDefault);
    prop.SetEnabled(true);
    prop.SetDataFile(u"/data/x & y.dat");
    CXmlFile xml;
    ASSERT_TRUE(xml.Open(Path().c_str(), IXmlFile::modeWrite, nullptr));
    void* root = xml.WriteElement(nullptr, nullptr, u"Channel", false, u"");
    ASSERT_TRUE(prop.Save(&xml, root, nullptr));
  }
  CXmlFile xml;
  ASSERT_TRUE(xml.Open(Path().c_str(), IXmlFile::modeRead, nullptr));
  void* root = xml.GetElement(nullptr, nullptr, u"Channel", false);
  // Looks the elements up by name, so that a renaming made alike in Save and Load would still
  // fail.
  void* group = xml.GetElement(root, nullptr, u"ItemPersistence", false);
  ASSERT_NE(group, nullptr);
  bool enabled = false;
  EXPECT_NE(xml.ReadElement(group, nullptr, u"Enabled", true, enabled), nullptr);
  EXPECT_TRUE(enabled);
  CSimulatorChannelProp loaded(nullptr, kDefault);
  EXPECT_TRUE(loaded.Load(&xml, root, nullptr));
  EXPECT_TRUE(loaded.IsEnabled());
  EXPECT_EQ(loaded.GetDataFile(), CString(u"/data/x & y.dat"));
}

TEST_F(SimulatorChannelPropXml, MissingElementsGiveTheDefaults) {
  struct Case {
    const char16_t* document;
    bool enabled;
    const char16_t* file;
  };
  const Case cases[] = {
      {u"<Channel/>", false, kDefault},
      {u"<Channel><ItemPersistence/></Channel>", false, kDefault},
      {u"<Channel><ItemPersistence><Enabled>true</Enabled></ItemPersistence></Channel>", true, kDefault},
      {u"<Channel><ItemPersistence><File>a.dat</File></ItemPersistence></Channel>", false, u"a.dat"},
  };
  for (const Case& c : cases) {
    CXmlFile xml;
    ASSERT_TRUE(xml.OpenFragment(c.document));
    CSimulatorChannelProp loaded(nullptr, kDefault);
    // Starts from the opposite values; a Load that merely left missing elements alone would fail
    // the comparison.
    loaded.SetEnabled(!c.enabled);
    loaded.SetDataFile(u"changed.dat");
    EXPECT_TRUE(loaded.Load(&xml, xml.GetElement(nullptr, nullptr, u"Channel", false), nullptr));
    EXPECT_EQ(loaded.IsEnabled(), c.enabled);
    EXPECT_EQ(loaded.GetDataFile(), CString(c.file));
  }
}

}  // namespace
}  // namespace nx::dbsim
