// The device settings: the project record of both versions, XML that keeps nothing, the
// summary, copies and the modified flag; the channel's settings hold nothing.
#include "drivers/clients/ddelink/settings.h"

#include <gtest/gtest.h>

#include <vector>

#include "common/tables/record_fields.h"
#include "platform/files/memory_file.h"

namespace nx::ddelink {
namespace {

using nx::tables::records::Write;

// Takes the device and channel settings through project records, XML, the summary text and copies.
// Record builds the expected bytes by hand and Saved collects those that Save writes; both end
// with the same marker byte, so their results can be compared directly or handed to the Load
// helper.
std::vector<BYTE> Record(WORD version, DWORD checkInterval, const DWORD* delay) {
  CMemFile file;
  Write<WORD>(&file, 0);
  Write<WORD>(&file, version);
  Write<DWORD>(&file, checkInterval);
  // A version 0 record ends after the check interval, so callers pass null for the delay.
  if (delay != nullptr) Write<DWORD>(&file, *delay);
  Write<BYTE>(&file, 0xAB);  // the next record's first byte
  return file.Detach();
}

void Load(CCustomProp& prop, std::vector<BYTE> bytes) {
  CMemFile file(bytes.data(), static_cast<UINT>(bytes.size()));
  ASSERT_EQ(prop.Load(&file), 1);
  BYTE next = 0;
  // The next byte must be the marker: a Load that took too few or too many bytes would leave the
  // file at the wrong place for the record that follows.
  ASSERT_EQ(file.Read(&next, 1), 1u);
  EXPECT_EQ(next, 0xAB);
}

std::vector<BYTE> Saved(CCustomProp& prop) {
  CMemFile file;
  EXPECT_EQ(prop.Save(&file), 1);
  Write<BYTE>(&file, 0xAB);
  return file.Detach();
}

TEST(DdeLinkDeviceSettings, AVersion0RecordKeepsTheDelayAndIsSavedWithBoth) {
  CDdeDeviceProp prop(nullptr, nullptr);
  // 9 differs from the default of 5, so the check below shows that the old delay is kept and not
  // reset.
  prop.SetInitialUpdateDelay(9);
  Load(prop, Record(0, 40, nullptr));
  EXPECT_EQ(prop.GetCheckInterval(), 40u);
  EXPECT_EQ(prop.GetInitialUpdateDelay(), 9u);
  EXPECT_EQ(prop.GetVersion(), CDdeDeviceProp::kVersion);
  const DWORD delay = 9;
  // The version 0 record comes back as version 1, with the kept delay of 9 written after the
  // interval.
  EXPECT_EQ(Saved(prop), Record(1, 40, &delay));

  const DWORD other = 20;
  CDdeDeviceProp loaded(nullptr, nullptr);
  Load(loaded, Record(1, 0, &other));
  EXPECT_EQ(loaded.GetCheckInterval(), 0u);
  EXPECT_EQ(loaded.GetInitialUpdateDelay(), 20u);
}

TEST(DdeLinkDeviceSettings, XmlKeepsNothingAndAnXmlLoadGivesTheDefaults) {
  CDdeDeviceProp prop(nullptr, nullptr);
  // Neither value is a default, so finding 15 and 5 afterwards shows that the XML load reset them.
  prop.SetCheckInterval(100);
  prop.SetInitialUpdateDelay(30);
  EXPECT_TRUE(prop.Save(nullptr, nullptr, u""));
  EXPECT_TRUE(prop.Load(nullptr, nullptr, u""));
  EXPECT_EQ(prop.GetCheckInterval(), 15u);
  EXPECT_EQ(prop.GetInitialUpdateDelay(), 5u);
}

TEST(DdeLinkDeviceSettings, SummaryCopiesAndTheModifiedFlag) {
  CDdeDeviceProp prop(nullptr, nullptr);
  // Setting the values already held must not mark the settings as modified; only the change to 60
  // does.
  prop.SetCheckInterval(15);
  prop.SetInitialUpdateDelay(5);
  EXPECT_FALSE(prop.IsModified());
  prop.SetCheckInterval(60);
  EXPECT_TRUE(prop.IsModified());
  CString text;
  prop.GetSettingsText(text);
  EXPECT_EQ(text, CString(u"Request initial update after 5 s\r\nDDE servers checked every 60 s\r\n"));

  CDdeDeviceProp copy(nullptr, &prop);
  EXPECT_EQ(copy.GetCheckInterval(), 60u);
  EXPECT_EQ(copy.GetInitialUpdateDelay(), 5u);
}

TEST(DdeLinkChannelSettings, HoldTheBaseRecordOnly) {
  CDdeChannelProp prop(nullptr, nullptr);
  // The bytes are not spelled out: it is enough that a second object loads them and stops exactly
  // at the marker.
  const std::vector<BYTE> saved = Saved(prop);
  CDdeChannelProp loaded(nullptr, nullptr);
  Load(loaded, saved);
  EXPECT_TRUE(loaded.Save(nullptr, nullptr, u""));
  EXPECT_TRUE(loaded.Load(nullptr, nullptr, u""));
}

}  // namespace
}  // namespace nx::ddelink
