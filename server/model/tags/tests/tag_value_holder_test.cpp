/*
 * Checks how a CTagValue turns updates into a value, a quality and a time, and how it attaches
 * itself to a CTag. Updates are fed straight into the holder, or come from a source tag that
 * Connect has resolved through env.services. A simulated clock makes the time stamps exact, and
 * the driver fixture and the services log their calls, so that the order of attaching and
 * detaching can be compared.
 */
#include "server/model/tags/tag_value_holder.h"

#include <gtest/gtest.h>

#include "common/contract/channel.h"
#include "common/contract/tag.h"
#include "platform/com/bstr.h"
#include "platform/win/clock.h"
#include "server/model/tags/tests/tag_test_support.h"

namespace {

using nx::model::test::TagDriverFixture;
using nx::model::test::TagTestEnvironment;

constexpr ULONGLONG kConstructionTime = 133000000000000000ull;

class TagValueHolderTest : public ::testing::Test {
 protected:
  TagValueHolderTest() {
    channel.SetDriver(&fixture.Driver());
    env.services.channel = &channel;
  }

  TagTestEnvironment env;
  TagDriverFixture fixture;
  CChannel channel;
  nx::win::SimulatedWallClock clock{kConstructionTime};
  // Declared after clock, which it refers to, so that it is destroyed first.
  nx::win::ScopedWallClock installedClock{clock};
};

VARIANT Long(LONG number) {
  VARIANT value{};
  value.vt = VT_I4;
  value.lVal = number;
  return value;
}

TEST_F(TagValueHolderTest, ANewHolderHasNothingYet) {
  CTagValue holder(u"C.D.T", 500, nullptr);
  VARIANT value{};
  // Starts at a value other than the expected 0, which proves that GetValue writes the quality
  // even though no update has come.
  WORD quality = 0xFF;
  FILETIME time{};
  EXPECT_TRUE(holder.GetValue(&value, &quality, &time, VT_EMPTY));
  EXPECT_EQ(quality, 0);
  EXPECT_EQ(value.vt, VT_EMPTY);
  EXPECT_EQ(nx::win::FileTimeToTicks(time), kConstructionTime);
  EXPECT_FALSE(holder.IsUpdated());
  EXPECT_EQ(holder.GetInitialValue().vt, VT_EMPTY);
}

TEST_F(TagValueHolderTest, UpdatesWithoutQualityOrTimeAreGoodAndNow) {
  const VARIANT initial = Long(3);
  CTagValue holder(u"C.D.T", 500, &initial);
  EXPECT_EQ(holder.GetInitialValue().lVal, 3);
  // Sets the flag first, so that the check after OnUpdate shows the update clearing it.
  holder.SetUpdated();
  clock.AdvanceMs(1500);
  holder.OnUpdate(Long(42), nullptr, nullptr);
  EXPECT_FALSE(holder.IsUpdated()) << "an update is not consumed yet";
  VARIANT value{};
  WORD quality = 0;
  FILETIME time{};
  ASSERT_TRUE(holder.GetValue(&value, &quality, &time, VT_R8));
  EXPECT_EQ(quality, CTagValue::kQualityGood);
  // A file time counts units of 100 ns, 10000 to the millisecond, so 1500 ms add 15000000.
  EXPECT_EQ(nx::win::FileTimeToTicks(time), kConstructionTime + 15000000);
  EXPECT_EQ(value.vt, VT_R8);
  EXPECT_EQ(value.dblVal, 42.0);
}

TEST_F(TagValueHolderTest, ObjectValuesAreIgnoredEntirely) {
  CTagValue holder(u"C.D.T", 500, nullptr);
  holder.SetUpdated();
  VARIANT object{};
  object.vt = VT_UNKNOWN;
  holder.OnUpdate(object, nullptr, nullptr);
  // The flag set above survives, which it would not after an accepted update.
  EXPECT_TRUE(holder.IsUpdated());
  VARIANT value{};
  WORD quality = 0;
  FILETIME time{};
  holder.GetValue(&value, &quality, &time, VT_EMPTY);
  EXPECT_EQ(quality, 0);
}

TEST_F(TagValueHolderTest, ValuesWithoutGoodQualityAreNotHandedOut) {
  CTagValue holder(u"C.D.T", 500, nullptr);
  const WORD uncertain = 0x40;
  const FILETIME stamp{7, 0};
  holder.OnUpdate(Long(5), &uncertain, &stamp);
  // The -1 marks the caller's variable, so that the stored 5 would show if it were written there.
  VARIANT value = Long(-1);
  WORD quality = 0;
  FILETIME time{};
  EXPECT_TRUE(holder.GetValue(&value, &quality, &time, VT_EMPTY));
  EXPECT_EQ(quality, uncertain);
  EXPECT_EQ(time.dwLowDateTime, 7u);
  EXPECT_EQ(value.lVal, -1) << "the caller's value is left alone";

  holder.SetUpdated();
  holder.OnInvalidate(0x18, nullptr);
  EXPECT_FALSE(holder.IsUpdated());
  holder.GetValue(&value, &quality, &time, VT_EMPTY);
  EXPECT_EQ(quality, 0x18);
  EXPECT_EQ(nx::win::FileTimeToTicks(time), kConstructionTime) << "a missing time stamp is now";
}

TEST_F(TagValueHolderTest, AConversionThatFailsReturnsFalse) {
  CTagValue holder(u"C.D.T", 500, nullptr);
  VARIANT text{};
  text.vt = VT_BSTR;
  text.bstrVal = SysAllocString(u"not a number");
  const WORD good = CTagValue::kQualityGood;
  holder.OnUpdate(text, &good, nullptr);
  // Freed before the first read, so the text read back at the end has to be the holder's own copy.
  VariantClear(&text);
  VARIANT value{};
  WORD quality = 0;
  FILETIME time{};
  EXPECT_FALSE(holder.GetValue(&value, &quality, &time, VT_I4));
  // VT_EMPTY asks for the value in its stored type, so the text that could not become a VT_I4
  // still comes out; the caller frees it.
  ASSERT_TRUE(holder.GetValue(&value, &quality, &time, VT_EMPTY));
  EXPECT_EQ(CString(value.bstrVal), CString(u"not a number"));
  VariantClear(&value);
}

TEST_F(TagValueHolderTest, ConnectAttachesAndActivatesAtTheSourceTag) {
  CTag source(false);
  source.SetScanRate(2500);
  env.services.resolveTo = &source;
  {
    // The inner scope ends the holder while source and the call logs can still be examined.
    CTagValue holder(u"C.D.T", 500, nullptr);
    ASSERT_TRUE(holder.Connect());
    EXPECT_TRUE(holder.IsConnected());
    EXPECT_EQ(holder.GetScanRate(), 2500u) << "the source tag's rate";
    EXPECT_EQ(holder.GetTag(), &source);
    EXPECT_TRUE(source.IsActive());
    EXPECT_EQ(fixture.TakeCalls(), "fn_AddTag fn_StartScan");
    source.OnUpdate(Long(9), nullptr, nullptr);
    EXPECT_FALSE(holder.IsUpdated());
  }
  // The earlier TakeCalls emptied the log, so these are the calls of the destructor alone, in the
  // reverse order of attaching.
  EXPECT_EQ(fixture.TakeCalls(), "fn_StopScan fn_RemoveTag") << "destroying the holder disconnects it";
  EXPECT_FALSE(source.IsActive());
  EXPECT_EQ(env.services.itemCalls, (std::vector<std::string>{"resolve", "activate", "deactivate", "release"}));
}

TEST_F(TagValueHolderTest, AFailedActivationReleasesTheItem) {
  CTag source(false);
  env.services.resolveTo = &source;
  env.services.activationFails = true;
  CTagValue holder(u"C.D.T", 500, nullptr);
  EXPECT_FALSE(holder.Connect());
  EXPECT_FALSE(holder.IsConnected());
  // The reference taken while connecting has to be given back when the activation fails, or the
  // tag would stay in use.
  EXPECT_EQ(source.GetRefCount(), 0u);
  env.services.resolveTo = nullptr;
  EXPECT_FALSE(holder.Connect()) << "an ID that resolves to nothing";
}

}  // namespace
