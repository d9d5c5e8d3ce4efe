// The ROC device settings: the XML of two saves in a row, the groups left out of an element and
// the older password forms, the daily time's text, a record of version 0, and the summary's
// 12-hour clock.
#include "drivers/honeywell_roc/common/roc/settings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/xml/xml_file.h"
#include "drivers/kit/settings/tests/settings_files.h"
#include "platform/files/memory_file.h"
#include "tests/support/temp_folder.h"

namespace nx::roc {
namespace {

using kit::test::LoadDeviceXml;

std::string SavedXml(CCustomProp& prop, const TempFolder& dir) { return kit::test::SaveAll(prop, dir).xml; }

std::u16string Summary(CCustomProp& prop) {
  CString text;
  prop.GetSettingsText(text);
  return std::u16string(static_cast<const WCHAR*>(text));
}

TEST(RocSettings, TwoSavesWriteOnePasswordAndItOpensAgain) {
  TempFolder dir;
  CRocDeviceSettings prop(nullptr, dir.Wide("roc.key"));
  RocDeviceSettings s = prop.Get();
  s.password = u"1234";
  prop.Set(s);
  const std::string first = SavedXml(prop, dir);
  const std::string second = SavedXml(prop, dir);
  EXPECT_EQ(first, second);
  EXPECT_EQ(first.find("1234"), std::string::npos) << "the password is sealed";
  EXPECT_EQ(first.find("OperatorPasswordE"), std::string::npos);

  const auto at = first.find("<Device>");
  ASSERT_NE(at, std::string::npos);
  const auto end = first.find("</Device>");
  const std::string body = first.substr(at + 8, end - at - 8);
  CRocDeviceSettings loaded(nullptr, dir.Wide("roc.key"));
  LoadDeviceXml(loaded, std::u16string(body.begin(), body.end()).c_str());
  EXPECT_EQ(loaded.Get().PasswordNumber(), 1234);
}

TEST(RocSettings, XmlGroupsLeftOutAndOlderPasswords) {
  TempFolder dir;
  struct Case {
    const char16_t* body;
    const char16_t* operatorId;
    std::uint16_t password;
    kit::SyncMethod method;
    int hour, minute, second;
  };
  const Case cases[] = {
      {u"", u"LOI", 0, kit::SyncMethod::Disabled, -1, 0, 0},
      {u"<OperatorIdentification><OperatorID>ABC</OperatorID><OperatorPasswordE>23099</OperatorPasswordE>"
       u"</OperatorIdentification>",
       u"ABC", static_cast<std::uint16_t>(23099 ^ kPasswordMask), kit::SyncMethod::Disabled, -1, 0, 0},
      {u"<OperatorIdentification><OperatorPassword>42</OperatorPassword></OperatorIdentification>", u"LOI", 42,
       kit::SyncMethod::Disabled, -1, 0, 0},
      {u"<TimeDateSynchronization><AbsoluteTime>7:5:0</AbsoluteTime></TimeDateSynchronization>", u"LOI", 0,
       kit::SyncMethod::Absolute, 7, 5, 0},
      {u"<TimeDateSynchronization><IntervalMinutes>15</IntervalMinutes></TimeDateSynchronization>", u"LOI", 0,
       kit::SyncMethod::Interval, -1, 0, 0},
  };
  for (const Case& c : cases) {
    CRocDeviceSettings prop(nullptr, dir.Wide("roc.key"));
    LoadDeviceXml(prop, c.body);
    const RocDeviceSettings s = prop.Get();
    EXPECT_EQ(std::u16string(static_cast<const WCHAR*>(s.operatorId)), c.operatorId);
    EXPECT_EQ(s.PasswordNumber(), c.password);
    EXPECT_EQ(s.Method(), c.method);
    EXPECT_EQ(s.deviceUnit, 240);
    EXPECT_EQ(s.hostUnit, 1);
    if (c.hour < 0) continue;
    EXPECT_EQ(s.hour, c.hour);
    EXPECT_EQ(s.minute, c.minute);
    EXPECT_NE(SavedXml(prop, dir).find("<AbsoluteTime>07:05:00</AbsoluteTime>"), std::string::npos);
  }
}

struct Record {
  std::vector<BYTE> bytes;
  Record& U8(unsigned v) {
    bytes.push_back(static_cast<BYTE>(v));
    return *this;
  }
  Record& U16(unsigned v) { return U8(v & 0xFF).U8(v >> 8); }
  Record& U32(std::uint32_t v) { return U16(v & 0xFFFF).U16(v >> 16); }
  Record& Text(std::u16string_view text) {
    U32(static_cast<std::uint32_t>(text.size()));
    for (const char16_t c : text) U16(c);
    return *this;
  }
};

TEST(RocSettings, ARecordOfVersionZeroLoadsWithoutItsLaterFields) {
  TempFolder dir;
  Record r;
  r.U16(0).U16(0).Text(u"a.800").U32(1).U32(0).U8(2).U8(3).U8(200).U8(201).U32(0);
  for (int i = 0; i < 6; ++i) r.U8(0);
  r.U32(10).U32(1);
  for (const unsigned w : {2026u, 12u, 2u, 29u, 14u, 0u, 0u, 0u}) r.U16(w);
  r.Text(u"XYZ").U16(77).U32(1).Text(u"m.mdb").Text(u"p.mdw");
  CRocDeviceSettings prop(nullptr, dir.Wide("roc.key"));
  CMemFile file(r.bytes.data(), static_cast<UINT>(r.bytes.size()));
  ASSERT_EQ(prop.Load(&file), 1);
  EXPECT_EQ(file.GetPosition(), r.bytes.size());
  const RocDeviceSettings s = prop.Get();
  EXPECT_EQ(s.hostUnit, 2);
  EXPECT_EQ(s.deviceGroup, 201);
  EXPECT_EQ(s.intervalMinutes, 10u);
  EXPECT_EQ(s.Method(), kit::SyncMethod::Interval);
  EXPECT_EQ(s.hour, 14);
  EXPECT_EQ(s.PasswordNumber(), 77);
  EXPECT_TRUE(s.offlineGeneration);
  EXPECT_FALSE(s.useUtc);
  EXPECT_FALSE(s.useAccessLevel);
  EXPECT_EQ(s.accessLevel, 0u);
  EXPECT_EQ(prop.GetVersion(), CRocDeviceSettings::kVersion);
}

TEST(RocSettings, TheSummaryShowsTheDailyTimeOnATwelveHourClock) {
  TempFolder dir;
  struct Case {
    int hour, minute;
    const char16_t* line;
  };
  const Case cases[] = {
      {12, 30, u"daily at 12:30:00 PM"}, {0, 15, u"daily at 12:15:00 AM"}, {23, 5, u"daily at 11:05:00 PM"}};
  for (const Case& c : cases) {
    CRocDeviceSettings prop(nullptr, dir.Wide("roc.key"));
    RocDeviceSettings s = prop.Get();
    s.method = static_cast<std::uint32_t>(kit::SyncMethod::Absolute);
    s.hour = static_cast<std::uint16_t>(c.hour);
    s.minute = static_cast<std::uint16_t>(c.minute);
    s.second = 0;
    s.useUtc = true;
    prop.Set(s);
    const std::u16string text = Summary(prop);
    EXPECT_NE(text.find(c.line), std::u16string::npos);
    EXPECT_NE(text.find(u"Time synchronization uses UTC\r\n"), std::u16string::npos);
  }
  CRocDeviceSettings plain(nullptr, dir.Wide("roc.key"));
  EXPECT_TRUE(Summary(plain).starts_with(u"\r\nOnline tag generation enabled\r\n\r\nHost Address = 1\r\n"));
}

}  // namespace
}  // namespace nx::roc
