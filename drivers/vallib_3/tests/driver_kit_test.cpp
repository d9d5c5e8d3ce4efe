// The helpers every driver is made of: the background job that hands its result over once,
// after its work ended; the driver's fields in a scan tag's area; the name fields of the
// information block.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "drivers/vallib_3/background_job.h"
#include "drivers/vallib_3/driver_info_name.h"
#include "drivers/vallib_3/tag_fields.h"

namespace {

TEST(BackgroundJobTest, HandsTheResultOverOnceAfterTheWorkEnded) {
  std::promise<void> release;
  std::shared_future<void> released = release.get_future().share();
  CBackgroundJob<std::unique_ptr<int>> job;
  EXPECT_FALSE(job.TakeResult().has_value()) << "no job started";
  ASSERT_TRUE(job.Start([released] {
    released.wait();
    return std::make_unique<int>(42);
  }));
  EXPECT_TRUE(job.Running());
  EXPECT_FALSE(job.Start([] { return std::make_unique<int>(0); })) << "one job at a time";
  EXPECT_FALSE(job.TakeResult().has_value()) << "the work still runs";
  release.set_value();
  std::optional<std::unique_ptr<int>> result;
  for (int i = 0; i < 1000 && !result; ++i) {
    result = job.TakeResult();
    if (!result) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  ASSERT_TRUE(result.has_value());
  EXPECT_EQ(**result, 42);
  EXPECT_FALSE(job.Running());
  EXPECT_FALSE(job.TakeResult().has_value()) << "handed over once";
}

struct Fields {
  int kind;
  void* item;
  WORD reg;
};

TEST(TagFieldsTest, SetFieldsReplaceTheAreaAndTravelWithACopiedRecord) {
  CScanTag record;
  EXPECT_EQ(TagFields<Fields>(record).item, nullptr) << "a record that never got fields reads empty";
  std::fill(std::begin(record.driverArea), std::end(record.driverArea), BYTE{0xEE});
  int item = 0;
  SetTagFields(record, Fields{.kind = 3, .item = &item, .reg = 7});
  EXPECT_EQ(record.driverArea[kScanTagDriverAreaSize - 1], 0) << "the bytes past the fields are cleared";
  TagFields<Fields>(record).reg = 9;
  const CScanTag block = record;
  EXPECT_EQ(TagFields<Fields>(block).kind, 3);
  EXPECT_EQ(TagFields<Fields>(block).item, &item);
  EXPECT_EQ(TagFields<Fields>(block).reg, 9);
}

TEST(DriverInfoNameTest, NamesAreCutToTheFieldAndAlwaysTerminated) {
  _tagDRIVERINFO info;
  const std::u16string longName(kDriverNameUnits + 10, u'x');
  SetDriverInfoName(info.szName, longName.c_str());
  EXPECT_EQ(std::u16string(info.szName), longName.substr(0, kDriverNameUnits - 1));
  SetDriverInfoName(info.szName, u"Modbus Serial");
  EXPECT_EQ(std::u16string(info.szName), u"Modbus Serial");
  SetDriverInfoName(info.szFamilyName, nullptr);
  EXPECT_EQ(info.szFamilyName[0], 0);
}

}  // namespace
