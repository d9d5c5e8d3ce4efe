// The DXP driver's device settings: records of the older versions (the user ID from version 3,
// the user function from version 4, the password sealed from version 5), the XML form with the
// user ID and function, and the summary whose last two lines end with "/r/n".
#include "drivers/yokogawa/yk_dxp_eth/settings.h"

#include <gtest/gtest.h>

#include "drivers/yokogawa/common/recorder/tests/settings_support.h"

namespace nx::yokogawa::yk_dxp_eth {
namespace {

using recorder::RecorderSettings;

// Each test begins with a prop_ of its own, so what one loads or sets does not reach the next.
// Saved forms are read back into a second object from Make, where a lost field cannot be hidden by
// its earlier value.
class DxpSettingsTest : public recorder::test::SettingsTest {
 protected:
  std::unique_ptr<recorder::CRecorderSettings> prop_ = Make(kSettingsForm);
};

TEST_F(DxpSettingsTest, ANewDeviceLogsInAsUserWithoutAPassword) {
  const RecorderSettings s = prop_->Get();
  EXPECT_EQ(s.userName, CString(u"user"));
  EXPECT_EQ(s.password, CString());
  EXPECT_EQ(s.userId, CString());
  EXPECT_EQ(s.userFunction, recorder::kUserMonitor);
}

TEST_F(DxpSettingsTest, OlderRecordsLoadWithTheFieldsTheyLack) {
  // Version 1 holds six numbers and two texts and ends there, so the naming expected below is one
  // the load has to supply itself.
  Load(*prop_, OldRecord(1, [](CFile* f) {
    Dwords(f, {0, 0, 0, 1000, 0, 0});
    Text(f, u"user1");
    Text(f, u"plain");
  }));
  RecorderSettings s = prop_->Get();
  EXPECT_EQ(s.generateTagDbUsing, recorder::kNameTagname);
  EXPECT_EQ(s.dateTimeOrigin, recorder::kDeviceTime);
  EXPECT_EQ(s.password, CString(u"plain"));

  // Version 3: the user ID, no user function yet ("monitor").
  Load(*prop_, OldRecord(3, [](CFile* f) {
    Dwords(f, {0, 1, 0, 100, 0, 0});
    Text(f, u"user2");
    Text(f, u"plain3");
    // The second number is the naming: 0 loads as kNamePhysical, while the 5 in the version 4
    // record below is unknown and loads as kNameTagname.
    Dwords(f, {1, 0});
    Text(f, u"id7");
  }));
  s = prop_->Get();
  EXPECT_EQ(s.userId, CString(u"id7"));
  EXPECT_EQ(s.userFunction, recorder::kUserMonitor);
  EXPECT_EQ(s.generateTagDbUsing, recorder::kNamePhysical);
  EXPECT_EQ(s.password, CString(u"plain3"));

  // Version 4 adds the function and still holds the password plain; it is saved sealed.
  Load(*prop_, OldRecord(4, [](CFile* f) {
    Dwords(f, {0, 1, 0, 100, 0, 0});
    Text(f, u"user2");
    Text(f, u"Pl41nPw");
    Dwords(f, {1, 5});
    Text(f, u"id7");
    // The last number is the user function, 1 for kUserSetting; the version 3 record ends before
    // it.
    Dwords(f, {1});
  }));
  EXPECT_EQ(prop_->Get().userFunction, recorder::kUserSetting);
  EXPECT_EQ(prop_->Get().generateTagDbUsing, recorder::kNameTagname) << "a naming the DXP does not have";
  const std::vector<BYTE> saved = Saved(*prop_);
  // Bytes 2 and 3 hold the record's version, low byte first. A save writes the current version
  // whatever version was loaded.
  EXPECT_EQ(saved[2] | saved[3] << 8, kSettingsVersion);
  const std::u16string password = u"Pl41nPw";
  const std::string bytes(saved.begin(), saved.end());
  // The password is sought as raw UTF-16, two bytes for each of its seven characters, so those
  // fourteen bytes must not appear in a row. The load that follows must still give it back, which
  // shows that it was sealed and not dropped.
  EXPECT_EQ(bytes.find(std::string(reinterpret_cast<const char*>(password.data()), password.size() * 2)),
            std::string::npos);
  const auto again = Make(kSettingsForm);
  Load(*again, saved);
  EXPECT_EQ(again->Get().password, CString(u"Pl41nPw"));
  EXPECT_EQ(again->Get().userId, CString(u"id7"));
}

TEST_F(DxpSettingsTest, TheXmlHoldsTheUserIdAndFunction) {
  RecorderSettings s = prop_->Get();
  s.userName = u"op";
  s.password = u"xyz";
  s.userId = u"42";
  s.userFunction = recorder::kUserSetting;
  s.generateTagDbUsing = recorder::kNameTagname;
  prop_->Set(s);
  const std::string xml = SavedXml(*prop_);
  for (const char* element : {"<UserID>42</UserID>", "<UserFunction>setting</UserFunction>",
                              "<GenerateTagDBUsing>Device Tagname</GenerateTagDBUsing>", "<UserName>op</UserName>"}) {
    EXPECT_NE(xml.find(element), std::string::npos) << element << " in " << xml;
  }
  const auto loaded = Make(kSettingsForm);
  ASSERT_TRUE(LoadXml(*loaded, SavedXmlBody(*prop_)));
  EXPECT_EQ(loaded->Get().userId, CString(u"42"));
  EXPECT_EQ(loaded->Get().userFunction, recorder::kUserSetting);
  EXPECT_EQ(loaded->Get().password, CString(u"xyz"));
  // Saving what was loaded must give the same text, so the XML may hold nothing that differs
  // between two saves of equal settings, the stored password included.
  EXPECT_EQ(SavedXml(*loaded), xml);

  // The object still holds the user op and the setting function, so this load has to put the
  // defaults in their place, not just leave the fields alone.
  ASSERT_TRUE(LoadXml(*loaded, u"<Other/>"));
  EXPECT_EQ(loaded->Get().userName, CString(u"user")) << "without Communications: the defaults";
  EXPECT_EQ(loaded->Get().userFunction, recorder::kUserMonitor);
  ASSERT_TRUE(LoadXml(*loaded, u"<Communications><UserFunction>root</UserFunction></Communications>"));
  EXPECT_EQ(loaded->Get().userFunction, recorder::kUserMonitor) << "an unknown function has fewer rights";
}

TEST_F(DxpSettingsTest, TheSummaryEndsTheUserLinesWithSlashes) {
  RecorderSettings s = prop_->Get();
  s.userId = u"7";
  s.userFunction = recorder::kUserSetting;
  s.generateTagDbUsing = recorder::kNameTagname;
  // Set so that the comparison of the full text also shows that the summary leaves the password
  // out.
  s.password = u"hush";
  prop_->Set(s);
  EXPECT_EQ(Summary(*prop_),
            u"\r\nPort: Ethernet\r\nPoll Interval: 1000\r\nSpecial Data Handling: None\r\n"
            u"Start math when start: Off\r\n\r\nDate & Time: Device Time\r\nDate Format: MM/DD/YY\r\n"
            u"Set clock when start: Off\r\n\r\nGenerate tag database using: Device Tagname\r\n"
            u"Login Username: user\r\nLogin User ID: 7/r/nUser Function: setting/r/n");
}

}  // namespace
}  // namespace nx::yokogawa::yk_dxp_eth
