/*
 * Checks the binary project format by saving and loading real files and comparing bytes, flags and
 * logged events. The fixture can also write each section of a project on its own and join the
 * sections into a file of a chosen format version, which lets a test swap one section for a
 * damaged one. Most tests build the sample project first and then go through a file. The cases
 * cover round trips, copies, older formats, broken input and the list of channel names.
 */
#include <cstdint>
#include <memory>
#include <vector>

#include "common/contract/custom_prop.h"
#include "common/tables/file_string.h"
#include "common/tables/record_fields.h"
#include "platform/files/memory_file.h"
#include "platform/text/utf.h"
#include "server/model/devices/device_table.h"
#include "server/model/driver_host/driver.h"
#include "server/model/persistence/buffered_file.h"
#include "server/project/files/binary_format.h"
#include "server/project/files/file_texts.h"
#include "server/project/files/tests/files_test_support.h"
#include "server/runtime/plugin_hosts/plugin_manager.h"

namespace nx::project::files::test {
namespace {

using Bytes = std::vector<std::uint8_t>;

class BinaryDocumentTest : public FilesTest {
 protected:
  // The file is closed before the result is returned, so a test can read its bytes or load it
  // straight away.
  bool SaveTo(const std::string& name, bool copy = false) {
    CBufferedFile file(Path(name).c_str(), CFile::modeCreate | CFile::modeWrite);
    const bool saved = project.Save(file, copy);
    file.Close();
    return saved;
  }

