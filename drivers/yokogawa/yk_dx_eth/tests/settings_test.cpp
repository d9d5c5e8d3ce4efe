// The DX driver's device settings: records of the older versions, the password sealed in new
// records and read plain from old ones, the XML's defaults and spellings, the password's "Data"
// elements and the summary.
#include "drivers/yokogawa/yk_dx_eth/settings.h"

#include <gtest/gtest.h>

#include "drivers/yokogawa/common/recorder/tests/settings_support.h"

namespace nx::yokogawa::yk_dx_eth {
namespace {

using recorder::RecorderSettings;

// Gives each test a settings object of its own, made for this driver's form. The tests change it
// through Get and Set, through binary records or through XML, and make a second object where they
// check that saved data loads back.
class DxSettingsTest : public recorder::test::SettingsTest {
 protected:
  std::unique_ptr<recorder::CRecorderSettings> prop_ = Make(kSettingsForm);
};

TEST_F(DxSettingsTest, ANewDeviceLogsInAsAdminWithTheDefaultPassword) {
  const RecorderSettings s = prop_->Get();
  // The user name is in small letters here; XML without a Communications element gives Admin with
  // a capital instead.
  EXPECT_EQ(s.userName, CString(u"admin"));
  EXPECT_EQ(s.password, DefaultPassword());
  EXPECT_EQ(s.password.GetLength(), 1);
  EXPECT_EQ(s.pollingInterval, 1000);
  EXPECT_EQ(s.generateTagDbUsing, recorder::kNamePhysical);
  EXPECT_EQ(prop_->Port(), 34260);
}

TEST_F(DxSettingsTest, OlderRecordsLoadWithTheFieldsTheyLack) {
  // Version 0: neither user nor password; version 1 adds them; neither knows the date origin
  // or the naming, which read as "Device Time" and "Device Tagname".
  Load(*prop_, OldRecord(0, [](CFile* f) { Dwords(f, {0, 1, 2, 500, 1, 0}); }));
  // The six numbers of a record are, in order, port, data handling, date format, polling interval,
  // set clock and start math. Here that gives handling 1, format 2, an interval of 500 and the
  // clock flag on.
  RecorderSettings s = prop_->Get();
  // Fields the record lacks do not keep the defaults of a new device: user and password become
  // empty instead of admin and the default password.
  EXPECT_EQ(s.userName, CString());
  EXPECT_EQ(s.password, CString());
  EXPECT_EQ(s.dataHandling, recorder::kHandlingPlusInf);
  EXPECT_EQ(s.dateFormat, recorder::kDayMonthYear);
  EXPECT_EQ(s.pollingInterval, 500);
  EXPECT_EQ(s.setClockWhenStart, 1);
  // A new device has kNamePhysical here, so the value comes from loading the old record and not
  // from the object's initial state.
  EXPECT_EQ(s.generateTagDbUsing, recorder::kNameTagname);

  Load(*prop_, OldRecord(1, [](CFile* f) {
    Dwords(f, {0, 2, 1, 2000, 0, 1});
    Text(f, u"user");
    Text(f, u"pw1");
  }));
  // The second record goes into the same object, so what the first load left there must be
  // replaced. Get has to be called again to see it, as s is a copy.
  s = prop_->Get();
  EXPECT_EQ(s.userName, CString(u"user"));
  EXPECT_EQ(s.password, CString(u"pw1")) << "older records hold the password plain";
  EXPECT_EQ(s.startMathWhenStart, 1);
  EXPECT_EQ(s.dateTimeOrigin, recorder::kDeviceTime);
  EXPECT_EQ(s.generateTagDbUsing, recorder::kNameTagname);
  EXPECT_EQ(s.scalingMethod, recorder::kScaledValue);

  // Version 5 has the scaling method; values out of their ranges are brought into them.
  Load(*prop_, OldRecord(5, [](CFile* f) {
    Dwords(f, {3, 7, 9, 5, 0, 0});
    Text(f, u"admin");
    Text(f, u"secret");
    // In version 5 three more numbers follow the texts: date origin, naming and scaling method.
    // These are within their ranges and must load unchanged.
    Dwords(f, {1, 2, 1});
  }));
  s = prop_->Get();
  // Port 3 falls back to 0, handling 7 and date format 9 become the last choice of their lists,
  // and the interval of 5 is raised to the minimum.
  EXPECT_EQ(s.port, 0);
  EXPECT_EQ(s.dataHandling, recorder::kHandlingMinusInf);
  EXPECT_EQ(s.dateFormat, recorder::kDayMonthYear);
  EXPECT_EQ(s.pollingInterval, recorder::kMinPollingInterval);
  EXPECT_EQ(s.dateTimeOrigin, recorder::kSystemTime);
  EXPECT_EQ(s.generateTagDbUsing, recorder::kNameTagnameEnhanced);
  EXPECT_EQ(s.scalingMethod, recorder::kRawValue);
}

TEST_F(DxSettingsTest, AnOlderPlainPasswordIsSavedSealed) {
  Load(*prop_, OldRecord(5, [](CFile* f) {
    Dwords(f, {0, 0, 0, 1000, 0, 0});
    Text(f, u"admin");
    Text(f, u"Tr0ub4d");
    Dwords(f, {0, 0, 0});
  }));
  const std::vector<BYTE> saved = Saved(*prop_);
  ASSERT_GE(saved.size(), 4u);
  // The version is a 16-bit number at bytes 2 and 3, low byte first. The size check above keeps
  // both indexes within the record.
  EXPECT_EQ(saved[2] | saved[3] << 8, kSettingsVersion);
  const std::u16string password = u"Tr0ub4d";
  const std::string bytes(saved.begin(), saved.end());
  // The same password as raw UTF-16 bytes, 7 characters in 14 bytes. The record is searched for
  // this form and for the one-byte form, since either would leave the password readable.
  const std::string utf16(reinterpret_cast<const char*>(password.data()), password.size() * 2);
  EXPECT_EQ(bytes.find(utf16), std::string::npos) << "no password text in the record";
  EXPECT_EQ(bytes.find("Tr0ub4d"), std::string::npos);

  // A second object proves that the password is recovered from the saved bytes; the first one
  // still holds it in memory.
  const auto again = Make(kSettingsForm);
  Load(*again, saved);
  EXPECT_EQ(again->Get().password, CString(u"Tr0ub4d"));
  EXPECT_EQ(again->Get().userName, CString(u"admin"));
}

TEST_F(DxSettingsTest, XmlWithoutCommunicationsTakesTheDefaultsAndAdmin) {
  ASSERT_TRUE(LoadXml(*prop_, u"<Other>1</Other>"));
  const RecorderSettings s = prop_->Get();
  EXPECT_EQ(s.userName, CString(u"Admin"));
  EXPECT_EQ(s.pollingInterval, 1000);
  EXPECT_EQ(s.password, DefaultPassword());
  EXPECT_EQ(s.dataHandling, recorder::kHandlingNone);
  EXPECT_EQ(s.generateTagDbUsing, recorder::kNamePhysical);
}

TEST_F(DxSettingsTest, XmlTextsReadWithoutRegardToCaseAndAnyOtherAsTheLastChoice) {
  struct Case {
    std::u16string_view handling;
    std::int32_t value;
  };
  // Bogus reads as the last choice, -INF, and the date format x in each case likewise as the last
  // one, DD/MM/YY. An unknown text therefore does not make the load fail.
  for (const Case c : {Case{u"None", recorder::kHandlingNone}, Case{u"+inf", recorder::kHandlingPlusInf},
                       Case{u"-inf", recorder::kHandlingMinusInf}, Case{u"Bogus", recorder::kHandlingMinusInf}}) {
    ASSERT_TRUE(LoadXml(*prop_, u"<Communications><DataHandling>" + std::u16string(c.handling) +
                                    u"</DataHandling><DateFormat>x</DateFormat></Communications>"));
    EXPECT_EQ(prop_->Get().dataHandling, c.value) << recorder::test::Narrow(c.handling);
    EXPECT_EQ(prop_->Get().dateFormat, recorder::kDayMonthYear);
    EXPECT_EQ(prop_->Get().userName, CString(u"admin")) << "a missing user name in Communications";
    EXPECT_EQ(prop_->Get().pollingInterval, 1000);
  }
  // A malformed password does make the load fail, unlike an unknown choice or a missing element.
  EXPECT_FALSE(LoadXml(*prop_, u"<Communications><Password><Data/></Password></Communications>"))
      << "a Data element without its Value";
}

TEST_F(DxSettingsTest, TheXmlSavesEverySettingButTheScalingMethodAndLoadsThemBack) {
  // Get returns a copy, so the changes take effect only with the Set below. The values differ from
  // the defaults, so that a setting lost on the way would show after loading.
  RecorderSettings s = prop_->Get();
  s.dataHandling = recorder::kHandlingPlusInf;
  s.dateFormat = recorder::kYearMonthDay;
  s.dateTimeOrigin = recorder::kSystemTime;
  s.pollingInterval = 250;
  s.setClockWhenStart = 1;
  s.generateTagDbUsing = recorder::kNameTagnameEnhanced;
  s.userName = u"operator";
  s.password = u"a#9";
  s.scalingMethod = recorder::kRawValue;
  prop_->Set(s);
  const std::string xml = SavedXml(*prop_);
  std::size_t data = 0;
  // The space after Data keeps DataHandling out of the count. The password a#9 has three
  // characters and is saved as three Data elements.
  for (std::size_t at = xml.find("<Data "); at != std::string::npos; at = xml.find("<Data ", at + 1)) ++data;
  EXPECT_EQ(data, 3u) << xml;
  for (const char* element :
       {"<Port>ETHERNET</Port>", "<DataHandling>+INF</DataHandling>", "<PollingInterval>250</PollingInterval>",
        "<DateTimeOrigin>System Time</DateTimeOrigin>", "<DateFormat>YY/MM/DD</DateFormat>",
        "<SetClockWhenStart>true</SetClockWhenStart>",
        "<GenerateTagDBUsing>Device Tagname (Enhanced)</GenerateTagDBUsing>", "<UserName>operator</UserName>"}) {
    EXPECT_NE(xml.find(element), std::string::npos) << element << " in " << xml;
  }
  EXPECT_EQ(xml.find("a#9"), std::string::npos) << xml;

  const auto loaded = Make(kSettingsForm);
  ASSERT_TRUE(LoadXml(*loaded, SavedXmlBody(*prop_)));
  RecorderSettings expected = s;
  // The one setting expected to differ: kRawValue was set, but the loaded object ends with
  // kScaledValue.
  expected.scalingMethod = recorder::kScaledValue;  // not in the XML
  const RecorderSettings got = loaded->Get();
  EXPECT_EQ(got.password, CString(u"a#9"));
  EXPECT_EQ(got.userName, expected.userName);
  EXPECT_EQ(got.generateTagDbUsing, expected.generateTagDbUsing);
  EXPECT_EQ(got.scalingMethod, expected.scalingMethod);
  // Comparing the whole text also covers the settings not checked one by one above, and it
  // requires the password to be written the same way on every save.
  EXPECT_EQ(SavedXml(*loaded), xml) << "saved again unchanged";
}

TEST_F(DxSettingsTest, TheSummaryHasALineForEverySettingButThePassword) {
  RecorderSettings s = prop_->Get();
  s.generateTagDbUsing = recorder::kNameTagnameEnhanced;
  s.dataHandling = recorder::kHandlingMinusInf;
  s.startMathWhenStart = 1;
  s.scalingMethod = recorder::kRawValue;
  // A distinct password, so that it would stand out if the summary printed it; the exact
  // comparison below leaves no room for an extra line.
  s.password = u"hush";
  prop_->Set(s);
  // The summary shows flags as On and Off where the XML writes true, and unlike the XML it
  // includes the scaling method. Blank lines and the two spaces before Raw value are part of the
  // expected text.
  EXPECT_EQ(Summary(*prop_),
            u"\r\nPort: Ethernet\r\nPoll Interval: 1000\r\nSpecial Data Handling: -INF\r\n"
            u"Start math when start: On\r\n\r\nDate & Time: Device Time\r\nDate Format: MM/DD/YY\r\n"
            u"Set clock when start: Off\r\n\r\nGenerate tag database using: Device Tagname (Enhanced)\r\n"
            u"Login Username: admin\r\nPV Value Scaling Method:  Raw value\r\n");
}

}  // namespace
}  // namespace nx::yokogawa::yk_dx_eth
