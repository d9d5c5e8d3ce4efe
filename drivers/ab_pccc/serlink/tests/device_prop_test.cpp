// The device's DF1 settings: binary records of every version, with their inverted swap and
// request size values.
#include "drivers/ab_pccc/serlink/device_prop.h"

#include <gtest/gtest.h>

#include <vector>

#include "common/tables/record_fields.h"
#include "drivers/kit/settings/tests/settings_files.h"
#include "platform/files/memory_file.h"

namespace nx::serlink {
namespace {

using S = Df1DeviceSettings;

// Unlike the channel's record, this one starts without a name: a zero WORD, the version, the slot
// table and then the DWORDs. The table goes in as raw bytes, so the record depends on the memory
// layout of a slot, and changing that struct changes what Load has to read.
void WriteRecord(CMemFile& file, WORD version, const pccc::SlcSlotTable& slots, const std::vector<DWORD>& values) {
  tables::records::Write<WORD>(&file, 0);
  tables::records::Write<WORD>(&file, version);
  file.Write(slots.data(), static_cast<UINT>(sizeof(slots)));
  for (DWORD v : values) tables::records::Write<DWORD>(&file, v);
  file.SeekToBegin();
}

// The values stand in the order check, block writes, swap, request size, and each older version
// lacks more of them from the end. The last two are inverted: 1 means no swap and Small, 0 means
// swap and Large. Thus version 3 with {1, 0, 1} is BCC, no block writes and no swap, and the
// missing size loads as Large.
TEST(Df1DeviceProp, BinaryRecordsOfEveryVersionLoad) {
  pccc::SlcSlotTable slots{};
  slots[2] = {10, 1, 0};  // slot 3: 1746-IB16
  struct Case {
    const char* name;
    WORD version;
    std::vector<DWORD> values;
    pccc::Df1Check check;
    bool functionFiles;
    bool swap;
    pccc::RequestSize size;
  } cases[] = {
      {"v4 BCC, block writes, no swap, Small",
       4,
       {1, 1, 1, 1},
       pccc::Df1Check::Bcc,
       true,
       false,
       pccc::RequestSize::Small},
      {"v4 the defaults", 4, {0, 0, 0, 0}, pccc::Df1Check::Crc, false, true, pccc::RequestSize::Large},
      {"v3 loads Large", 3, {1, 0, 1}, pccc::Df1Check::Bcc, false, false, pccc::RequestSize::Large},
      {"v2 swaps", 2, {1, 1}, pccc::Df1Check::Bcc, true, true, pccc::RequestSize::Large},
      {"v1 has the check only", 1, {1}, pccc::Df1Check::Bcc, false, true, pccc::RequestSize::Large},
      {"v0 has the slots only", 0, {}, pccc::Df1Check::Crc, false, true, pccc::RequestSize::Large},
  };
  for (const Case& c : cases) {
    CMemFile file;
    WriteRecord(file, c.version, slots, c.values);
    CDf1DeviceProp prop(nullptr, nullptr);
    ASSERT_EQ(prop.Load(&file), 1) << c.name;
    const S s = prop.Get();
    // The check, the swap and the size are compared through the functions that interpret the
    // stored numbers, so the table above can state meanings instead of inverted values.
    EXPECT_EQ(CheckOf(s), c.check) << c.name;
    EXPECT_EQ(s.functionFileWrites, c.functionFiles) << c.name;
    EXPECT_EQ(SwapsPlc5Floats(s), c.swap) << c.name;
    EXPECT_EQ(RequestSizeOf(s), c.size) << c.name;
    EXPECT_EQ(s.slots, slots) << c.name;
    EXPECT_EQ(prop.GetVersion(), CDf1DeviceProp::kVersion) << c.name;
  }
}

TEST(Df1DeviceProp, SavedRecordLoadsTheSameAndACopyHoldsEverySlot) {
  S settings;
  settings.errorChecking = 1;
  settings.swapPlc5Floats = 1;
  settings.requestSizeSmall = 1;
  settings.functionFileWrites = true;
  // The last of the 30 slots is filled, so a save, load or copy that stops short of the end of the
  // table fails the test.
  settings.slots[29] = {62, 4, 2};
  CDf1DeviceProp saved(nullptr, nullptr);
  saved.Set(settings);
  CMemFile file;
  ASSERT_EQ(saved.Save(&file), 1);
  file.SeekToBegin();
  CDf1DeviceProp loaded(nullptr, nullptr);
  ASSERT_EQ(loaded.Load(&file), 1);
  // The second constructor argument is the property to copy from. The copy is made from the loaded
  // property, so it has to carry over what came from the record.
  CDf1DeviceProp copy(nullptr, &loaded);
  for (CDf1DeviceProp* prop : {&loaded, &copy}) {
    const S s = prop->Get();
    EXPECT_EQ(s.errorChecking, 1);
    EXPECT_EQ(s.swapPlc5Floats, 1);
    EXPECT_EQ(s.requestSizeSmall, 1);
    EXPECT_TRUE(s.functionFileWrites);
    EXPECT_EQ(s.slots, settings.slots);
  }
}

// The protocol settings and the block-write flag for every model, the slot list for the
// modular SLCs only; what is saved loads back.
TEST(Df1DeviceProp, XmlHoldsTheSettingsAndTheModularSlcsSlots) {
  S settings;
  settings.errorChecking = 1;
  settings.requestSizeSmall = 1;
  settings.functionFileWrites = true;
  settings.slots[2] = {10, 1, 0};  // slot 3: 1746-IB16
  // One modular SLC and one model without a slot list, both with the same settings, so that any
  // difference in the XML comes from the model alone.
  for (const WCHAR* model : {u"SLC 5/04", u"PLC-5"}) {
    SCOPED_TRACE(nx::text::Utf16ToUtf8(model));
    kit::test::ModelDevice device(model);
    CDf1DeviceProp prop(&device, nullptr);
    prop.Set(settings);
    TempFolder dir;
    const kit::test::SavedSettings saved = kit::test::SaveAll(prop, dir);
    // The elements carry the stored numbers as they are: requestSizeSmall 1 is written as true
    // under IsRequestSizeLarge, and swapPlc5Floats 0 as false. Save and Load have to agree on
    // this, as the values read back below show.
    EXPECT_NE(saved.xml.find("<ProtocolSettings><ErrorCheckingMethod>true</ErrorCheckingMethod><SwapPLC5FloatWords>"
                             "false</SwapPLC5FloatWords><IsRequestSizeLarge>true</IsRequestSizeLarge>"
                             "</ProtocolSettings>"),
              std::string::npos)
        << saved.xml;
    EXPECT_NE(saved.xml.find("<SupportsFunctionFiles>true</SupportsFunctionFiles>"), std::string::npos) << saved.xml;
    // The string view makes this a comparison of characters; two plain pointers would compare
    // addresses.
    const bool modular = model == std::u16string_view(u"SLC 5/04");
    // Checks both directions: the module has to be present for the SLC 5/04 and absent for the
    // PLC-5.
    EXPECT_EQ(
        saved.xml.find("<SLCModule><Slot>3</Slot><InputWords>1</InputWords><OutputWords>0</OutputWords>"
                       "<Description>1746-IB16 16 Input (Sink) 24 VDC</Description></SLCModule>") != std::string::npos,
        modular)
        << saved.xml;
    CXmlFile xml;
    ASSERT_TRUE(xml.Open(dir.Wide("saved.xml").c_str(), IXmlFile::modeRead, nullptr));
    CDf1DeviceProp loaded(&device, nullptr);
    ASSERT_TRUE(loaded.Load(&xml, xml.GetElement(nullptr, nullptr, u"Device", false), nullptr));
    const S back = loaded.Get();
    EXPECT_EQ(back.errorChecking, 1);
    EXPECT_EQ(back.swapPlc5Floats, 0);
    EXPECT_EQ(back.requestSizeSmall, 1);
    EXPECT_TRUE(back.functionFileWrites);
    // For the PLC-5 the slots must come back different, since its list was never written and the
    // loaded property never sees the module in slot 3.
    EXPECT_EQ(back.slots == settings.slots, modular);
  }
}

// A catalogue name takes the catalogue's word counts whatever was stored; a module without a
// slot fails the load.
TEST(Df1DeviceProp, XmlSlotsFollowTheCatalogue) {
  kit::test::ModelDevice device(u"SLC 5/04");
  CDf1DeviceProp prop(&device, nullptr);
  kit::test::LoadDeviceXml(prop,
                           u"<SLCModuleList><SLCModule><Slot>2</Slot><InputWords>9</InputWords><OutputWords>9"
                           u"</OutputWords><Description>1746-NI4 4 Ch Analog Input</Description></SLCModule>"
                           u"</SLCModuleList>");
  // Slot numbers in the XML count from 1 and the table from 0, so slot 2 is found at index 1. The
  // description alone decides the result: the stored 9 and 9 give way to the catalogue's 4 input
  // words and no output words.
  const pccc::SlcSlot slot = prop.Get().slots[1];
  EXPECT_EQ(slot.module, 39);
  EXPECT_EQ(slot.inputWords, 4);
  EXPECT_EQ(slot.outputWords, 0);
  CXmlFile xml;
  ASSERT_TRUE(
      xml.OpenFragment(u"<Device><SLCModuleList><SLCModule><InputWords>1</InputWords></SLCModule>"
                       u"</SLCModuleList></Device>"));
  EXPECT_FALSE(prop.Load(&xml, xml.GetElement(nullptr, nullptr, u"Device", false), nullptr));
}

// The slot lines appear for the modular SLC only, the swap line for the PLC-5 only and the block
// write line for the Micrologix only. Slots left untouched are not counted: the two filled ones
// give 1 + 4 = 5 input words and 0 + 2 = 2 output words. The swap setting stays 0, which reads as
// Yes.
TEST(Df1DeviceProp, TheSummaryShowsWhatTheModelUses) {
  S settings;
  settings.errorChecking = 1;
  settings.slots[0] = {10, 1, 0};
  settings.slots[4] = {62, 4, 2};
  const struct {
    const WCHAR* model;
    const char16_t* text;
  } cases[] = {
      {u"SLC 5/04",
       u"\r\nError Checking: BCC\r\nRequest Size: Large\r\n\r\nNumber of slots configured: 2\r\nTotal "
       u"input words: 5\r\nTotal output words: 2\r\n"},
      {u"PLC-5", u"\r\nError Checking: BCC\r\nSwap PLC-5 Float Words: Yes\r\nRequest Size: Large\r\n"},
      {u"Micrologix",
       u"\r\nError Checking: BCC\r\nRequest Size: Large\r\n\r\nBlock Write Applicable Function Files: "
       u"false\r\n"},
  };
  for (const auto& c : cases) {
    kit::test::ModelDevice device(c.model);
    CDf1DeviceProp prop(&device, nullptr);
    prop.Set(settings);
    CString text;
    prop.GetSettingsText(text);
    EXPECT_EQ(std::u16string(static_cast<const WCHAR*>(text)), c.text) << nx::text::Utf16ToUtf8(c.model);
  }
}

// An old project's block of 30 module codes: empty codes, the retired modules turned generic,
// the others by their catalogue index with the catalogue's word counts.
TEST(Df1DeviceProp, AnOldProjectsModuleCodesBecomeSlots) {
  // Nine codes are given; the language sets the other 21 to zero, which the check on index 20
  // relies on.
  const std::uint16_t codes[pccc::kSlcSlots] = {0xFFFF, 255, 44, 46, 59, 10, 39, 0x010A, 200};
  std::vector<std::uint8_t> block(CCustomProp::kSettingsRecordSize);
  for (int i = 0; i < pccc::kSlcSlots; ++i) {
    // Each code takes two bytes, low byte first, so 0x010A is stored as 0A 01. The rest of the
    // block stays zero.
    block[2 * i] = static_cast<std::uint8_t>(codes[i] & 0xFF);
    block[2 * i + 1] = static_cast<std::uint8_t>(codes[i] >> 8);
  }
  CDf1DeviceProp prop(nullptr, nullptr);
  prop.ApplySettingsRecord(nx::bytes::ByteReader(block.data(), block.size()));
  const pccc::SlcSlotTable slots = prop.Get().slots;
  // Only the low byte of a code counts: 0x010A gives module 10, just as code 10 does, and 0xFFFF
  // gives 255, the empty slot. Code 200 ends up empty too. Codes 44, 46 and 59 all become module
  // 62, but 44 keeps 4 input words.
  const pccc::SlcSlot expected[] = {{255, 0, 0}, {255, 0, 0}, {62, 4, 0}, {62, 0, 0}, {62, 0, 0},
                                    {10, 1, 0},  {39, 4, 0},  {10, 1, 0}, {255, 0, 0}};
  for (std::size_t i = 0; i < std::size(expected); ++i) EXPECT_EQ(slots[i], expected[i]) << "slot " << i + 1;
  // A zero code is a real module with one input word, not an empty slot; empty is 255.
  EXPECT_EQ(slots[20], pccc::SlcSlot({0, 1, 0})) << "code 0: the first catalogue module";
}

}  // namespace
}  // namespace nx::serlink
