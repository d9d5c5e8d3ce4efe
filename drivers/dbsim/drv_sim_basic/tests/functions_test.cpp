#include "drivers/dbsim/sim_common/functions.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <thread>
#include <vector>

#include "common/values/datatype.h"
#include "drivers/dbsim/sim_common/function_address.h"
#include "drivers/dbsim/sim_common/function_table.h"
#include "drivers/vallib_3/variant_value.h"
#include "platform/win/clock.h"

namespace nx::dbsim {
namespace {

SimFunctionParams ParamsOf(const char16_t* address, int type = DATATYPE_DEFAULT) {
  CSimAddress result;
  EXPECT_EQ(ParseSimFunction(address, result, type), 0);
  return result.function;
}

double NumberOf(const CSimFunction& item) {
  CVariantValue value;
  EXPECT_TRUE(item.GetValue(value));
  return value.GetDouble();
}

CString TextOf(const CSimFunction& item) {
  CVariantValue value;
  EXPECT_TRUE(item.GetValue(value));
  CString text;
  CVariantValue::ValueToText(value, text);
  return text;
}

// The values an item shows at its creation and after each of `updates` updates, stepping it
// by 10 ms as the update thread does.
std::vector<double> Sequence(CSimFunction& item, int rate, int updates) {
  std::vector<double> values{NumberOf(item)};
  for (int update = 0; update < updates; ++update) {
    for (int step = 0; step < (rate + 9) / 10; ++step) item.Elapse(10);
    values.push_back(NumberOf(item));
  }
  return values;
}

TEST(SimFunctions, RampClimbsFallsAndWraps) {
  CSimRamp up(u"k", ParamsOf(u"RAMP (100, 0, 10, 1)"));
  EXPECT_EQ(Sequence(up, 100, 13), (std::vector<double>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 0, 1, 2}));
  CSimRamp down(u"k", ParamsOf(u"RAMP (100, 0, 10, -1)"));
  EXPECT_EQ(Sequence(down, 100, 12), (std::vector<double>{0, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0, 10}));
  CSimRamp flat(u"k", ParamsOf(u"RAMP (100, 0, 10, 0)"));
  EXPECT_EQ(Sequence(flat, 100, 3), (std::vector<double>{0, 0, 0, 0}));
}

TEST(SimFunctions, UpdatesComeWhenTheCountdownRunsOut) {
  CSimRamp ramp(u"k", ParamsOf(u"RAMP (25, 0, 10, 1)"));
  ramp.Elapse(10);
  ramp.Elapse(10);
  EXPECT_EQ(NumberOf(ramp), 0);
  ramp.Elapse(10);  // 25 ms: three steps; the overshoot is dropped
  EXPECT_EQ(NumberOf(ramp), 1);
  for (int step = 0; step < 2; ++step) ramp.Elapse(10);
  EXPECT_EQ(NumberOf(ramp), 1);
  ramp.Elapse(10);
  EXPECT_EQ(NumberOf(ramp), 2);
}

TEST(SimFunctions, SineAdvancesTenMillisecondsPerUpdate) {
  const SimFunctionParams params = ParamsOf(u"SINE (100, -40, 40, 0.05, 0)");
  CSimSine sine(u"k", params);
  const std::vector<double> values = Sequence(sine, 100, 3);
  EXPECT_DOUBLE_EQ(values[0], 0);
  for (int update = 1; update <= 3; ++update) {
    const double t = 10.0 * update;
    EXPECT_DOUBLE_EQ(values[update], std::sin(t * 0.001 * 0.05 * 6.28318) * 40 + 0);
  }

  CSimSine shifted(u"k", ParamsOf(u"SINE (2000, 0, 1, 1, 90)"));
  const double start = NumberOf(shifted);
  EXPECT_LT(start, 1.0);
  EXPECT_GT(start, 0.999999);
}

TEST(SimFunctions, UserShowsItsValuesInTurn) {
  CSimUser onOff(u"k", ParamsOf(u"USER (500, on, off)"));
  std::vector<CString> shown;
  for (int update = 0; update < 4; ++update) {
    shown.push_back(TextOf(onOff));
    for (int step = 0; step < 50; ++step) onOff.Elapse(10);
  }
  EXPECT_EQ(shown, (std::vector<CString>{u"on", u"off", u"on", u"off"}));

  CSimUser escaped(u"k", ParamsOf(u"USER (500, a\\,b, c)"));
  EXPECT_EQ(TextOf(escaped), CString(u"a,b"));

  CSimUser numbers(u"k", ParamsOf(u"USER (10, 1, 2.5, 3)"));
  EXPECT_EQ(Sequence(numbers, 10, 3), (std::vector<double>{1, 2.5, 3, 1}));

  CSimUser empty(u"k", ParamsOf(u"USER (10,"));
  empty.Elapse(10);
  EXPECT_EQ(TextOf(empty), CString(u""));
}

TEST(SimFunctions, RandomStaysWithinItsLimitsAndRepeats) {
  const SimFunctionParams params = ParamsOf(u"RANDOM (10, 0, 9)");
  CRuntimeRandom first;
  CSimRandom item(u"k", params, first);
  const std::vector<double> values = Sequence(item, 10, 200);
  EXPECT_EQ(values[0], 0);
  for (double value : values) {
    EXPECT_GE(value, 0);
    EXPECT_LE(value, 9);
    const double fraction = value - std::floor(value);
    bool known = fraction == 0 || value == 9;
    for (int m = 1; m <= 8 && !known; ++m) known = std::abs(fraction - (1.0 / m - std::floor(1.0 / m))) < 1e-9;
    EXPECT_TRUE(known) << value;
  }
  // The generator starts as if seeded with 1: every start repeats the values.
  CRuntimeRandom again;
  CSimRandom repeat(u"k", params, again);
  EXPECT_EQ(Sequence(repeat, 10, 200), values);
  // 41 % 10 = 1 and 18467 % 9 = 8 make the first update 1 + 1/8.
  EXPECT_DOUBLE_EQ(values[1], 1.125);
}

TEST(SimFunctions, RuntimeRandomSequence) {
  CRuntimeRandom random;
  EXPECT_EQ(random.Next(), 41);
  EXPECT_EQ(random.Next(), 18467);
  EXPECT_EQ(random.Next(), 6334);
}

class FunctionTableTest : public ::testing::Test {
 protected:
  nx::win::SimulatedTick tick_{5000};
  nx::win::ScopedTickSource tickScope_{tick_};
};

double ReadNumber(CSimFunctionTable& table, CSimFunction* item) {
  CVariantValue value;
  EXPECT_TRUE(table.ReadValue(item, value));
  return value.GetDouble();
}

TEST_F(FunctionTableTest, ItemsAreSharedByKeyAndDeletedWithTheirLastTag) {
  CSimFunctionTable table;
  const SimFunctionParams params = ParamsOf(u"RAMP (100, 0, 10, 1)");
  CSimFunction* first = table.GetItem(u"Channel1.Device1-RAMP (100, 0, 10, 1)", params);
  CSimFunction* second = table.GetItem(u"channel1.device1-ramp (100, 0, 10, 1)", params);
  CSimFunction* other = table.GetItem(u"Channel1.Device2-RAMP (100, 0, 10, 1)", params);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first, second);
  EXPECT_NE(first, other);
  EXPECT_EQ(table.GetCount(), 2);
  EXPECT_EQ(first->GetRefCount(), 2u);

