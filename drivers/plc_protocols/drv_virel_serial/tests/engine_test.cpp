// The Virel serial driver in the driver test host against a simulated Modbus slave on the fake
// port, on RTU and ASCII lines: reads and writes through the element ranges, the framing's
// check codes, exceptions, the stalled tick, and the fault cases of a serial line.
#include <gtest/gtest.h>

#include <vector>

#include "drivers/plc_protocols/drv_virel_serial/tests/engine_fixture.h"
#include "drivers/test_host/device_settings_xml.h"
#include "platform/resources/library.h"
#include "tests/support/temp_folder.h"

namespace nx::virel_serial {
namespace {

using Bytes = std::vector<std::uint8_t>;

TEST_P(VirelSerialTest, ReadsAndWritesThroughTheElementRanges) {
  struct Case {
    const WCHAR* address;
    DATATYPE type;
    VARTYPE vt;
    double value;
  };
  const Case cases[] = {
      {u"D100", DATATYPE_WORD, VT_UI2, 4242},   {u"D101", DATATYPE_SHORT, VT_I2, -7},
      {u"D110", DATATYPE_LONG, VT_I4, 65538},   {u"D120", DATATYPE_FLOAT, VT_R4, 1.5},
      {u"D130", DATATYPE_DOUBLE, VT_R8, -2.25}, {u"D140", DATATYPE_BCD, VT_UI2, 1234},
      {u"T5.4", DATATYPE_BOOLEAN, VT_BOOL, -1}, {u"T5.6", DATATYPE_BOOLEAN, VT_BOOL, -1},
      {u"Y1", DATATYPE_BOOLEAN, VT_BOOL, -1},   {u"M100", DATATYPE_BOOLEAN, VT_BOOL, -1},
  };
  for (const Case& c : cases) {
    FakeTag& tag = Tag(c.address, c.type);
    EXPECT_EQ(WriteAndWait(tag, c.vt, c.value), 1) << Narrow(c.address);
    EXPECT_TRUE(RunUntil([&] { return LastGood(tag) == c.value; }))
        << Narrow(c.address) << " reads " << LastGood(tag).value_or(-999);
  }
  EXPECT_EQ(Slave().Holding(0x1064), 4242);
  // High word first: 65538 is 1, 2.
  EXPECT_EQ(Slave().Holding(0x106E), 1);
  EXPECT_EQ(Slave().Holding(0x106F), 2);
  // Both bits of the timer value, the second merged into the register the first left.
  EXPECT_EQ(Slave().Holding(0x0605), 0x0050);
  EXPECT_TRUE(Slave().Coil(0x0501));
  EXPECT_TRUE(Slave().Coil(0x0864));
}

TEST_P(VirelSerialTest, StringsAndArraysReadAndWrite) {
  FakeTag& text = Tag(u"D200.10H", DATATYPE_STRING);
  VARIANT value;
  VariantInit(&value);
  value.vt = VT_BSTR;
  value.bstrVal = SysAllocString(u"AB");
  ASSERT_TRUE(host_->Entry().WriteTag(&text, &value, 1) != 0);
  VariantClear(&value);
  ASSERT_TRUE(RunUntil([&] { return text.writes.Count() == 1; }));
  EXPECT_EQ(text.writes.Events().back().result, 1);
  EXPECT_EQ(Slave().Holding(0x10C8), ('A' << 8) | 'B');
  EXPECT_EQ(Slave().Holding(0x10C9), 0);

  for (std::uint16_t i = 0; i < 4; ++i) Slave().SetHolding(static_cast<std::uint16_t>(0x112C + i), 10 + i);
  FakeTag& array = Tag(u"D300[4]", DATATYPE_WORD_ARRAY);
  ASSERT_TRUE(RunUntil([&] { return array.reports.Count() > 0 && array.reports.Events().back().good; }));
}

// The coil write of Y1 as the line carries it: station 1, 05 05 01 FF 00.
TEST_P(VirelSerialTest, ACoilWriteGoesAsTheFunctionFiveFrame) {
  FakeTag& coil = Tag(u"Y1", DATATYPE_BOOLEAN);
  ASSERT_EQ(WriteAndWait(coil, VT_BOOL, -1), 1);
  const Bytes rtu = nx::modbus::test::RtuFrame(1, Bytes{0x05, 0x05, 0x01, 0xFF, 0x00});
  const Bytes ascii = nx::modbus::test::AsciiFrame(1, Bytes{0x05, 0x05, 0x01, 0xFF, 0x00});
  bool seen = false;
  for (const auto& frame : host_->Ports().sent.Events())
    seen = seen || frame.bytes == (GetParam() == Line::Rtu ? rtu : ascii);
  EXPECT_TRUE(seen);
}

using GetNewModelName = const WCHAR* (*)(const WCHAR*);
using IsDeviceIdValidEx = int (*)(CChannel*, CDevice*, const WCHAR*, CString&, CString*);

// The host's two own entry points: station numbers 0-255, and "R5 Series" (exactly) renamed.
TEST_P(VirelSerialTest, StationNumbersAndModelRenames) {
  auto check = reinterpret_cast<IsDeviceIdValidEx>(GetProcAddress(host_->Module(), "fn_IsDeviceIDValidEx"));
  auto rename = reinterpret_cast<GetNewModelName>(GetProcAddress(host_->Module(), "fn_GetNewModelName"));
  ASSERT_NE(check, nullptr);
  ASSERT_NE(rename, nullptr);
  for (const auto& [id, valid] : {std::pair{u"0", 1}, {u"255", 1}, {u"256", 0}, {u"-1", 0}, {u"17", 1}}) {
    CString text(id);
    EXPECT_EQ(check(nullptr, nullptr, u"R1 Series", text, nullptr), valid) << Narrow(id);
  }
  EXPECT_EQ(std::u16string(rename(u"R5 Series")), u"R4 Series");
  const WCHAR* lower = u"r5 series";
  EXPECT_EQ(rename(lower), lower);
  EXPECT_EQ(host_->Entry().GetModelIndex(lower), -1);
  EXPECT_EQ(host_->Entry().GetModelIndex(u"r3 series"), 2);
}

// A bad CRC uses an attempt and the read goes again at once; a bad LRC fails the read at once,
// without a second send and without counting the device as not responding (the tag's next
// scan, a minute later here, reads it again).
TEST_P(VirelSerialTest, ABadCrcIsRetriedAndABadLrcFailsAtOnce) {
  Slave().SetHolding(0x1064, 77);
  MisbehaveOnce({.kind = FaultKind::BadCheck});
  FakeTag& tag = Tag(u"D100", DATATYPE_WORD, 1, 60000);
  const bool read = RunUntil([&] { return LastGood(tag) == 77; }, 1000);
  EXPECT_FALSE(device_->GetErrorState());
  if (GetParam() == Line::Rtu) {
    EXPECT_TRUE(read);
    EXPECT_EQ(sim_->Record().Count(nx::sim::Direction::ToDevice), 2u) << sim_->Record().Dump();
  } else {
    EXPECT_FALSE(read);
    EXPECT_EQ(sim_->Record().Count(nx::sim::Direction::ToDevice), 1u) << sim_->Record().Dump();
  }
}

// Exception 2 to a block read: message 1501 with the block's addresses plus 1, and the block's
// tags are not asked for again.
TEST_P(VirelSerialTest, AnIllegalAddressLogsTheBlockAndDeactivatesIt) {
  FakeTag& tag = Tag(u"D4096", DATATYPE_WORD);
  ASSERT_TRUE(
      RunUntil([&] { return LogCount(u"Bad address in block [36865 to 36865] on device 'Channel1.Device1.'") == 1; }));
  const std::uint64_t asked = sim_->Requests();
  for (int pass = 0; pass < 100; ++pass) ASSERT_TRUE(host_->Advance(kPassMs));
  EXPECT_EQ(sim_->Requests(), asked);
  EXPECT_FALSE(LastGood(tag));
}

// A tick that reports 5000 ms (a stalled timer) counts 10 ms towards the time-out.
TEST_P(VirelSerialTest, AStalledTickCountsTenMilliseconds) {
  device_->attempts = 1;
  sim_->SetPlan(nx::sim::FaultPlan().From(1, {.kind = FaultKind::Silent}));
  Tag(u"D100", DATATYPE_WORD, 1, 60000);
  ASSERT_TRUE(RunUntil([&] { return sim_->Requests() >= 1; }));
  ASSERT_TRUE(host_->Advance(5000));
  EXPECT_FALSE(device_->GetErrorState());
  EXPECT_TRUE(RunUntil([&] { return device_->GetErrorState(); }, 200));
}

// Whatever a serial line brings back, no tag reports a wrong value with good quality (a late
// reply is never taken for the next request), and the driver reads the device again once it
// behaves. The fault cases read the timer values T0 and T1 (registers 0x0600 and 0x0601).
TEST_P(VirelSerialTest, NoWrongValueIsDeliveredAndTheDriverRecoversFromEveryFault) {
  const nx::modbus::test::SerialFaultTags tags{.value = u"T0", .counter = u"T1", .valueRegister = 0x0600};
  if (GetParam() == Line::Rtu) {
    nx::modbus::test::CountingSlave<nx::modbus::test::RtuSlave> slave(1, 0x0601);
    const auto cases = nx::modbus::test::SerialFaultCases({
        .function = {.kind = FaultKind::Garble, .at = 1, .value = 0x07, .fixCheck = true},
        .count = {.kind = FaultKind::Garble, .at = 2, .value = 0x01, .fixCheck = true},
        .data = {.kind = FaultKind::Garble, .at = 3, .value = 0x10},
    });
    nx::modbus::test::RunSerialFaultCases(*host_, *channel_, *device_, slave, cases, tags);
  } else {
    nx::modbus::test::CountingSlave<nx::modbus::test::AsciiSlave> slave(1, 0x0601);
    auto cases = nx::modbus::test::SerialFaultCases({
        .function = {.kind = FaultKind::Garble, .at = 4, .value = 0x07, .fixCheck = true},
        .count = {.kind = FaultKind::Garble, .at = 6, .value = 0x01, .fixCheck = true},
        .data = {.kind = FaultKind::Garble, .at = 8, .value = 0x01},
    });
    cases.push_back({"not hexadecimal", {{.kind = FaultKind::Garble, .at = 9, .value = 0x80}}});
    nx::modbus::test::RunSerialFaultCases(*host_, *channel_, *device_, slave, cases, tags);
  }
}

}  // namespace
}  // namespace nx::virel_serial

