// The CX driver's device settings: a new device's log-in, records of every version (none of the
// texts in version 0, the date origin and naming from version 2, the password sealed from
// version 3), the XML form with its "Username", unknown texts and the password's "Data"
// elements, and the summary.
#include "drivers/yokogawa/yk_cx_eth/settings.h"

#include <gtest/gtest.h>

#include "drivers/yokogawa/common/recorder/tests/settings_support.h"

namespace nx::yokogawa::yk_cx_eth {
namespace {

using recorder::RecorderSettings;

// Each test starts from a newly made settings object, so its first Get shows the defaults for a
// new device.
class CxSettingsTest : public recorder::test::SettingsTest {
 protected:
  std::unique_ptr<recorder::CRecorderSettings> prop_ = Make(kSettingsForm);
};

TEST_F(CxSettingsTest, ANewDeviceLogsInAsAdminWithTheDefaultPassword) {
  const RecorderSettings s = prop_->Get();
  EXPECT_EQ(s.userName, CString(u"admin"));
  EXPECT_EQ(s.password, recorder::DefaultPassword());
  EXPECT_EQ(s.password.GetLength(), 1);
  EXPECT_EQ(s.generateTagDbUsing, recorder::kNamePhysical);
  EXPECT_EQ(s.pollingInterval, 1000);
  EXPECT_EQ(prop_->Port(), 34260);
}

// Each version extends the one before: six numbers, then two texts, then two more numbers. Loading
// must fill what a record lacks with values for old records, which are not always those of a new
// device.
TEST_F(CxSettingsTest, RecordsOfEveryVersionLoad) {
  // The second, third and fourth numbers are the data handling, the date format and the polling
  // interval, here 1, 2 and 500. The missing log-in texts come out empty and do not keep the
  // "admin" the object held before.
  Load(*prop_, OldRecord(0, [](CFile* f) { Dwords(f, {0, 1, 2, 500, 1, 1}); }));
  RecorderSettings s = prop_->Get();
  EXPECT_EQ(s.userName, CString());
  EXPECT_EQ(s.password, CString());
  EXPECT_EQ(s.dataHandling, recorder::kHandlingPlusInf);
  EXPECT_EQ(s.dateFormat, recorder::kDayMonthYear);
  EXPECT_EQ(s.pollingInterval, 500);

  Load(*prop_, OldRecord(1, [](CFile* f) {
    Dwords(f, {0, 0, 0, 1000, 0, 0});
    Text(f, u"admin");
    Text(f, u"pw1");
  }));
  s = prop_->Get();
  // Version 1 has no naming field, and the result is naming by tag, although a new device is named
  // by physical channel.
  EXPECT_EQ(s.generateTagDbUsing, recorder::kNameTagname);
  EXPECT_EQ(s.dateTimeOrigin, recorder::kDeviceTime);
  EXPECT_EQ(s.password, CString(u"pw1"));

  Load(*prop_, OldRecord(2, [](CFile* f) {
    Dwords(f, {0, 2, 1, 200, 0, 1});
    Text(f, u"user");
    Text(f, u"Pl41n");
    // The date origin comes first and the naming second, after the texts.
    Dwords(f, {1, 0});
  }));
  s = prop_->Get();
  EXPECT_EQ(s.dateTimeOrigin, recorder::kSystemTime);
  EXPECT_EQ(s.generateTagDbUsing, recorder::kNamePhysical);
  EXPECT_EQ(s.password, CString(u"Pl41n"));

  // Saved as version 3 with the password sealed, and read back.
  const std::vector<BYTE> saved = Saved(*prop_);
  // The version is stored low byte first in bytes 2 and 3; the shift is done before the bitwise
  // or, so no parentheses are needed.
  EXPECT_EQ(saved[2] | saved[3] << 8, kSettingsVersion);
  const std::u16string password = u"Pl41n";
  const std::string bytes(saved.begin(), saved.end());
  // The search uses the password's UTF-16 bytes, two for each character, because a search for
  // narrow text would miss it even if it were stored in that form.
  EXPECT_EQ(bytes.find(std::string(reinterpret_cast<const char*>(password.data()), password.size() * 2)),
            std::string::npos);
  // A second object does the reading, so the values can only come from the saved bytes.
  const auto again = Make(kSettingsForm);
  Load(*again, saved);
  EXPECT_EQ(again->Get().password, CString(u"Pl41n"));
  EXPECT_EQ(again->Get().userName, CString(u"user"));
  EXPECT_EQ(again->Get().dateTimeOrigin, recorder::kSystemTime);
}

TEST_F(CxSettingsTest, TheXmlForm) {
  RecorderSettings s = prop_->Get();
  s.userName = u"op";
  s.password = u"xyz";
  s.generateTagDbUsing = recorder::kNameTagname;
  prop_->Set(s);
  const std::string xml = SavedXml(*prop_);
  for (const char* element : {"<Port>ETHERNET</Port>", "<Username>op</Username>",
                              "<GenerateTagDBUsing>Device Tagname</GenerateTagDBUsing>"}) {
    EXPECT_NE(xml.find(element), std::string::npos) << element << " in " << xml;
  }
  // Three characters, three "Data" elements, the text nowhere in the clear.
  std::size_t data = 0;
  // The space after the element's name matters: without it the search would also count
  // DataHandling.
  for (std::size_t at = xml.find("<Data "); at != std::string::npos; at = xml.find("<Data ", at + 1)) ++data;
  EXPECT_EQ(data, 3u);
  EXPECT_EQ(xml.find("xyz"), std::string::npos);
  const auto loaded = Make(kSettingsForm);
  ASSERT_TRUE(LoadXml(*loaded, SavedXmlBody(*prop_)));
  EXPECT_EQ(loaded->Get().password, CString(u"xyz"));
  EXPECT_EQ(loaded->Get().userName, CString(u"op"));
  // Saving the loaded settings must give the same text, which also covers the fields not compared
  // one by one.
  EXPECT_EQ(SavedXml(*loaded), xml);

  // Loading replaces everything the object held: the "op" and "xyz" of the previous load are gone,
  // even though these bodies do not mention them.
  ASSERT_TRUE(LoadXml(*loaded, u"<Other/>"));
  EXPECT_EQ(loaded->Get().userName, CString(u"admin")) << "without Communications: the defaults";
  ASSERT_TRUE(LoadXml(*loaded, u"<Communications><PollingInterval>250</PollingInterval></Communications>"));
  // The fallback for a missing Username is spelled with a capital letter, unlike the default used
  // when the whole Communications element is absent.
  EXPECT_EQ(loaded->Get().userName, CString(u"Admin")) << "without Username";
  EXPECT_EQ(loaded->Get().pollingInterval, 250);
  EXPECT_EQ(loaded->Get().password, recorder::DefaultPassword()) << "without Password: the default";
}

TEST_F(CxSettingsTest, UnknownTextsReadAsTheLastChoice) {
  const auto loaded = Make(kSettingsForm);
  struct Case {
    const char16_t* body;
    // A pointer to the member lets one loop check different fields of the settings.
    std::int32_t RecorderSettings::*field;
    std::int32_t value;
  };
  const Case cases[] = {
      {u"<DataHandling>none</DataHandling>", &RecorderSettings::dataHandling, recorder::kHandlingNone},
      {u"<DataHandling>+INF</DataHandling>", &RecorderSettings::dataHandling, recorder::kHandlingPlusInf},
      {u"<DataHandling>other</DataHandling>", &RecorderSettings::dataHandling, recorder::kHandlingMinusInf},
      {u"<DateFormat>YY/MM/DD</DateFormat>", &RecorderSettings::dateFormat, recorder::kYearMonthDay},
      {u"<DateFormat>whenever</DateFormat>", &RecorderSettings::dateFormat, recorder::kDayMonthYear},
      {u"<DateTimeOrigin>PC</DateTimeOrigin>", &RecorderSettings::dateTimeOrigin, recorder::kSystemTime},
      {u"<GenerateTagDBUsing>x</GenerateTagDBUsing>", &RecorderSettings::generateTagDbUsing, recorder::kNameTagname},
  };
  for (const Case& c : cases) {
    // Each body holds a single setting and the object is reused, so the expected value must come
    // from this text and not from an earlier case.
    ASSERT_TRUE(LoadXml(*loaded, std::u16string(u"<Communications>") + c.body + u"</Communications>"));
    EXPECT_EQ(loaded->Get().*c.field, c.value) << recorder::test::Narrow(c.body);
  }
  EXPECT_FALSE(LoadXml(*loaded, u"<Communications><Password><Data/></Password></Communications>"))
      << "a Data element without its Value";
}

// The whole summary is compared, so an added line or a password shown anywhere would fail. A
// password is set first because an untouched one would prove less.
TEST_F(CxSettingsTest, TheSummaryShowsNoPassword) {
  RecorderSettings s = prop_->Get();
  s.password = u"hush";
  s.startMathWhenStart = 1;
  prop_->Set(s);
  EXPECT_EQ(Summary(*prop_),
            u"\r\nPort: Ethernet\r\nPoll Interval: 1000\r\nSpecial Data Handling: None\r\n"
            u"Start math when start: On\r\n\r\nDate & Time: Device Time\r\nDate Format: MM/DD/YY\r\n"
            u"Set clock when start: Off\r\n\r\nGenerate tag database using: Physical Channel Number\r\n"
            u"Login Username: admin\r\n");
}

}  // namespace
}  // namespace nx::yokogawa::yk_cx_eth
