// The MW100 driver's device settings: a new device's log-in and port, records of every version
// (the value after the date format before version 6, the measuring start from version 7, the
// recording start in version 7 only, the password sealed from version 9), the XML form, unknown
// texts, and the summary.
#include "drivers/yokogawa/yk_mw_eth/settings.h"

#include <gtest/gtest.h>

#include "drivers/yokogawa/common/recorder/tests/settings_support.h"

namespace nx::yokogawa::yk_mw_eth {
namespace {

using recorder::RecorderSettings;

// prop_ starts with a new device's values. Tests that need to see what a record alone restores
// load it into a second object from Make.
class MwSettingsTest : public recorder::test::SettingsTest {
 protected:
  std::unique_ptr<recorder::CRecorderSettings> prop_ = Make(kSettingsForm);

  // Changes three fields and writes the rest back as they were. Tests call it before a load, so
  // that a field the record sets can be told from one that keeps its earlier value.
  void SetFlags(std::int32_t measuring, std::int32_t recording, std::int32_t scaling) {
    RecorderSettings s = prop_->Get();
    s.startMeasuringWhenStart = measuring;
    s.startRecording = recording;
    s.scalingMethod = scaling;
    prop_->Set(s);
  }
};

TEST_F(MwSettingsTest, ANewDeviceLogsInAsAdminWithTheDefaultPassword) {
  const RecorderSettings s = prop_->Get();
  EXPECT_EQ(s.userName, CString(u"admin"));
  EXPECT_EQ(s.password, recorder::DefaultPassword());
  // Pins the default as one character, which the comparison above would not show.
  EXPECT_EQ(s.password.GetLength(), 1);
  EXPECT_EQ(s.startMeasuringWhenStart, 0);
  EXPECT_EQ(s.startRecording, 0);
  EXPECT_EQ(kUnitPort, 34318);
}

TEST_F(MwSettingsTest, OlderRecordsLoadByTheirVersion) {
  // Version 0: no texts; the value after the date format is skipped.
  SetFlags(1, 1, recorder::kRawValue);
  // The numbers are read by position: 1 is the data handling, 2 the date format, 777 is dropped,
  // and the last two are the clock and math starts. Were 777 not dropped, the clock start would
  // read 777.
  Load(*prop_, OldRecord(0, [](CFile* f) { Dwords(f, {0, 1, 2, 777, 1, 1}); }));
  RecorderSettings s = prop_->Get();
  // A record without texts gives empty ones, not the log-in of a new device.
  EXPECT_EQ(s.userName, CString());
  EXPECT_EQ(s.password, CString());
  EXPECT_EQ(s.dataHandling, recorder::kHandlingPlusInf);
  EXPECT_EQ(s.dateFormat, recorder::kDayMonthYear);
  EXPECT_EQ(s.setClockWhenStart, 1);
  EXPECT_EQ(s.startMathWhenStart, 1);
  EXPECT_EQ(s.dateTimeOrigin, recorder::kDeviceTime);
  // Old records without this field name tags by the unit's tags, whereas a new device names them
  // by channel number.
  EXPECT_EQ(s.generateTagDbUsing, recorder::kNameTagname);
  // Unlike the measuring start, the scaling method does not keep its earlier value: it was raw
  // before the load and is reset.
  EXPECT_EQ(s.scalingMethod, recorder::kScaledValue);
  EXPECT_EQ(s.startMeasuringWhenStart, 1) << "no measuring start before version 7: it keeps its value";

  // Version 5: the skipped value, then the clock and math starts; the scaling method.
  SetFlags(1, 0, recorder::kScaledValue);
  // After the texts come the time origin (1, system time), the naming (0, physical channel) and
  // the scaling method (1, raw value).
  Load(*prop_, OldRecord(5, [](CFile* f) {
    Dwords(f, {0, 2, 1, 1000, 0, 1});
    Text(f, u"user");
    Text(f, u"pw5");
    Dwords(f, {1, 0, 1});
  }));
  s = prop_->Get();
  EXPECT_EQ(s.dateFormat, recorder::kYearMonthDay);
  EXPECT_EQ(s.setClockWhenStart, 0);
  EXPECT_EQ(s.startMathWhenStart, 1);
  EXPECT_EQ(s.startMeasuringWhenStart, 1);
  EXPECT_EQ(s.userName, CString(u"user"));
  EXPECT_EQ(s.password, CString(u"pw5"));
  EXPECT_EQ(s.dateTimeOrigin, recorder::kSystemTime);
  EXPECT_EQ(s.generateTagDbUsing, recorder::kNamePhysical);
  EXPECT_EQ(s.scalingMethod, recorder::kRawValue);

  // Version 6: no skipped value and no measuring start.
  SetFlags(0, 0, recorder::kScaledValue);
  // Five numbers: format 2, clock start 1, math start 0. If the fourth were still dropped as in
  // version 5, the clock start would read 0.
  Load(*prop_, OldRecord(6, [](CFile* f) {
    Dwords(f, {0, 0, 2, 1, 0});
    Text(f, u"u6");
    Text(f, u"pw6");
    Dwords(f, {0, 1, 0});
  }));
  s = prop_->Get();
  EXPECT_EQ(s.dateFormat, recorder::kDayMonthYear);
  EXPECT_EQ(s.setClockWhenStart, 1);
  EXPECT_EQ(s.startMeasuringWhenStart, 0);
  EXPECT_EQ(s.generateTagDbUsing, recorder::kNameTagname);

  // Version 8: the measuring start after the math start.
  Load(*prop_, OldRecord(8, [](CFile* f) {
    // Six numbers as in version 5, but with another meaning: the fourth is the clock start and the
    // sixth the measuring start. The load before left the measuring start at 0, so the 1 can come
    // only from this record.
    Dwords(f, {0, 0, 0, 0, 0, 1});
    Text(f, u"u8");
    Text(f, u"pw8");
    Dwords(f, {0, 0, 0});
  }));
  EXPECT_EQ(prop_->Get().startMeasuringWhenStart, 1);
  EXPECT_EQ(prop_->Get().password, CString(u"pw8"));
}

TEST_F(MwSettingsTest, AVersion7RecordRestoresTheRecordingStartWhichNoSaveWrites) {
  Load(*prop_, OldRecord(7, [](CFile* f) {
    // Seven numbers: the last four are the clock, math, measuring and recording starts. The
    // recording start makes this layout one longer than version 8.
    Dwords(f, {0, 0, 0, 1, 1, 1, 1});
    Text(f, u"admin");
    Text(f, u"Pl41n");
    Dwords(f, {0, 0, 0});
  }));
  RecorderSettings s = prop_->Get();
  EXPECT_EQ(s.startRecording, 1);
  EXPECT_EQ(s.startMeasuringWhenStart, 1);
  EXPECT_EQ(s.startMathWhenStart, 1);

  // Saved as version 9 with the password sealed and without the recording start.
  const std::vector<BYTE> saved = Saved(*prop_);
  // Bytes 2 and 3 hold the version with the low byte first, so 9 is stored as 9, 0.
  EXPECT_EQ(saved[2] | saved[3] << 8, kSettingsVersion);
  const std::u16string password = u"Pl41n";
  const std::string bytes(saved.begin(), saved.end());
  // Looks for the password as it would lie in the record unsealed: five UTF-16 characters, ten
  // bytes.
  EXPECT_EQ(bytes.find(std::string(reinterpret_cast<const char*>(password.data()), password.size() * 2)),
            std::string::npos);
  // A fresh object, so the values checked below come from the saved bytes and not from the first
  // load.
  const auto again = Make(kSettingsForm);
  Load(*again, saved);
  s = again->Get();
  EXPECT_EQ(s.password, CString(u"Pl41n"));
  EXPECT_EQ(s.startMeasuringWhenStart, 1);
  EXPECT_EQ(s.startRecording, 0) << "not in the saved record";
  // A copy keeps it, as the device does.
  const auto copy = Make(kSettingsForm);
  copy->Copy(*prop_);
  EXPECT_EQ(copy->Get().startRecording, 1);
}

TEST_F(MwSettingsTest, TheXmlForm) {
  RecorderSettings s = prop_->Get();
  s.userName = u"op";
  s.password = u"xyz";
  s.generateTagDbUsing = recorder::kNameTagname;
  s.dateTimeOrigin = recorder::kSystemTime;
  s.startMeasuringWhenStart = 1;
  prop_->Set(s);
  const std::string xml = SavedXml(*prop_);
  // Each element must start after the one before it, so the list fixes the order as well as the
  // presence. The password has only its opening tag here because its content is sealed.
  std::size_t last = 0;
  for (const char* element :
       {"<Port>ETHERNET</Port>", "<DataHandling>None</DataHandling>", "<StartMathWhenStart>false</StartMathWhenStart>",
        "<StartMeasuringWhenStart>true</StartMeasuringWhenStart>", "<DateAndTime>System Time</DateAndTime>",
        "<DateFormat>MM/DD/YY</DateFormat>", "<SetClockWhenStart>false</SetClockWhenStart>",
        "<GenerateTagDBUsing>Device Tagname</GenerateTagDBUsing>", "<UserName>op</UserName>", "<Password>"}) {
    const std::size_t at = xml.find(element);
    ASSERT_NE(at, std::string::npos) << element << " in " << xml;
    EXPECT_GT(at, last) << element << " in order";
    last = at;
  }
  EXPECT_EQ(xml.find("xyz"), std::string::npos);
  // The scaling method is kept in the binary record only.
  EXPECT_EQ(xml.find("Scaling"), std::string::npos);
  const auto loaded = Make(kSettingsForm);
  ASSERT_TRUE(LoadXml(*loaded, SavedXmlBody(*prop_)));
  EXPECT_EQ(loaded->Get().password, CString(u"xyz"));
  EXPECT_EQ(loaded->Get().userName, CString(u"op"));
  EXPECT_EQ(loaded->Get().startMeasuringWhenStart, 1);
  // Saving what was loaded gives the same text again, so nothing the XML holds is lost or altered
  // on the way.
  EXPECT_EQ(SavedXml(*loaded), xml);
}

TEST_F(MwSettingsTest, XmlWithoutItsElementsGivesTheDefaultsButKeepsTheRecordOnlyFields) {
  SetFlags(1, 1, recorder::kRawValue);
  RecorderSettings s = prop_->Get();
  s.userName = u"op";
  s.password = u"xyz";
  prop_->Set(s);
  // XML without the expected elements still loads with success; it resets the fields that XML can
  // carry and leaves the other two alone.
  ASSERT_TRUE(LoadXml(*prop_, u"<Other/>"));
  s = prop_->Get();
  EXPECT_EQ(s.userName, CString(u"admin"));
  EXPECT_EQ(s.password, recorder::DefaultPassword());
  EXPECT_EQ(s.startMeasuringWhenStart, 0);
  EXPECT_EQ(s.scalingMethod, recorder::kRawValue) << "in no XML";
  EXPECT_EQ(s.startRecording, 1) << "in no XML";
  ASSERT_TRUE(LoadXml(*prop_, u"<Communications><DataHandling>+INF</DataHandling></Communications>"));
  EXPECT_EQ(prop_->Get().userName, CString(u"admin")) << "without UserName";
  EXPECT_EQ(prop_->Get().dataHandling, recorder::kHandlingPlusInf);
}

// Lower-case texts must match the known choices: if case counted, "none" would fall through to the
// last choice, kHandlingMinusInf.
TEST_F(MwSettingsTest, UnknownTextsReadAsTheLastChoice) {
  struct Case {
    const char16_t* body;
    // A pointer to member lets one loop check different fields; it works because all of them are
    // 32-bit integers.
    std::int32_t RecorderSettings::*field;
    std::int32_t value;
  };
  const Case cases[] = {
      {u"<DataHandling>none</DataHandling>", &RecorderSettings::dataHandling, recorder::kHandlingNone},
      {u"<DataHandling>other</DataHandling>", &RecorderSettings::dataHandling, recorder::kHandlingMinusInf},
      {u"<DateFormat>YY/MM/DD</DateFormat>", &RecorderSettings::dateFormat, recorder::kYearMonthDay},
      {u"<DateFormat>whenever</DateFormat>", &RecorderSettings::dateFormat, recorder::kDayMonthYear},
      {u"<DateAndTime>device time</DateAndTime>", &RecorderSettings::dateTimeOrigin, recorder::kDeviceTime},
      {u"<DateAndTime>PC</DateAndTime>", &RecorderSettings::dateTimeOrigin, recorder::kSystemTime},
      {u"<GenerateTagDBUsing>physical channel number</GenerateTagDBUsing>", &RecorderSettings::generateTagDbUsing,
       recorder::kNamePhysical},
      {u"<GenerateTagDBUsing>x</GenerateTagDBUsing>", &RecorderSettings::generateTagDbUsing, recorder::kNameTagname},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(LoadXml(*prop_, std::u16string(u"<Communications>") + c.body + u"</Communications>"));
    EXPECT_EQ(prop_->Get().*c.field, c.value) << recorder::test::Narrow(c.body);
  }
  // An unknown text is tolerated, but a broken password structure fails the whole load.
  EXPECT_FALSE(LoadXml(*prop_, u"<Communications><Password><Data/></Password></Communications>"))
      << "a Data element without its Value";
}

TEST_F(MwSettingsTest, TheSummaryShowsNoPassword) {
  RecorderSettings s = prop_->Get();
  s.password = u"hush";
  s.startMathWhenStart = 1;
  s.startRecording = 1;
  s.scalingMethod = recorder::kRawValue;
  prop_->Set(s);
  // The whole text is compared, so blank lines, the double space before "Raw value" and the
  // absence of the password all count. The recording start shows here although no save keeps it.
  EXPECT_EQ(Summary(*prop_),
            u"\r\nPort: Ethernet\r\nSpecial Data Handling: None\r\nStart math when start: On\r\n"
            u"Start measuring when start: Off\r\nStart recording when start: On\r\n"
            u"\r\nDate & Time: Device Time\r\nDate Format: MM/DD/YY\r\nSet clock when start: Off\r\n"
            u"\r\nGenerate tag database using: Physical Channel Number\r\nLogin Username: admin\r\n"
            u"PV Value Scaling Method:  Raw value\r\n");
}

}  // namespace
}  // namespace nx::yokogawa::yk_mw_eth
