// The channel and device settings: records, XML defaults and rounding, the import file of
// record version 1, summaries; the model renames and indexes.
#include "drivers/plc_protocols/common/virel/settings.h"

#include <gtest/gtest.h>

#include <string>

#include "common/tables/file_string.h"
#include "common/tables/record_fields.h"
#include "drivers/kit/settings/tests/settings_files.h"
#include "drivers/plc_protocols/common/virel/models.h"
#include "platform/files/memory_file.h"
#include "platform/resources/string_table.h"

namespace nx::virel {
namespace {

namespace records = tables::records;
namespace text = settings_text;

// Summaries are built from message IDs, so the test brings its own texts. The block size texts
// take three numbers, matching the count given in the field table.
constexpr nx::resources::StringEntry kStrings[] = {
    {text::kSerialBlockSizes,
     u"\r\nCoil Block Size: %d\r\nContact Block Size: %d\r\nHolding Register Block Size: %d\r\n"},
    {text::kPortNumber, u"\r\nPort Number: %d\r\n"},
    {text::kEthernetBlockSizes,
     u"\r\nCoil Block Size: %d\r\nContact Block Size: %d\r\nHolding Register Block Size: %d\r\n"},
    {text::kFirstWordLow, u"\r\nFirst word low in 32 bit data types\r\n"},
    {text::kFirstWordHigh, u"\r\nFirst word high in 32 bit data types\r\n"},
    {text::kProtocol, u"\r\nProtocol:\r\n%s\r\n"},
    {text::kModbusRtu, u"Modbus RTU"},
    {text::kModbusAscii, u"Modbus ASCII"},
};
// Constructed before the tests run, so the texts are there when the first summary is asked for.
const nx::resources::StringTableRegistrar kRegistrar{kStrings};

std::u16string Summary(CCustomProp& prop) {
  CString summary;
  prop.GetSettingsText(summary);
  return static_cast<const WCHAR*>(summary);
}

// A serial record of `version`: name, base part, the three sizes, first word low, and from
// version 1 the import file.
void WriteSerialRecord(CMemFile& file, const char16_t* name, WORD version) {
  WriteFileString(&file, CString(name));
  // Together with the version below, this zero forms the base part that precedes the driver's own
  // fields.
  records::Write<WORD>(&file, 0);
  records::Write<WORD>(&file, version);
  // The sizes differ from each other and from the defaults, and lie within the clamps, so a
  // swapped or skipped slot shows up.
  records::Write<DWORD>(&file, 64);
  records::Write<DWORD>(&file, 32);
  records::Write<DWORD>(&file, 100);
  records::Write<BYTE>(&file, 1);
  if (version >= 1) WriteFileString(&file, CString(u"/data/plant.txt"));
  // Load reads from the current position, which after writing is the end of the record.
  file.SeekToBegin();
}

TEST(VirelSettingsTest, SerialRecordsOfBothVersionsAndOtherDrivers) {
  for (const WORD version : {WORD{0}, WORD{1}}) {
    CMemFile file;
    // The name is in lower case here, unlike the schema's, and must still be accepted.
    WriteSerialRecord(file, u"brandlowvirelserial_device_prop", version);
    CVirelDeviceProp prop(nullptr, nullptr);
    ASSERT_EQ(prop.Load(&file), 1);
    const VirelDeviceSettings s = prop.Get();
    EXPECT_EQ(s.outputBlock, 64u);
    EXPECT_EQ(s.inputBlock, 32u);
    EXPECT_EQ(s.holdingBlock, 100u);
    EXPECT_TRUE(s.firstWordLow);
    // A version 0 record has no import file, so the default pattern has to survive the load.
    EXPECT_EQ(std::u16string(s.importFile), version == 0 ? u"*.txt" : u"/data/plant.txt");
  }
  CMemFile file;
  // Uses the schema's own spelling of the name, since the saved record is compared with this one.
  WriteSerialRecord(file, u"BrandlowVirelSERIAL_Device_Prop", 1);
  CVirelDeviceProp prop(nullptr, nullptr);
  ASSERT_EQ(prop.Load(&file), 1);
  CMemFile saved;
  ASSERT_EQ(prop.Save(&saved), 1);
  EXPECT_EQ(saved.Detach(), file.Detach());

  CMemFile other;
  WriteSerialRecord(other, u"SomeOther_Device_Prop", 1);
  CVirelDeviceProp passed(nullptr, nullptr);
  // A record under another name still reports success, but the file goes back to its start and the
  // settings keep their defaults.
  ASSERT_EQ(passed.Load(&other), 1);
  EXPECT_EQ(other.GetPosition(), 0u);
  EXPECT_EQ(passed.Get().holdingBlock, 12u);
  EXPECT_FALSE(passed.Get().firstWordLow);
}

TEST(VirelSettingsTest, XmlDefaultsAndRounding) {
  struct Case {
    const char16_t* xml;
    std::uint32_t output, input, holding;
    bool firstWordLow;
  };
  // An empty element gives the sizes of a new device but turns first word low on. Sizes out of
  // range are clamped rather than refused: 4 becomes 8, 500 becomes 120, and zeros become 8 and 1.
  // 100 is in range but not a multiple of 8, so it drops to 96.
  const Case cases[] = {
      {u"", 256, 256, 12, true},
      {u"<BlockSizes><Output>100</Output></BlockSizes>", 96, 256, 12, true},
      {u"<BlockSizes><Input>4</Input><Holding>500</Holding></BlockSizes>", 256, 8, 120, true},
      {u"<BlockSizes><Output>0</Output><Holding>0</Holding></BlockSizes>"
       u"<DataEncoding><FirstWordLow>false</FirstWordLow></DataEncoding>",
       8, 256, 1, false},
  };
  for (const Case& c : cases) {
    CVirelDeviceProp prop(nullptr, nullptr);
    // Checked before loading, because the XML path starts from a different word order than the
    // constructor.
    EXPECT_FALSE(prop.Get().firstWordLow);  // a new device
    kit::test::LoadDeviceXml(prop, c.xml);
    const VirelDeviceSettings s = prop.Get();
    EXPECT_EQ(s.outputBlock, c.output);
    EXPECT_EQ(s.inputBlock, c.input);
    EXPECT_EQ(s.holdingBlock, c.holding);
    EXPECT_EQ(s.firstWordLow, c.firstWordLow);
  }
  CVirelTcpDeviceProp tcp(nullptr, nullptr);
  // Only the port is given, so the sizes below must come from the Ethernet defaults, not the
  // serial ones of 256 and 12.
  kit::test::LoadDeviceXml(tcp, u"<Ethernet><Port>1502</Port></Ethernet>");
  EXPECT_EQ(tcp.Get().port, 1502u);
  EXPECT_EQ(tcp.Get().outputBlock, 1024u);
  EXPECT_EQ(tcp.Get().holdingBlock, 120u);
  EXPECT_TRUE(tcp.Get().firstWordLow);
  // The summary follows the order of the field table: port, sizes, word order.
  EXPECT_EQ(Summary(tcp),
            u"\r\nPort Number: 1502\r\n\r\nCoil Block Size: 1024\r\nContact Block Size: 1024\r\n"
            u"Holding Register Block Size: 120\r\n\r\nFirst word low in 32 bit data types\r\n");

  CVirelChannelProp channel(nullptr, nullptr);
  EXPECT_EQ(Summary(channel), u"\r\nProtocol:\r\nModbus ASCII\r\n");
  // This text is none of the known spellings, so RTU here comes from the fallback; the channel was
  // ASCII before.
  kit::test::LoadDeviceXml(channel, u"<Protocol>modbus</Protocol>");
  EXPECT_EQ(channel.Get().protocol, SerialProtocol::Rtu);
  // Matches "ASCII" despite the lower case, and proves that a load can change the protocol back.
  kit::test::LoadDeviceXml(channel, u"<Protocol>ascii</Protocol>");
  EXPECT_EQ(channel.Get().protocol, SerialProtocol::Ascii);
}

// Covers the Ethernet layout, which has the port ahead of the sizes and no import file.
TEST(VirelSettingsTest, EthernetRecordRoundTrips) {
  CVirelTcpDeviceProp prop(nullptr, nullptr);
  VirelDeviceSettings s = prop.Get();
  s.port = 5020;
  s.holdingBlock = 60;
  ASSERT_TRUE(prop.Set(s));
  CMemFile saved;
  ASSERT_EQ(prop.Save(&saved), 1);
  // Saving leaves the position behind the record, so without this the load would find nothing to
  // read.
  saved.SeekToBegin();
  // Starts with port 502 and 120 registers, so the values expected below can only come from the
  // file.
  CVirelTcpDeviceProp loaded(nullptr, nullptr);
  ASSERT_EQ(loaded.Load(&saved), 1);
  EXPECT_EQ(loaded.Get().port, 5020u);
  EXPECT_EQ(loaded.Get().holdingBlock, 60u);
}

TEST(VirelModelsTest, RenamesAndIndexes) {
  struct Rename {
    const char16_t* name;
    const char16_t* serial;  // null: kept
    const char16_t* ethernet;
  };
  // Renaming compares case exactly: "R5 Series" is renamed but "r5 series" is kept. R1 and R2 are
  // renamed for Ethernet alone.
  const Rename cases[] = {
      {u"R5 Series", u"R4 Series", u"R4 Series"}, {u"r5 series", nullptr, nullptr},
      {u"R2 Series", nullptr, u"R4 Series"},      {u"R1 Series", nullptr, u"R4 Series"},
      {u"R4 Series", nullptr, nullptr},
  };
  for (const Rename& c : cases) {
    const auto serial = SerialModelRename(c.name);
    const auto ethernet = EthernetModelRename(c.name);
    EXPECT_EQ(serial.has_value(), c.serial != nullptr);
    // The line above has reported any mismatch; this guard keeps an empty result or a null
    // expectation from being used.
    if (serial && c.serial) {
      EXPECT_EQ(*serial, c.serial);
    }
    EXPECT_EQ(ethernet.has_value(), c.ethernet != nullptr);
    if (ethernet && c.ethernet) {
      EXPECT_EQ(*ethernet, c.ethernet);
    }
  }
  // Unlike renaming, the index lookup ignores case.
  EXPECT_EQ(ModelIndexOf(kSerialModels, u"r3 SERIES"), 2);
  // An unlisted model gives -1, even one that the rename table knows.
  EXPECT_EQ(ModelIndexOf(kSerialModels, u"r5 series"), -1);
  EXPECT_EQ(ModelIndexOf(kEthernetModels, u"R4 Series"), 0);
  // Index 0 is R4 in the Ethernet list, so an index has meaning only together with its own list.
  EXPECT_EQ(ModelAt(kEthernetModels, 0), Model::R4);
}

}  // namespace
}  // namespace nx::virel
