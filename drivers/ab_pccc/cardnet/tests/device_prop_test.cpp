// The device's request size and slot table: binary and XML records, the in-use rule, the
// word lookup and the summary.
#include "drivers/ab_pccc/cardnet/device_prop.h"

#include <gtest/gtest.h>

#include "drivers/ab_pccc/cardnet/strings.h"
#include "drivers/ab_pccc/cardnet/tests/prop_test_support.h"
#include "drivers/kit/settings/tests/model_device.h"

namespace nx::cardnet {
namespace {

using testing::WriteWords;
using testing::XmlText;

using TestDevice = kit::test::ModelDevice;

constexpr const WCHAR* kModular = u"SLC 500 Modular I/O";
constexpr const WCHAR* kPlc5 = u"PLC-5 Family";

ModuleTable Table(std::initializer_list<pccc::SlcSlot> first) {
  ModuleTable t{};
  t.fill(255);
  std::size_t i = 0;
  for (const pccc::SlcSlot& s : first) {
    t[i++] = s.module;
    t[i++] = s.inputWords;
    t[i++] = s.outputWords;
  }
  return t;
}

TEST(CardDeviceProp, NewDeviceHasRequestSize230AndThirtyEmptySlots) {
  TestDevice device(kModular);
  CCardDeviceProp prop(&device, nullptr);
  EXPECT_EQ(prop.GetVersion(), 0);
  EXPECT_EQ(prop.GetRequestSize(), 230);
  ModuleTable empty{};
  empty.fill(255);
  EXPECT_EQ(prop.GetModuleTable(), empty);
  EXPECT_EQ(prop.FindSlotForWord(0, true).slot, -1);
  EXPECT_EQ(prop.FindSlotForWord(0, false).offset, -1);
}

TEST(CardDeviceProp, SettersChangeOnlyWhileNotInUse) {
  TestDevice device(kModular);
  CCardDeviceProp prop(&device, nullptr);
  prop.SetRequestSize(230);
  EXPECT_FALSE(prop.IsModified());
  prop.SetRequestSize(64);
  EXPECT_TRUE(prop.IsModified());
  EXPECT_EQ(prop.GetRequestSize(), 64);
  const ModuleTable table = Table({{0, 1, 0}, {2, 2, 0}});
  prop.SetModuleTable(table);
  EXPECT_EQ(prop.GetModuleTable(), table);
  EXPECT_EQ(prop.FindSlotForWord(2, true).slot, 2);
  EXPECT_EQ(prop.FindSlotForWord(2, true).offset, 1);

  device.AddRef();
  prop.SetRequestSize(128);
  prop.SetModuleTable(Table({}));
  EXPECT_EQ(prop.GetRequestSize(), 64);
  EXPECT_EQ(prop.GetModuleTable(), table);
  device.Release();
  prop.SetRequestSize(128);
  EXPECT_EQ(prop.GetRequestSize(), 128);

  CCardDeviceProp copy(&device, &prop);
  EXPECT_EQ(copy.GetRequestSize(), 128);
  EXPECT_EQ(copy.GetModuleTable(), table);
}

TEST(CardDeviceProp, BinaryRecordRoundTripsAndLoadsAsVersion0) {
  TestDevice device(kModular);
  CCardDeviceProp prop(&device, nullptr);
  prop.SetRequestSize(128);
  prop.SetModuleTable(Table({{pccc::kGenericModule, 4, 2}, {39, 4, 0}}));
  CMemFile file;
  ASSERT_EQ(prop.Save(&file), 1);
  EXPECT_EQ(file.GetLength(), 4u + 2u + 90u);
  file.SeekToBegin();
  CCardDeviceProp loaded(&device, nullptr);
  ASSERT_EQ(loaded.Load(&file), 1);
  EXPECT_EQ(loaded.GetRequestSize(), 128);
  EXPECT_EQ(loaded.GetModuleTable(), prop.GetModuleTable());
  EXPECT_EQ(loaded.GetVersion(), 0);

  CMemFile shortFile;
  WriteWords(shortFile, {0, 3, 230});
  shortFile.SeekToBegin();
  EXPECT_ANY_THROW(loaded.Load(&shortFile));
}

TEST(CardDeviceProp, XmlListsSlotsOnlyForTheModularSlc) {
  XmlText text;
  for (const WCHAR* model : {kModular, kPlc5}) {
    TestDevice device(model);
    CCardDeviceProp prop(&device, nullptr);
    prop.SetModuleTable(Table({{}, {}, {pccc::kGenericModule, 4, 2}, {71, 8, 8}}));
    const std::string saved = text.Saved([&](CXmlFile& xml, void* root) { return prop.Save(&xml, root, nullptr); });
    if (model == kModular) {
      EXPECT_NE(saved.find("<SLCModuleList><SLCModule><Slot>3</Slot><InputWords>4</InputWords><OutputWords>2"
                           "</OutputWords><Description>Generic (Input words: 4, Output words: 2)</Description>"
                           "</SLCModule><SLCModule><Slot>4</Slot><InputWords>8</InputWords><OutputWords>8</OutputWords>"
                           "<Description>1746-INI4I 4 Ch. Analog Isol. Current Input</Description></SLCModule>"
                           "</SLCModuleList><RequestSize>230</RequestSize>"),
                std::string::npos)
          << saved;
    } else {
      EXPECT_EQ(saved.find("SLCModuleList"), std::string::npos) << saved;
      EXPECT_NE(saved.find("<RequestSize>230</RequestSize>"), std::string::npos) << saved;
    }
    CCardDeviceProp loaded(&device, nullptr);
    text.RoundTrip([&](CXmlFile& xml, void* root) { return prop.Save(&xml, root, nullptr); },
                   [&](CXmlFile& xml, void* root) { ASSERT_TRUE(loaded.Load(&xml, root, nullptr)); });
    if (model == kModular) {
      EXPECT_EQ(loaded.GetModuleTable(), Table({{255, 255, 255}, {255, 255, 255}, {62, 4, 2}, {71, 8, 8}}));
    } else {
      ModuleTable empty{};
      empty.fill(255);
      EXPECT_EQ(loaded.GetModuleTable(), empty);
    }
  }
}

TEST(CardDeviceProp, XmlLoadTakesTheCatalogueRule) {
  struct Case {
    const char* name;
    std::u16string body;
    bool ok;
    pccc::SlcSlot slot1;
    int requestSize;
  } cases[] = {
      {"catalogue name takes its counts",
       u"<SLCModuleList><SLCModule><Slot>1</Slot><InputWords>9</InputWords>"
       u"<OutputWords>9</OutputWords><Description>1746-ni4 4 CH ANALOG INPUT"
       u"</Description></SLCModule></SLCModuleList><RequestSize>64</RequestSize>",
       true,
       {39, 4, 0},
       64},
      {"unknown name is generic",
       u"<SLCModuleList><SLCModule><Slot>1</Slot><InputWords>3</InputWords>"
       u"<OutputWords>5</OutputWords><Description>Some Module</Description>"
       u"</SLCModule></SLCModuleList>",
       true,
       {62, 3, 5},
       230},
      {"no description is generic, missing counts 0",
       u"<SLCModuleList><SLCModule><Slot>1</Slot></SLCModule>"
       u"</SLCModuleList>",
       true,
       {62, 0, 0},
       230},
      {"the library wording of a renamed module is generic",
       u"<SLCModuleList><SLCModule><Slot>1</Slot><InputWords>1</InputWords><Description>1746-INI4I Analog 4 Ch. "
       u"Isol. Current Input</Description></SLCModule></SLCModuleList>",
       true,
       {62, 1, 0},
       230},
      {"slot 31 fails", u"<SLCModuleList><SLCModule><Slot>31</Slot></SLCModule></SLCModuleList>", false, {}, 0},
      {"slot 0 fails", u"<SLCModuleList><SLCModule><Slot>0</Slot></SLCModule></SLCModuleList>", false, {}, 0},
      {"no slot fails",
       u"<SLCModuleList><SLCModule><InputWords>1</InputWords></SLCModule></SLCModuleList>",
       false,
       {},
       0},
  };
  for (const Case& c : cases) {
    TestDevice device(kModular);
    CCardDeviceProp prop(&device, nullptr);
    prop.SetModuleTable(Table({{0, 1, 0}, {0, 1, 0}}));
    bool loaded = false;
    XmlText::Loaded(c.body, [&](CXmlFile& xml, void* root) { loaded = prop.Load(&xml, root, nullptr); });
    EXPECT_EQ(loaded, c.ok) << c.name;
    if (c.ok) {
      EXPECT_EQ(prop.GetModuleTable(), Table({c.slot1})) << c.name;
      EXPECT_EQ(prop.GetRequestSize(), c.requestSize) << c.name;
    }
  }
}

TEST(CardDeviceProp, SummaryCountsTheConfiguredSlots) {
  for (const WCHAR* model : {kModular, kPlc5}) {
    TestDevice device(model);
    CCardDeviceProp prop(&device, nullptr);
    prop.SetModuleTable(Table({{0, 1, 0}, {pccc::kNoModule, 0, 0}, {40, 2, 2}}));
    CString text;
    prop.GetSettingsText(text);
    const std::u16string expected = model == kModular
                                        ? u"\r\nRequest size in bytes: 230\r\n\r\nNumber of slots configured: 2\r\n"
                                          u"Total input words: 3\r\nTotal output words: 2\r\n"
                                        : u"\r\nRequest size in bytes: 230\r\n";
    EXPECT_EQ(std::u16string(static_cast<const WCHAR*>(text)), expected);
  }
}

TEST(CardDeviceProp, ModuleNamesUseTheDriversWording) {
  EXPECT_EQ(strings::kSlcTexts.ModuleName(0), u"1746-I*8 Any 8 pt Discrete Input Module");
  EXPECT_EQ(strings::kSlcTexts.ModuleName(84), u"1747-SDN DeviceNet Scanner");
  EXPECT_EQ(strings::kSlcTexts.ModuleName(85), u"1394-SJT GMC Turbo System");
  EXPECT_EQ(strings::kSlcTexts.GenericModule(4, 2), u"Generic (Input words: 4, Output words: 2)");
}

}  // namespace
}  // namespace nx::cardnet