  // Each section of the sample as the current version writes it.
  struct Sections {
    Bytes title, comments, aliases, globals, channels, advanced, plugIns;
  };
  // Needs a project that is already built. Each writer runs against its own memory file, so the
  // sections come out as separate byte strings without a header.
  Sections SampleSections() {
    Sections s;
    auto bytesOf = [](auto write) {
      CMemFile memory;
      write(memory);
      return memory.Detach();
    };
    s.title = bytesOf([&](CFile& f) { WriteArchiveString(&f, project.GetTitle()); });
    s.comments = bytesOf([&](CFile& f) { WriteArchiveString(&f, project.GetComments()); });
    s.aliases = bytesOf([&](CFile& f) { project.GetAliasTable().Save(&f); });
    s.globals = bytesOf([&](CFile& f) { project.SaveGlobalDriverData(f); });
    s.channels = bytesOf([&](CFile& f) { project.GetChannelTable().Save(&f); });
    s.advanced = bytesOf([&](CFile& f) { project.GetAdvancedTagRoot().Save(&f, false); });
    s.plugIns = bytesOf([&](CFile& f) {
      // An empty manager writes the section of a project without plug-ins.
      CPlugInManager none;
      none.SaveBinary(&f);
    });
    return s;
  }
  // A file of the format version, built from the sections that version holds.
  static Bytes FileOfVersion(const Sections& s, WORD version) {
    // Four magic bytes, then the version as a 16-bit number with the low byte first. The high byte
    // is fixed at 0, so this serves versions up to 255.
    Bytes file = {0x10, 0x64, 0x02, 0x09, static_cast<std::uint8_t>(version), 0};
    auto append = [&](const Bytes& part) { file.insert(file.end(), part.begin(), part.end()); };
    append(s.title);
    if (version >= 1) append(s.comments);
    append(s.aliases);
    if (version >= 2) append(s.globals);
    append(s.channels);
    // The order in the file is not the order in which sections were introduced: the advanced tags
    // need version 4 but stand before the plug-ins of version 3. A version 2 file holds title,
    // comments, aliases, globals and channels.
    if (version >= 4) append(s.advanced);
    if (version >= 3) append(s.plugIns);
    return file;
  }
};

TEST_F(BinaryDocumentTest, TheCurrentVersionRoundTripsByteForByte) {
  BuildSample();
  // Sets all three marks that a save has to clear, so the check for kFlagHasFile alone covers each
  // of them.
  project.SetFlags(CProject::kFlagNew | CProject::kFlagModified | CProject::kFlagUnmodifiedAfterUndo);
  ASSERT_TRUE(SaveTo("first.opf"));
  EXPECT_EQ(project.GetFlags(), CProject::kFlagHasFile);
  EXPECT_EQ(project.GetPath(), CString(Path("first.opf").c_str()));
  const Bytes first = ReadBytes("first.opf");
  // Guards the next line, which would read past the end of a shorter file.
  ASSERT_GT(first.size(), 6u);
  EXPECT_EQ(Bytes(first.begin(), first.begin() + 6), (Bytes{0x10, 0x64, 0x02, 0x09, 4, 0}));

  ASSERT_TRUE(LoadFile("first.opf"));
  EXPECT_EQ(project.GetFlags(), CProject::kFlagHasFile);
  EXPECT_EQ(project.GetTitle(), CString(u"Sample"));
  EXPECT_EQ(project.GetComments(), CString(u"Two tags on the simulator"));
  EXPECT_EQ(project.GetChannelTable().GetCount(), 1);
  EXPECT_NE(project.FindTag(u"Plant.Ramp"), nullptr);
  EXPECT_FALSE(project.IsModified());
  ASSERT_TRUE(SaveTo("second.opf"));
  // Equal bytes show that the load lost nothing that the save writes, including what the checks
  // above do not look at.
  EXPECT_EQ(ReadBytes("second.opf"), first);
}

// A device's own properties are saved with their lock, which comes before any record lock:
// the channel's save must not hold its record lock over its devices'.
TEST_F(BinaryDocumentTest, DevicesWithPropertiesOfTheirOwnRoundTrip) {
  CChannel* channel = AddChannel(u"Line", kModbusEthernet);
  AddDevice(*channel, u"PLC");
  ASSERT_TRUE(SaveTo("devices.opf"));
  ASSERT_TRUE(LoadFile("devices.opf"));
  auto* loaded = static_cast<CChannel*>(project.GetChannelTable().Find(u"Line"));
  ASSERT_NE(loaded, nullptr);
  EXPECT_NE(loaded->GetDeviceTable()->Find(u"PLC"), nullptr);
}

// Drivers whose channels and devices both carry settings records of their own: a project of
// one of their channels and a device saves and opens again with the settings it had, also
// when the channel was given its driver before it was put in the table (and so holds no
// settings object of its own: its record is the driver's defaults).
TEST_F(BinaryDocumentTest, ChannelsAndDevicesWithSettingsRecordsRoundTrip) {
  struct Case {
    const WCHAR* driver;
    bool driverBeforeTable;
  };
  for (const Case& c : {Case{u"Modbus Plus", false}, Case{u"Modbus Plus", true}, Case{u"Yaskawa Memobus Plus", false},
                        Case{u"Yaskawa Memobus Plus", true}}) {
    const std::string name = text::Utf16ToUtf8(c.driver) + (c.driverBeforeTable ? ", driver before table" : "");
    project.Reset();
    CChannel* channel = nullptr;
    if (c.driverBeforeTable) {
      channel = new CChannel();
      channel->SetName(u"Plant");
      channel->SetDriver(drivers.FindDriver(c.driver));
      project.GetChannelTable().Add(channel);
      // Makes sure that the case is the intended one; with a settings object here it would only
      // repeat the other order.
      ASSERT_EQ(channel->GetCustomProp(), nullptr) << name;
    } else {
      channel = AddChannel(u"Plant", c.driver);
      ASSERT_NE(channel->GetCustomProp(), nullptr) << name;
    }
    CDevice* device = AddDevice(*channel, u"Pump");
    ASSERT_NE(device->GetCustomProp(), nullptr) << name;
    CMemFile channelRecord, deviceRecord;
    // A channel without settings of its own is expected to save the driver's defaults, so those
    // are the reference in that case. The object is created in both cases and freed by the
    // pointer.
    std::unique_ptr<CCustomProp> defaults(channel->GetDriver()->CreateCustomProp(channel, nullptr));
    (c.driverBeforeTable ? defaults.get() : channel->GetCustomProp())->Save(&channelRecord);
    // Both records are taken before the save, so they show the settings that the file was made
    // from.
    device->GetCustomProp()->Save(&deviceRecord);
    ASSERT_TRUE(SaveTo("settings.opf")) << name;
    ASSERT_TRUE(LoadFile("settings.opf")) << name;
    auto* loaded = static_cast<CChannel*>(project.GetChannelTable().Find(u"Plant"));
    ASSERT_NE(loaded, nullptr) << name;
    auto* loadedDevice = static_cast<CDevice*>(loaded->GetDeviceTable()->Find(u"Pump"));
    ASSERT_NE(loadedDevice, nullptr) << name;
    CMemFile channelAgain, deviceAgain;
    loaded->GetCustomProp()->Save(&channelAgain);
    loadedDevice->GetCustomProp()->Save(&deviceAgain);
    // Settings are compared as saved bytes, which works for any driver without knowing its
    // settings class.
    EXPECT_EQ(channelAgain.Detach(), channelRecord.Detach()) << name;
    EXPECT_EQ(deviceAgain.Detach(), deviceRecord.Detach()) << name;
  }
}

TEST_F(BinaryDocumentTest, ACopyLeavesThePathAndTheMarksAlone) {
  BuildSample();
  project.SetFlags(CProject::kFlagNew | CProject::kFlagModified);
  ASSERT_TRUE(SaveTo("copy.opf", true));
  EXPECT_EQ(project.GetFlags(), CProject::kFlagNew | CProject::kFlagModified);
  // The sample was built in memory and never had a path, so an empty path shows that the copy did
  // not leave its own.
  EXPECT_TRUE(project.GetPath().IsEmpty());
  EXPECT_TRUE(Exists("copy.opf"));
}

TEST_F(BinaryDocumentTest, EveryFormatVersionLoadsWithTheSectionsItHolds) {
  BuildSample();
  const Sections sections = SampleSections();
  // Version 5 is one above the version that saves write. It gets the same sections as version 4
  // and has to load too.
  for (WORD version = 0; version <= 5; ++version) {
    SCOPED_TRACE(version);
    WriteBytes("old.opf", FileOfVersion(sections, version));
    ASSERT_TRUE(LoadFile("old.opf"));
    EXPECT_EQ(project.GetTitle(), CString(u"Sample"));
    // A version 0 file has no comments section, and the load must then clear the comments instead
    // of keeping those of the project before it.
    EXPECT_EQ(project.GetComments(), CString(version >= 1 ? u"Two tags on the simulator" : u""));
    EXPECT_NE(project.FindTag(u"Channel1.Device1.Counter"), nullptr);
    EXPECT_NE(project.FindTag(u"Plant.Counter"), nullptr);
    ASSERT_TRUE(SaveTo("again.opf"));
    EXPECT_EQ(ReadBytes("again.opf")[4], 4) << "saved again as the current version";
  }
}

TEST_F(BinaryDocumentTest, AFileWithoutTheMagicIsNoProjectUnlessItIsLegacy) {
  WriteBytes("plain.opf", Bytes{'h', 'e', 'l', 'l', 'o'});
  EXPECT_FALSE(LoadFile("plain.opf"));
  // The whole list is compared, so a second event would fail the test as well.
  EXPECT_EQ(TakeEvents(), std::vector<std::u16string>{MessageOf(kEvtNotAProjectFile)});

  BuildSample();
  ASSERT_TRUE(SaveTo("binary.kdp"));
  EXPECT_TRUE(LoadFile("binary.kdp")) << "the magic wins over the extension";
  EXPECT_EQ(project.GetChannelTable().GetCount(), 1);
}

TEST_F(BinaryDocumentTest, TruncatedAndCorruptedFilesFailCleanly) {
  BuildSample();
  ASSERT_TRUE(SaveTo("whole.opf"));
  const Bytes whole = ReadBytes("whole.opf");
  // Tries every proper prefix, from the empty file to the one that lacks just its last byte, so
  // each section is cut at each of its bytes.
  for (std::size_t length = 0; length < whole.size(); ++length) {
    WriteBytes("cut.opf", Bytes(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(length)));
    EXPECT_FALSE(LoadFile("cut.opf")) << "cut at " << length;
  }
  // Never a crash; whether the load fails depends on the byte.
  for (std::size_t at = 4; at < whole.size(); at += 3) {
    Bytes damaged = whole;
    damaged[at] ^= 0xFF;
    WriteBytes("damaged.opf", damaged);
    LoadFile("damaged.opf");
  }
}

TEST_F(BinaryDocumentTest, AGlobalDriverCountBeyondTheFileFailsBeforeReading) {
  BuildSample();
  Sections sections = SampleSections();
  // Read low byte first this is a count of 2,147,483,647 drivers, far more than the rest of the
  // file can hold.
  sections.globals = {0xFF, 0xFF, 0xFF, 0x7F};
  WriteBytes("count.opf", FileOfVersion(sections, 2));
  EXPECT_FALSE(LoadFile("count.opf"));
}

TEST_F(BinaryDocumentTest, AnUnknownDriverInTheGlobalDataFailsTheLoadWithItsName) {
  BuildSample();
  Sections sections = SampleSections();
  CMemFile globals;
  // A count of one and then a name, with no settings after it: the load has to stop at the name.
  // Version 2 is the lowest that holds this section.
  tables::records::Write<DWORD>(&globals, 1);
  WriteArchiveString(&globals, CString(u"Nowhere"));
  sections.globals = globals.Detach();
  WriteBytes("unknown.opf", FileOfVersion(sections, 2));
  EXPECT_FALSE(LoadFile("unknown.opf"));
  EXPECT_EQ(TakeEvents(), std::vector<std::u16string>{MessageOf(kEvtUnknownGlobalDriver, u"Nowhere")});
}

TEST_F(BinaryDocumentTest, ChannelNamesInTableOrderAndOnlyStartedOnes) {
  BuildSample();
  AddChannel(u"Memory", kMemoryTags);
  CStringArray names;
  // A name left from earlier use shows that the call empties the array before it fills it.
  names.Add(u"stale");
  project.GetChannelNames(names, false);
  ASSERT_EQ(names.GetSize(), 2);
  EXPECT_EQ(names[0], CString(u"Channel1"));
  EXPECT_EQ(names[1], CString(u"Memory"));
  project.GetChannelNames(names, true);
  EXPECT_EQ(names.GetSize(), 0) << "a stopped project runs no channel";
}

}  // namespace
}  // namespace nx::project::files::test
