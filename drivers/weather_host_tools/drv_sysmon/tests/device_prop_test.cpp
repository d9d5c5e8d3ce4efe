// The device settings in their binary record, their XML and their summary, and the picked
// counters that wait for tag generation.
#include "drivers/weather_host_tools/drv_sysmon/device_prop.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "common/tables/record_fields.h"
#include "drivers/kit/settings/tests/model_device.h"
#include "drivers/kit/settings/tests/settings_files.h"

namespace nx::sysmon {
namespace {

using nx::tables::records::Write;

// Fills just the two fields that these tests compare.
ImportItem Item(const WCHAR* counter, const WCHAR* path) {
  ImportItem item;
  item.counterName = counter;
  item.path = path;
  return item;
}

class SysMonDevicePropTest : public ::testing::Test {
 protected:
  // The null second argument means there are no settings to copy, so the object starts from the
  // defaults. It is given the address of device_ and must not outlive the fixture.
  std::unique_ptr<CSysMonDeviceProp> NewProp() { return std::make_unique<CSysMonDeviceProp>(&device_, nullptr); }

  nx::kit::test::ModelDevice device_{u"N/A"};
  TempFolder dir_;
};

TEST_F(SysMonDevicePropTest, QuerySizeRoundTripsThroughTheRecordAndTheXml) {
  auto prop = NewProp();
  EXPECT_EQ(prop->QuerySize(), 50);
  prop->SetQuerySize(7);
  const nx::kit::test::SavedSettings saved = nx::kit::test::SaveAll(*prop, dir_);
  EXPECT_NE(saved.xml.find("<Settings><QuerySize>7</QuerySize></Settings>"), std::string::npos) << saved.xml;

  // The base part (reserved word, version word), then QuerySize as 4 bytes.
  CMemFile expected;
  // Two words and a double word make 8 bytes in this order. Comparing whole strings also catches
  // extra bytes at the end.
  Write<WORD>(&expected, 0);
  Write<WORD>(&expected, 1);
  Write<DWORD>(&expected, 7);
  const std::vector<BYTE> bytes = expected.Detach();
  EXPECT_EQ(saved.record, std::string(bytes.begin(), bytes.end()));

  auto fromRecord = NewProp();
  // CMemFile works on a writable buffer, so the saved string is copied into a vector that is
  // declared before the file and outlives it.
  std::vector<BYTE> record(saved.record.begin(), saved.record.end());
  CMemFile file(record.data(), static_cast<UINT>(record.size()));
  ASSERT_EQ(fromRecord->Load(&file), 1);
  EXPECT_EQ(fromRecord->QuerySize(), 7);

  auto fromXml = NewProp();
  nx::kit::test::LoadDeviceXml(*fromXml, u"<Settings><QuerySize>7</QuerySize></Settings>");
  EXPECT_EQ(fromXml->QuerySize(), 7);
}

TEST_F(SysMonDevicePropTest, XmlWithoutAReadableQuerySizeGivesFiftyAndSizesStayWithinOneToAHundred) {
  struct Case {
    const char16_t* body;
    int querySize;
  };
  const Case cases[] = {
      {u"", 50},
      {u"<Settings/>", 50},
      {u"<Settings><QuerySize>0</QuerySize></Settings>", 1},
      {u"<Settings><QuerySize>101</QuerySize></Settings>", 100},
  };
  for (const Case& c : cases) {
    auto prop = NewProp();
    // Starting from 9 proves that loading sets the value: a fresh object already holds 50, and a
    // load that did nothing would pass the first two cases.
    prop->SetQuerySize(9);
    nx::kit::test::LoadDeviceXml(*prop, c.body);
    EXPECT_EQ(prop->QuerySize(), c.querySize) << std::string(c.body, c.body + std::u16string(c.body).size());
  }
  auto prop = NewProp();
  // The setter limits the value as the XML reader does: 500 becomes 100.
  prop->SetQuerySize(500);
  EXPECT_EQ(prop->QuerySize(), 100);
}

TEST_F(SysMonDevicePropTest, SummaryCountsThePicksAndShowsTheQuerySize) {
  auto prop = NewProp();
  ImportItems items;
  items.Add(Item(u"Available Bytes", u"Memory\\Available Bytes"));
  items.Add(Item(u"Cache Bytes", u"Memory\\Cache Bytes"));
  prop->ReplaceImportItems(items);
  CString text;
  prop->GetSettingsText(text);
  // The two picks give the count, and 50 is the default size, as none was set.
  EXPECT_EQ(std::u16string(text), u"\r\nTag Count: 2\r\n\r\nQuery Size: 50\r\n");
}

TEST_F(SysMonDevicePropTest, PicksAreUniqueWithoutCaseAndACopyKeepsItsOwn) {
  ImportItems items;
  EXPECT_TRUE(items.Add(Item(u"Available Bytes", u"Memory\\Available Bytes")));
  // Differs from the first pick in case alone, so Add returns false and the first spelling stays,
  // as the path check below shows.
  EXPECT_FALSE(items.Add(Item(u"available bytes", u"MEMORY\\available bytes")));
  EXPECT_TRUE(items.Add(Item(u"% Processor Time", u"Processor(_Total)\\% Processor Time")));
  ASSERT_EQ(items.Count(), 2u);
  EXPECT_EQ(std::u16string(items.Items()[0].path), u"Memory\\Available Bytes");

  auto prop = NewProp();
  EXPECT_FALSE(prop->IsGenerationPending());
  prop->ReplaceImportItems(ImportItems());
  EXPECT_FALSE(prop->IsGenerationPending()) << "no picks, nothing to generate";
  prop->ReplaceImportItems(items);
  EXPECT_TRUE(prop->IsGenerationPending());

  auto copy = std::make_unique<CSysMonDeviceProp>(&device_, prop.get());
  EXPECT_TRUE(copy->IsGenerationPending());
  // The original goes before the copy's picks are taken, so a copy that merely shared them would
  // fail here.
  prop.reset();
  const ImportItems taken = copy->TakeImportItems();
  EXPECT_EQ(taken.Count(), 2u);
  // Taking the picks also empties the list, so a second take would find nothing.
  EXPECT_EQ(copy->ImportItemCount(), 0u);
}

}  // namespace
}  // namespace nx::sysmon
