// The request cycle of the Modbus ASCII driver in the driver test host: reads and writes of
// every data type answered by a simulated ASCII slave on the fake port, exceptions, bad LRCs,
// time-outs and attempts, on the simulated tick.
#include <gtest/gtest.h>

#include <bit>
#include <string>

#include "drivers/kit/jobs/tests/concept_example.h"
#include "drivers/modbus/drv_modbus_ascii/settings.h"
#include "drivers/modbus/drv_modbus_ascii/tests/engine_fixture.h"
#include "tests/support/temp_folder.h"

namespace nx::modbus_ascii {
namespace {

TEST_F(AsciiEngineTest, ReadsTwoRegistersWithTheDocumentedFrame) {
  slave_.SetHolding(0, 0x1234);
  slave_.SetHolding(1, 0x0001);
  FakeTag& word = Tag(u"400001", DATATYPE_WORD);
  FakeTag& second = Tag(u"400002", DATATYPE_WORD);
  ASSERT_TRUE(RunUntil([&] { return LastGood(word) && LastGood(second); }));
  EXPECT_EQ(LastGood(word), 0x1234);
  EXPECT_EQ(LastGood(second), 1);
  ASSERT_FALSE(Sent().empty());
  EXPECT_EQ(Sent().front(), ":010300000002FA\r\n");
}

TEST_F(AsciiEngineTest, EveryDataTypeReadsAndWrites) {
  struct Case {
    const WCHAR* address;
    DATATYPE type;
    VARTYPE vt;
    double value;
  };
  const Case cases[] = {
      {u"400011", DATATYPE_WORD, VT_UI2, 4242},      {u"400012", DATATYPE_SHORT, VT_I2, -5},
      {u"400013", DATATYPE_LONG, VT_I4, -123456},    {u"400015", DATATYPE_DWORD, VT_UI4, 3000000000.0},
      {u"400017", DATATYPE_FLOAT, VT_R4, 1.5},       {u"400019", DATATYPE_DOUBLE, VT_R8, -2.25},
      {u"400023", DATATYPE_BCD, VT_UI2, 1234},       {u"400024", DATATYPE_LBCD, VT_UI4, 12345678},
      {u"400030.3", DATATYPE_BOOLEAN, VT_BOOL, -1},  {u"000005", DATATYPE_BOOLEAN, VT_BOOL, -1},
      {u"000017#12", DATATYPE_WORD, VT_UI2, 0x0ABC},
  };
  for (const Case& c : cases) {
    FakeTag& tag = Tag(c.address, c.type);
    EXPECT_EQ(WriteAndWait(tag, c.vt, c.value), 1) << std::string(c.address, c.address + 9);
    EXPECT_TRUE(RunUntil([&] { return LastGood(tag) == c.value; }))
        << std::string(c.address, c.address + 9) << " reads " << LastGood(tag).value_or(-999);
  }
  EXPECT_TRUE(slave_.Coil(4));
  EXPECT_EQ(slave_.Holding(29), 0x0008) << "bit 3 set by a read-modify-write";
}

// On a line with several stations a reply from another unit (one that answers an earlier
// request late) is not this request's: the wait goes on for the reply of the unit asked.
TEST_F(AsciiEngineTest, AReplyFromAnotherUnitIsPassedBy) {
  slave_.SetHolding(0, 0x1234);
  Misbehave({.kind = FaultKind::OtherStation, .thenOwn = true});
  FakeTag& word = Tag(u"400001", DATATYPE_WORD);
  ASSERT_TRUE(RunUntil([&] { return word.reports.Count() >= 2; }));
  for (const TagReport& report : word.reports.Events()) {
    EXPECT_TRUE(report.good);
    EXPECT_EQ(report.number, 0x1234);
  }
}

TEST_F(AsciiEngineTest, StringsAndArraysReadAndWrite) {
  FakeTag& text = Tag(u"400041.10H", DATATYPE_STRING);
  VARIANT value;
  VariantInit(&value);
  value.vt = VT_BSTR;
  value.bstrVal = SysAllocString(u"PUMP 7");
  ASSERT_TRUE(host_->Entry().WriteTag(&text, &value, 1) != 0);
  VariantClear(&value);
  ASSERT_TRUE(RunUntil([&] { return text.writes.Count() == 1; }));
  EXPECT_EQ(text.writes.Events().back().result, 1);
  EXPECT_EQ(slave_.Holding(40), ('P' << 8) | 'U');
  EXPECT_EQ(slave_.Holding(42), (' ' << 8) | '7');

  slave_.SetHolding(50, 7);
  slave_.SetHolding(51, 8);
  slave_.SetHolding(52, 9);
  FakeTag& array = Tag(u"400051[3]", DATATYPE_WORD_ARRAY);
  ASSERT_TRUE(RunUntil([&] { return array.reports.CountIf([](const TagReport& r) { return r.good; }) > 0; }));
}

TEST_F(AsciiEngineTest, ExceptionsDeactivateBadBlocks) {
  FakeTag& beyond = Tag(u"400200", DATATYPE_WORD);
  const std::u16string refused = u"Bad address in block [400200 to 400200] on device 'Channel1.Device1.'";
  ASSERT_TRUE(RunUntil([&] { return LogCount(refused) > 0; }));
  EXPECT_FALSE(LastGood(beyond).has_value());
  FakeTag& write = Tag(u"400300", DATATYPE_WORD, false);
  EXPECT_EQ(WriteAndWait(write, VT_UI2, 1), 0);
  EXPECT_EQ(LogCount(u"Unable to write to address '400300' on device 'Channel1.Device1.', device responded with "
                     u"exception '2'."),
            1u);
}

TEST_F(AsciiEngineTest, GarbledRepliesFailAtOnceWithoutRetry) {
  slave_.SetHolding(0, 5);
  FakeTag& tag = Tag(u"400001", DATATYPE_WORD);
  ASSERT_TRUE(RunUntil([&] { return LastGood(tag).has_value(); }));
  const Fault lowerCaseLrc{.kind = FaultKind::OwnFault, .custom = nx::modbus::test::kLowerCaseCheck};
  for (const Fault& fault : {lowerCaseLrc, Fault{.kind = FaultKind::BadCheck}}) {
    Misbehave(fault);
    const std::size_t before = Sent().size();
    ASSERT_TRUE(RunUntil([&] { return Sent().size() > before; }));
    for (int i = 0; i < 5; ++i) ASSERT_TRUE(host_->Advance(kPassMs));
    EXPECT_EQ(Sent().size(), before + 1) << "no retry after a bad LRC";
    EXPECT_FALSE(device_->GetErrorState()) << "without the device error";
  }
  EXPECT_TRUE(RunUntil([&] { return !tag.reports.Events().back().good; }));
}

// A tag read once a minute, so that only the attempts of its first read reach the line.
TEST_F(AsciiEngineTest, SilenceUsesEveryAttemptThenTheDeviceIsNotResponding) {
  Misbehave({.kind = FaultKind::Silent});
  Tag(u"400001", DATATYPE_WORD, true, 60000);
  ASSERT_TRUE(RunUntil([&] { return device_->GetErrorState(); }));
  EXPECT_EQ(Sent().size(), 3u) << "three attempts";
  EXPECT_EQ(LogCount(u"Device 'Channel1.Device1' is not responding."), 1u);
}

TEST_F(AsciiEngineTest, OneAttemptFailsOnTheFirstTimeoutAndLongTicksCountTenMs) {
  device_->attempts = 1;
  device_->requestTimeoutMs = 100;
  Misbehave({.kind = FaultKind::Silent});
  Tag(u"400001", DATATYPE_WORD, true, 60000);
  ASSERT_TRUE(RunUntil([&] { return !Sent().empty(); }));
  // Five ticks of 500 ms count as 50 ms: not yet past the 100 ms time-out.
  for (int i = 0; i < 5; ++i) ASSERT_TRUE(host_->Advance(500));
  EXPECT_FALSE(device_->GetErrorState());
  ASSERT_TRUE(RunUntil([&] { return device_->GetErrorState(); }, 100));
  EXPECT_EQ(Sent().size(), 1u);
}

TEST_F(AsciiEngineTest, WriteOnlyTagsAreNeverReadAndShowTheWrittenValue) {
  FakeTag& tag = Tag(u"W400005", DATATYPE_WORD);
  EXPECT_EQ(WriteAndWait(tag, VT_UI2, 77), 1);
  ASSERT_TRUE(RunUntil([&] { return LastGood(tag) == 77; }));
  for (const std::string& frame : Sent()) EXPECT_EQ(frame.substr(3, 2), "06") << frame;
  EXPECT_EQ(slave_.Holding(4), 77);
}

TEST_F(AsciiEngineTest, ManualRtsRisesBeforeTheFrameAndFallsAfterTheDropDelay) {
  _tagCOMPARAMS params;
  channel_->GetCommParams(params);
  params.dwFlowControl = kFlowRtsManual;
  channel_->SetCommParams(params);
  channel_->rtsRaiseMs = 20;
  channel_->rtsDropMs = 30;
  slave_.SetHolding(0, 9);
  FakeTag& tag = Tag(u"400001", DATATYPE_WORD);
  ASSERT_TRUE(RunUntil([&] { return LastGood(tag) == 9; }));
  nx::driver_test::FakePort* port = host_->Ports().PortOfSlot(0);
  ASSERT_NE(port, nullptr);
  const auto changes = port->rts.Events();
  ASSERT_GE(changes.size(), 2u);
  EXPECT_TRUE(changes[0].raised);
  EXPECT_FALSE(changes[1].raised);
}

TEST_F(AsciiEngineTest, TagGenerationImportsTheVariableFileWhileTheChannelIsIdle) {
  namespace example = nx::kit::test;
  TempFolder folder;
  folder.WriteAll("vars.txt", example::kExampleFile);
  auto* prop = dynamic_cast<CModbusAsciiDeviceProp*>(device_->CustomProp());
  ASSERT_NE(prop, nullptr);
  AsciiDeviceSettings settings = prop->Get();
  settings.importFile = folder.Wide("vars.txt").c_str();
  ASSERT_TRUE(prop->Set(settings));
  host_->Entry().AutoGenerateTagDatabase(channel_, device_);
  ASSERT_TRUE(RunUntil([&] { return channel_->generatedTags.Count() == 1; }));
  const nx::driver_test::GeneratedTags tags = channel_->generatedTags.Events().front();
  EXPECT_EQ(tags.device, device_);
  EXPECT_FALSE(tags.failed);
  EXPECT_EQ(tags.addresses, example::kExampleAddresses);
  EXPECT_EQ(LogCount(u"Imported tag name '1st value' is invalid.  Name changed to '1st_value'."), 1u);

  slave_.SetHolding(2, 102);
  FakeTag& tag = Tag(u"400003", DATATYPE_WORD);
  EXPECT_TRUE(RunUntil([&] { return LastGood(tag) == 102; }));
}

}  // namespace
}  // namespace nx::modbus_ascii
