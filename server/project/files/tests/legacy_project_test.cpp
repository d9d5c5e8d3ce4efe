/*
 * Builds legacy projects byte by byte, loads them and checks the project or the logged event that
 * results. A legacy project is a main archive, which holds channels with their devices and tags,
 * plus driver files beside it, which give each channel its driver, connection and device settings.
 * The helpers append little-endian fields to a byte vector, so the order of their calls is the
 * file format. Archive and DriverRecord must use the same channel names for a load to succeed. The
 * last tests call the record readers directly, without a project.
 */
#include <cstdint>
#include <string>
#include <vector>

#include "common/contract/com_params.h"
#include "platform/bytes/byte_reader.h"
#include "server/computed/alias.h"
#include "server/model/persistence/buffered_file.h"
#include "server/project/files/file_texts.h"
#include "server/project/files/legacy_records.h"
#include "server/project/files/tests/files_test_support.h"

namespace nx::project::files::test {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Lowest byte first on any host: 19200 is 0x4B00 and becomes 00 4B 00 00.
void U32(Bytes& out, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}
// One length byte, then the characters without a terminator: "Line1" becomes 05 and five letters.
// The size is cast to a byte, so texts must stay short.
void ArchiveText(Bytes& out, const std::string& text) {
  out.push_back(static_cast<std::uint8_t>(text.size()));
  out.insert(out.end(), text.begin(), text.end());
}
// A text of fixed width, filled up with zeros. The text must not be longer than size, because
// std::copy does not check the end of the target.
void Field(Bytes& out, const std::string& text, std::size_t size) {
  Bytes field(size, 0);
  std::copy(text.begin(), text.end(), field.begin());
  out.insert(out.end(), field.begin(), field.end());
}

// The main archive of a version-1 project: the channel count, then each channel (version 1)
// with one device without tags.
Bytes Archive(const std::vector<std::string>& channels) {
  Bytes out;
  U32(out, static_cast<std::uint32_t>(channels.size()));
  for (const auto& name : channels) {
    ArchiveText(out, name);
    U32(out, 0x80000002u);  // device list of record version 2
    U32(out, 1);
    ArchiveText(out, "Device1");
    U32(out, 1);  // the device's required word
    U32(out, 0);  // no tags
  }
  return out;
}

// The values of one device record that the tests vary; DriverRecord writes everything else as
// zeros.
struct DeviceRecord {
  std::string name, model;
  std::uint32_t id;
  std::uint32_t timeout;
};

// A channel record with its device records.
Bytes DriverRecord(const std::string& driver, const std::string& channel, std::uint32_t baud,
                   const std::vector<DeviceRecord>& devices) {
  // The part before the devices is 140 bytes long: two names of 32, the device count at offset 64,
  // the connection values up to offset 96 and 44 zero bytes. Each device then adds 176 bytes, with
  // its id at offset 72 and its timeout at offset 112. Any change to these sizes moves every later
  // field.
  Bytes out;
  Field(out, driver, 32);
  Field(out, channel, 32);
  U32(out, static_cast<std::uint32_t>(devices.size()));
  U32(out, 0);
  U32(out, 0);  // serial connection
  U32(out, 2);  // port
  U32(out, baud);
  out.insert(out.end(), {8, 'E', 1, 0});
  U32(out, 0);                             // no modem
  out.insert(out.end(), {5, 10, 20, 30});  // manual RTS with its times
  out.resize(out.size() + 44);
  for (const auto& device : devices) {
    Field(out, device.name, 32);
    Field(out, device.model, 36);
    U32(out, 0);
    U32(out, device.id);
    out.resize(out.size() + 36);
    U32(out, device.timeout);
    out.resize(out.size() + 60);
  }
  return out;
}

// Closes the list of channel records. It has the 140 bytes of a channel record without devices,
// with empty names and 0xFFFFFFFF at offset 64, where the device count would stand.
Bytes EndRecord() {
  Bytes out(64, 0);
  U32(out, 0xFFFFFFFFu);
  out.resize(out.size() + 72);
  return out;
}

class LegacyProjectTest : public FilesTest {
 protected:
  // Takes all waiting events and keeps the last text, so a second call sees only what was logged
  // in between. Nothing logged gives an empty text, which makes the comparison fail instead of
  // reading an empty list.
  std::u16string LastEvent() {
    const auto logged = TakeEvents();
    return logged.empty() ? std::u16string() : logged.back();
  }
};

// With no channel to bind, no driver file is needed, and none is written here.
TEST_F(LegacyProjectTest, ZeroChannelsLoadWithoutSideFiles) {
  WriteBytes("empty.kdp", Archive({}));
  ASSERT_TRUE(LoadFile("empty.kdp"));
  EXPECT_EQ(project.GetChannelTable().GetCount(), 0);
  EXPECT_EQ(project.GetFlags(), CProject::kFlagNew) << "the marks are left as they were";
}

TEST_F(LegacyProjectTest, DriverFilesBindChannelsAndDevices) {
  WriteBytes("plant.kdp", Archive({"Line1"}));
  Bytes driverFile = DriverRecord("Simulator", "Line1", 19200, {{"Device1", "8 BIT DEVICE", 7, 0}});
  const Bytes end = EndRecord();
  driverFile.insert(driverFile.end(), end.begin(), end.end());
  // A driver file belongs to the project by its name: the project's name without extension, here
  // "plant", comes first, then the driver's name.
  WriteBytes("plantSimulator.dev", driverFile);
  WriteBytes("plantNowhere.dev", Bytes(3, 0));  // names no driver: skipped
  ASSERT_TRUE(LoadFile("plant.kdp"));
  EXPECT_EQ(project.GetFlags(), CProject::kFlagHasFile | CProject::kFlagNew);
  auto* channel = static_cast<CChannel*>(project.GetChannelTable().Find(u"Line1"));
  ASSERT_NE(channel, nullptr);
  EXPECT_EQ(CString(channel->GetDriverName()), CString(kSimulator));
  _tagCOMPARAMS params;
  channel->GetCommParams(params);
  EXPECT_EQ(params.dwBaudRate, 19200u);
  EXPECT_EQ(params.dwFlowControl, DWORD{kFlowRtsManual});
  // The record holds these times in units of ten: its bytes 10 and 30 come back as 100 and 300.
  EXPECT_EQ(channel->GetRTSRaise(), 100u);
  EXPECT_EQ(channel->GetRTSWait(), 300u);
  auto* device = static_cast<CDevice*>(project.FindObject(u"Line1.Device1", kRecordDevice));
  ASSERT_NE(device, nullptr);
  EXPECT_EQ(CString(device->GetModel()), CString(u"8 Bit Device")) << "matched without regard to case";
  EXPECT_NE(project.GetAliasTable().Find(u"Device1"), nullptr) << "an alias per device";
}

TEST_F(LegacyProjectTest, MissingOrFailingDriverFilesFailTheLoad) {
  WriteBytes("alone.kdp", Archive({"Line1"}));
  EXPECT_FALSE(LoadFile("alone.kdp"));
  EXPECT_EQ(LastEvent(), MessageOf(kEvtLegacyNoDriverFile, Path("alone.kdp").c_str()));

  // A driver file that names a channel the project does not have.
  WriteBytes("plant.kdp", Archive({"Line1"}));
  // The first record is good, so the failure can come only from the second, whose channel "Other"
  // is not in the archive.
  Bytes strayChannel = DriverRecord("Simulator", "Line1", 9600, {});
  const Bytes other = DriverRecord("Simulator", "Other", 9600, {});
  strayChannel.insert(strayChannel.end(), other.begin(), other.end());
  WriteBytes("plantSimulator.dev", strayChannel);
  EXPECT_FALSE(LoadFile("plant.kdp"));
  EXPECT_EQ(LastEvent(), MessageOf(kEvtLegacyDriverFileFailed, Path("plantSimulator.dev").c_str()));

  // A device count beyond the file's bytes is damage, not a list to read.
  Bytes damaged = DriverRecord("Simulator", "Line1", 9600, {});
  // Offset 64 is the low byte of the device count, which turns from 0 into 16. Sixteen devices
  // would take 2816 bytes, and the file ends after the 140 of the channel.
  damaged[64] = 0x10;
  WriteBytes("plantSimulator.dev", damaged);
  EXPECT_FALSE(LoadFile("plant.kdp"));
  EXPECT_EQ(LastEvent(), MessageOf(kEvtLegacyDriverFileFailed, Path("plantSimulator.dev").c_str()));

  // A file that ends without the closing record ends the list there; a channel that no driver
  // file names then fails the load.
  WriteBytes("two.kdp", Archive({"Line1", "Line2"}));
  // No EndRecord follows, and this alone is accepted: the event below is about Line2 having no
  // driver, not about a damaged driver file.
  WriteBytes("twoSimulator.dev", DriverRecord("Simulator", "Line1", 9600, {}));
  EXPECT_FALSE(LoadFile("two.kdp"));
  EXPECT_EQ(LastEvent(), MessageOf(kEvtLegacyChannelWithoutDriver, Path("two.kdp").c_str()));
}

// The whole archive has 64 bytes, 4 for the count and 30 for each channel, so the cuts run from 0
// to 63 bytes and fall inside every field.
TEST_F(LegacyProjectTest, TruncatedArchivesFailCleanly) {
  const Bytes whole = Archive({"Line1", "Line2"});
  for (std::size_t length = 0; length < whole.size(); ++length) {
    WriteBytes("cut.kdp", Bytes(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(length)));
    EXPECT_FALSE(LoadFile("cut.kdp")) << length;
  }
}

TEST(LegacyRecords, TheUnsolicitedVariantNamesModbusPlusAndCarriesATimeout) {
  bool unsolicited = false;
  EXPECT_EQ(LegacyDriverName(u"Modbus Plus Unsolicited", unsolicited), u"Modbus Plus");
  EXPECT_TRUE(unsolicited);
  // The flag is still true from the call above, so this also shows that the function clears it for
  // a plain name.
  EXPECT_EQ(LegacyDriverName(u"Modbus Plus", unsolicited), u"Modbus Plus");
  EXPECT_FALSE(unsolicited);
  const Bytes file = DriverRecord("Modbus Plus Unsolicited", "Net", 9600, {{"Node", "Model", 3, 2500}});
  const auto channels = ReadLegacyDriverFile(bytes::ByteReader(file));
  ASSERT_TRUE(channels);
  ASSERT_EQ(channels->size(), 1u);
  ASSERT_EQ(channels->front().devices.size(), 1u);
  // The timeout has no field of its own in the result: it is the first little-endian word of the
  // device's custom bytes.
  bytes::ByteReader custom(channels->front().devices.front().custom);
  std::uint32_t timeout = 0;
  ASSERT_TRUE(custom.u32le(timeout));
  EXPECT_EQ(timeout, 2500u);
  EXPECT_EQ(channels->front().devices.front().numericId, 3u);
}

// Each record is a channel name, a line number, a byte count and that many bytes. Line2 announces
// 100 bytes and the file ends there, so this record is dropped while the complete one before it is
// kept.
TEST(LegacyRecords, ModemRecordsThatTheFileHoldsWhole) {
  Bytes file;
  U32(file, 0);
  U32(file, 2);
  ArchiveText(file, "Line1");
  U32(file, 4);
  U32(file, 3);
  file.insert(file.end(), {1, 2, 3});
  ArchiveText(file, "Line2");
  U32(file, 5);
  U32(file, 100);  // more bytes than the file holds
  const auto records = ReadLegacyModemFile(bytes::ByteReader(file));
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].channel, u"Line1");
  EXPECT_EQ(records[0].line, 4u);
  EXPECT_EQ(records[0].config, (Bytes{1, 2, 3}));
}

}  // namespace
}  // namespace nx::project::files::test