namespace nx::virel_serial {
namespace {

// The device's variable export file imported while the channel holds its requests: one tag a
// usable line, names repaired, an empty line ending the import; the requests go on after it.
TEST_P(VirelSerialTest, TagGenerationImportsTheVariableExportFile) {
  TempFolder folder;
  const std::string fortyCharacters(40, 'n');
  folder.WriteAll("vars.txt",
                  "V;Pump_1;INT;D100;0;Speed\r\n"
                  "Struct;Unit;INT;D1;;\r\n"
                  "V;1st-pump;BOOL;M5;;\r\n"
                  "V;-pump;WORD;D2;;\r\n"
                  "V;" +
                      fortyCharacters +
                      ";INT;D3;;\r\n"
                      "V;Text;STRING;D4;;\r\n"
                      "V;Quoted;UDINT;D6;;\"one; two\"\r\n"
                      "\r\n"
                      "V;After;INT;D8;;\r\n");
  ASSERT_TRUE(nx::driver_test::LoadDeviceSettings(
      *device_, u"<DataEncoding><TagImportFile>" + folder.Wide("vars.txt") + u"</TagImportFile></DataEncoding>"));
  host_->Entry().AutoGenerateTagDatabase(channel_, device_);
  ASSERT_TRUE(RunUntil([&] { return channel_->generatedTags.Count() == 1; }));
  const nx::driver_test::GeneratedTags tags = channel_->generatedTags.Events().front();
  EXPECT_FALSE(tags.failed);
  EXPECT_EQ(tags.addresses, (std::vector<std::u16string>{u"D100", u"M5", u"D2", u"D6"}));
  EXPECT_EQ(tags.names, (std::vector<std::u16string>{u"Pump_1", u"1st_pump", u"0pump", u"Quoted"}));
  EXPECT_EQ(LogCount(u"Imported tag name '1st-pump' is invalid.  Name changed to '1st_pump'."), 1u);
  EXPECT_EQ(LogCount(u"Error parsing import file record number 5, field 2."), 1u);
  EXPECT_EQ(LogCount(u"Tag 'Text' could not be imported because data type 'STRING' is not supported."), 1u);

  Slave().SetHolding(0x1064, 9);
  FakeTag& tag = Tag(u"D100", DATATYPE_WORD);
  EXPECT_TRUE(RunUntil([&] { return LastGood(tag) == 9; }));
}

INSTANTIATE_TEST_SUITE_P(Lines, VirelSerialTest, ::testing::Values(Line::Rtu, Line::Ascii), LineName);

}  // namespace
}  // namespace nx::virel_serial
