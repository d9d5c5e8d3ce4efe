// A whole request cycle of the test driver in the host: reads of a block and of a single
// register, and a write, answered by the test devices through the fake port.
#include <gtest/gtest.h>

#include <algorithm>

#include "drivers/vallib_3/tests/driver_fixture.h"

namespace driver_tests {
namespace {

using test_driver::DecodeRequest;
using test_driver::kReadRequest;
using test_driver::kWriteRequest;

using RequestCycleTest = DriverTest;

TEST_F(RequestCycleTest, ScannedTagsGetTheDevicesValues) {
  devices_.SetRegister(1, 3, 1234);
  devices_.SetRegister(1, 4, 99);
  devices_.SetRegister(1, 700, 7);
  LoadAndStart();
  FakeTag& first = device_->AddTag(u"First", u"R3", DATATYPE_WORD, 100);
  FakeTag& second = device_->AddTag(u"Second", u"R4", DATATYPE_WORD, 100);
  FakeTag& single = device_->AddTag(u"Single", u"S700", DATATYPE_SHORT, 100);
  for (FakeTag* tag : {&first, &second, &single}) {
    ASSERT_TRUE(host_->AddTag(*tag));
    host_->StartScan(*tag);
  }
  for (int i = 0; i < 10 && single.reports.Count() == 0; ++i) ASSERT_TRUE(host_->Advance(100));
  ASSERT_TRUE(first.reports.WaitForCount(1));
  ASSERT_TRUE(second.reports.WaitForCount(1));
  ASSERT_TRUE(single.reports.WaitForCount(1));
  EXPECT_TRUE(first.reports.Events()[0].good);
  EXPECT_EQ(first.reports.Events()[0].number, 1234);
  EXPECT_EQ(second.reports.Events()[0].number, 99);
  EXPECT_EQ(single.reports.Events()[0].number, 7);
  EXPECT_EQ(single.reports.Events()[0].type, VT_I2);
  // The two block members came with one read of registers 3 and 4.
  const auto frames = host_->Ports().sent.Events();
  const auto blockRead = std::find_if(frames.begin(), frames.end(), [](const nx::driver_test::SentFrame& frame) {
    const auto request = DecodeRequest(frame.bytes);
    return request && request->function == kReadRequest && request->address == 3;
  });
  ASSERT_NE(blockRead, frames.end());
  EXPECT_EQ(DecodeRequest(blockRead->bytes)->count, 2);
}

TEST_F(RequestCycleTest, WriteReachesTheDeviceAndCompletes) {
  LoadAndStart();
  FakeTag& tag = device_->AddTag(u"Tag", u"S10", DATATYPE_WORD, 1000);
  ASSERT_TRUE(host_->AddTag(tag));
  ASSERT_TRUE(host_->WriteWord(tag, 4321, 77));
  ASSERT_TRUE(host_->Advance(10));
  ASSERT_TRUE(tag.writes.WaitForCount(1));
  EXPECT_EQ(tag.writes.Events()[0].handle, 77u);
  EXPECT_NE(tag.writes.Events()[0].result, 0);
  EXPECT_EQ(devices_.GetRegister(1, 10), 4321);
  const auto write = DecodeRequest(host_->Ports().sent.Events().front().bytes);
  ASSERT_TRUE(write.has_value());
  EXPECT_EQ(write->function, kWriteRequest);
}

}  // namespace
}  // namespace driver_tests