  table.ReleaseItem(second);
  EXPECT_EQ(table.GetCount(), 2);
  table.ReleaseItem(first);
  EXPECT_EQ(table.GetCount(), 1);
  EXPECT_EQ(table.GetItem(u"key", SimFunctionParams{}), nullptr);  // no function
  table.ReleaseItem(other);
  EXPECT_EQ(table.GetCount(), 0);
}

TEST_F(FunctionTableTest, ReadsSeeEveryStepOfTheTick) {
  CSimFunctionTable table;
  CSimFunction* ramp = table.GetItem(u"a", ParamsOf(u"RAMP (100, 0, 10, 1)"));
  CSimFunction* sine = table.GetItem(u"b", ParamsOf(u"SINE (100, -40, 40, 0.05, 0)"));
  EXPECT_EQ(ReadNumber(table, ramp), 0);
  for (int update = 1; update <= 12; ++update) {
    tick_.Advance(100);
    EXPECT_EQ(ReadNumber(table, ramp), update % 11);
    EXPECT_DOUBLE_EQ(ReadNumber(table, sine), std::sin(10.0 * update * 0.001 * 0.05 * 6.28318) * 40);
  }
  tick_.Advance(95);  // not a whole step more than nine
  EXPECT_EQ(ReadNumber(table, ramp), 1);
  tick_.Advance(5);
  EXPECT_EQ(ReadNumber(table, ramp), 2);
  // A jump of an hour is cut to a minute of steps.
  tick_.Advance(3'600'000);
  EXPECT_EQ(ReadNumber(table, ramp), (2 + 600) % 11);
  table.ReleaseItem(ramp);
  table.ReleaseItem(sine);
}

// A catch-up with a tick read before a read stepped the items further (the update thread
// waiting for the lock meanwhile) neither steps them again nor sets the last step back.
TEST_F(FunctionTableTest, AStaleTickStepsNothing) {
  CSimFunctionTable table;
  table.Lock();  // keeps the update thread out
  CSimFunction* ramp = table.GetItem(u"a", ParamsOf(u"RAMP (100, 0, 10, 1)"));
  for (const DWORD behind : {DWORD{100}, CSimFunctionTable::kMaxCatchUpMs}) {
    const double before = ReadNumber(table, ramp);
    tick_.Advance(behind);
    EXPECT_EQ(ReadNumber(table, ramp), static_cast<int>(before + behind / 100) % 11);
    const double stepped = ReadNumber(table, ramp);
    table.CatchUp(GetTickCount() - behind);
    EXPECT_EQ(ReadNumber(table, ramp), stepped);
  }
  tick_.Advance(100);
  EXPECT_EQ(ReadNumber(table, ramp), (1 + 600 + 1) % 11);
  table.ReleaseItem(ramp);
  table.Unlock();
}

TEST_F(FunctionTableTest, UpdateThreadStepsOnTheTick) {
  CSimFunctionTable table;
  CSimFunction* ramp = table.GetItem(u"a", ParamsOf(u"RAMP (10, 0, 1000, 1)"));
  tick_.Advance(50);
  // The thread catches up by itself: wait until it has, without reading (reads catch up too).
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  double seen = 0;
  while (seen < 5 && std::chrono::steady_clock::now() < deadline) {
    table.Lock();
    CVariantValue value;
    ramp->GetValue(value);
    seen = value.GetDouble();
    table.Unlock();
    std::this_thread::yield();
  }
  EXPECT_EQ(seen, 5);
  table.ReleaseItem(ramp);
}

}  // namespace
}  // namespace nx::dbsim
