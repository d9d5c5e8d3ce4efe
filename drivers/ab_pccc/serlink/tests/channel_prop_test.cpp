// The channel's DF1 settings: binary records of every version and one of another driver.
#include "drivers/ab_pccc/serlink/channel_prop.h"

#include <gtest/gtest.h>

#include <vector>

#include "common/tables/file_string.h"
#include "common/tables/record_fields.h"
#include "drivers/kit/settings/tests/settings_files.h"
#include "platform/files/memory_file.h"

namespace nx::serlink {
namespace {

using S = Df1ChannelSettings;

// Compares the four settings one by one. A setting added to the struct has to be added here too,
// or these tests would pass without checking it.
bool Same(const S& a, const S& b) {
  return a.stationNumber == b.stationNumber && a.protocol == b.protocol && a.slavePollDelayMs == b.slavePollDelayMs &&
         a.onlyAcceptOwnStation == b.onlyAcceptOwnStation;
}

// Lays out a record as Load reads it: the name, a zero WORD, the version, then the values. Every
// value takes a whole DWORD, the version 4 station filter included. The rewind at the end matters
// because Load reads from the current position.
void WriteRecord(CMemFile& file, const WCHAR* name, WORD version, const std::vector<DWORD>& values) {
  WriteFileString(&file, CString(name));
  tables::records::Write<WORD>(&file, 0);
  tables::records::Write<WORD>(&file, version);
  for (DWORD v : values) tables::records::Write<DWORD>(&file, v);
  file.SeekToBegin();
}

// Older records are shorter, and the same position holds different settings: the first value is
// the station number in versions 3 and 4 but the protocol up to version 2. So {3, 900} under
// version 2 gives protocol 3 and a delay of 900 ms, while station 0 and no filter come from the
// defaults.
TEST(Df1ChannelProp, BinaryRecordsOfEveryVersionLoad) {
  struct Case {
    const char* name;
    WORD version;
    std::vector<DWORD> values;  // as the version holds them
    S expected;
  } cases[] = {
      {"v4 holds all four", 4, {7, 1, 1200, 1}, {7, 1, 1200, true}},
      {"v3 has no station filter", 3, {7, 4, 800}, {7, 4, 800, false}},
      {"v2 has no station number", 2, {3, 900}, {0, 3, 900, false}},
      {"v1 has only the protocol", 1, {1}, {0, 1, 500, false}},
      {"v0 has only the protocol", 0, {4}, {0, 4, 500, false}},
  };
  for (const Case& c : cases) {
    CMemFile file;
    WriteRecord(file, u"DF1_Channel_Prop", c.version, c.values);
    CDf1ChannelProp prop(nullptr, nullptr);
    ASSERT_EQ(prop.Load(&file), 1) << c.name;
    EXPECT_TRUE(Same(prop.Get(), c.expected)) << c.name;
    // The version read back is the current one, not the one found in the record.
    EXPECT_EQ(prop.GetVersion(), CDf1ChannelProp::kVersion) << c.name;
  }
}

// A foreign record is not an error: Load still returns 1 and puts the position back to 0, so that
// the record can be read again from its name. The values are those of a valid version 4 record, so
// reading them by mistake would show up as station 7.
TEST(Df1ChannelProp, AnotherRecordLeavesTheDefaultsAndTheFileWhereItWas) {
  CMemFile file;
  WriteRecord(file, u"Other_Prop", 4, {7, 1, 1200, 1});
  CDf1ChannelProp prop(nullptr, nullptr);
  EXPECT_EQ(prop.Load(&file), 1);
  EXPECT_TRUE(Same(prop.Get(), S{}));
  EXPECT_EQ(file.GetPosition(), 0u);
}

TEST(Df1ChannelProp, SavedRecordLoadsTheSame) {
  CDf1ChannelProp saved(nullptr, nullptr);
  // Each value differs from its default (0, 0, 500 and false), so a setting that Save or Load
  // drops cannot pass unnoticed.
  saved.Set({12, 3, 250, true});
  CMemFile file;
  ASSERT_EQ(saved.Save(&file), 1);
  file.SeekToBegin();
  CDf1ChannelProp loaded(nullptr, nullptr);
  ASSERT_EQ(loaded.Load(&file), 1);
  EXPECT_TRUE(Same(loaded.Get(), S{12, 3, 250, true}));
}

// Number 2 lies between two known protocols, so the fallback has to cover gaps as well as numbers
// past the end.
TEST(Df1ChannelProp, AnyUnknownProtocolNumberIsTheRadioModem) {
  EXPECT_EQ(ProtocolOf({.protocol = 0}), Df1Protocol::FullDuplex);
  EXPECT_EQ(ProtocolOf({.protocol = 1}), Df1Protocol::HalfDuplex);
  EXPECT_EQ(ProtocolOf({.protocol = 3}), Df1Protocol::Kf2Kf3HalfDuplex);
  EXPECT_EQ(ProtocolOf({.protocol = 2}), Df1Protocol::RadioModem);
  EXPECT_EQ(ProtocolOf({.protocol = 4}), Df1Protocol::RadioModem);
}

// Each protocol saves its own element under Protocol with its own setting, and loads back;
// the summary names the protocol and its setting.
TEST(Df1ChannelProp, XmlAndSummaryFollowTheProtocol) {
  struct Case {
    S settings;
    const char* xml;
    const char16_t* summary;
  } cases[] = {
      {{7, 0, 500, true},
       "<LinkSettings><StationNumber>7</StationNumber><Protocol><FullDuplex><OnlyAcceptResponsesForStationNum>true"
       "</OnlyAcceptResponsesForStationNum></FullDuplex></Protocol></LinkSettings>",
       u"Local Device Id: 7\r\n\r\nProtocol: Full Duplex\r\nOnly accept responses for Station Num: true\r\n"},
      {{1, 1, 1200, false},
       "<LinkSettings><StationNumber>1</StationNumber><Protocol><HalfDuplexMaster><SlavePollDelay>1200"
       "</SlavePollDelay></HalfDuplexMaster></Protocol></LinkSettings>",
       u"Local Device Id: 1\r\n\r\nProtocol: Half Duplex Master\r\nSlave Re-Poll Delay: 1200 milliseconds\r\n"},
      {{5, 3, 80, false},
       "<LinkSettings><StationNumber>5</StationNumber><Protocol><KF2KF3HalfDuplexMaster><SlavePollDelay>80"
       "</SlavePollDelay></KF2KF3HalfDuplexMaster></Protocol></LinkSettings>",
       u"Local Device Id: 5\r\n\r\nProtocol: KF2/KF3 Half Duplex Master\r\nSlave Re-Poll Delay: 80 "
       u"milliseconds\r\n"},
      {{0, 4, 500, false},
       "<LinkSettings><StationNumber>0</StationNumber><Protocol><RadioModem/></Protocol></LinkSettings>",
       u"Local Device Id: 0\r\n\r\nProtocol: Radio Modem\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.xml);
    CDf1ChannelProp prop(nullptr, nullptr);
    prop.Set(c.settings);
    TempFolder dir;
    const kit::test::SavedSettings saved = kit::test::SaveAll(prop, dir);
    // The expected text is only the settings' part of the saved document, so it is searched for
    // rather than compared whole.
    EXPECT_NE(saved.xml.find(c.xml), std::string::npos) << saved.xml;
    EXPECT_EQ(saved.text, nx::text::Utf16ToUtf8(c.summary));
    CXmlFile xml;
    ASSERT_TRUE(xml.Open(dir.Wide("saved.xml").c_str(), IXmlFile::modeRead, nullptr));
    CDf1ChannelProp loaded(nullptr, nullptr);
    ASSERT_TRUE(loaded.Load(&xml, xml.GetElement(nullptr, nullptr, u"Device", false), nullptr));
    // The whole struct matches only because each case leaves at its default whatever its protocol
    // does not save. Full Duplex writes no poll delay, so a case with protocol 0 and 900 ms would
    // come back with 500.
    EXPECT_TRUE(Same(loaded.Get(), c.settings));
  }
}

// What the XML lacks takes the defaults: Full Duplex, 500 ms, no filter, station 0.
TEST(Df1ChannelProp, MissingXmlTakesTheDefaults) {
  const struct {
    const char16_t* body;
    S expected;
  } cases[] = {
      {u"", S{}},
      {u"<LinkSettings/>", S{}},
      {u"<LinkSettings><StationNumber>9</StationNumber><Protocol><Unknown/></Protocol></LinkSettings>",
       {9, 0, 500, false}},
      {u"<LinkSettings><Protocol><HalfDuplexMaster/></Protocol></LinkSettings>", {0, 1, 500, false}},
      {u"<LinkSettings><Protocol><FullDuplex/></Protocol></LinkSettings>", S{}},
  };
  for (const auto& c : cases) {
    CDf1ChannelProp prop(nullptr, nullptr);
    // Starts from settings that all differ from the defaults, to prove that the load resets what
    // the XML lacks instead of keeping the old value. An unknown protocol element gives Full
    // Duplex here, unlike an unknown protocol number, which gives the radio modem.
    prop.Set({3, 4, 900, true});
    kit::test::LoadDeviceXml(prop, c.body);
    EXPECT_TRUE(Same(prop.Get(), c.expected)) << nx::text::Utf16ToUtf8(c.body);
  }
}

}  // namespace
}  // namespace nx::serlink
