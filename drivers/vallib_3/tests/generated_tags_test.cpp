// Automatic tag generation: the server waits in OnAddTags while its user-interface thread
// inserts the tags, and that thread calls into the driver (fn_AddTag) meanwhile. The
// hand-over must therefore come while the driver holds none of its locks.
#include <gtest/gtest.h>

#include <chrono>
#include <future>

#include "drivers/vallib_3/tests/driver_fixture.h"

namespace driver_tests {
namespace {

using namespace std::chrono_literals;

class GeneratedTagsTest : public DriverTest {
 protected:
  // While the channel takes generated tags, another thread adds `tag` to the driver, as
  // the server's insertion would; records whether that came through within a bound.
  void InsertDuringHandOver(FakeChannel& channel, FakeTag& tag) {
    channel.onAddTags = [this, &tag](CTagDatabaseContainer*) {
      auto added = std::async(std::launch::async, [this, &tag] { return host_->AddTag(tag); });
      insertedInTime_ = added.wait_for(2s) == std::future_status::ready && added.get();
    };
  }

  bool insertedInTime_ = false;
};

TEST_F(GeneratedTagsTest, DriverHandsTagsOverAfterItsPass) {
  LoadAndStart();
  FakeTag& tag = device_->AddTag(u"Inserted", u"R0", DATATYPE_WORD, 100);
  InsertDuringHandOver(*channel_, tag);
  host_->Entry().AutoGenerateTagDatabase(channel_, device_);
  ASSERT_TRUE(channel_->generatedTags.WaitForCount(1));
  const auto handed = channel_->generatedTags.Events().front();
  EXPECT_FALSE(handed.failed);
  EXPECT_EQ(handed.device, device_);
  EXPECT_EQ(handed.addresses, (std::vector<std::u16string>{u"R0", u"R1"}));
  EXPECT_TRUE(insertedInTime_);
}

TEST_F(GeneratedTagsTest, ChannelWithoutContextGetsTheFailureWithoutLocksHeld) {
  LoadAndStart();
  FakeTag& tag = device_->AddTag(u"Inserted", u"R0", DATATYPE_WORD, 100);
  FakeChannel& stopped = host_->AddChannel(u"Stopped");
  FakeDevice& device = stopped.AddDevice(u"Device", test_driver::kModelName, 2);
  InsertDuringHandOver(stopped, tag);
  host_->Entry().AutoGenerateTagDatabase(&stopped, &device);
  ASSERT_EQ(stopped.generatedTags.Count(), 1u);
  const auto handed = stopped.generatedTags.Events().front();
  EXPECT_TRUE(handed.failed);
  EXPECT_EQ(handed.device, &device);
  EXPECT_EQ(handed.message, u"Tag generation initialization failed.");
  EXPECT_TRUE(handed.addresses.empty());
  EXPECT_TRUE(insertedInTime_);
}

}  // namespace
}  // namespace driver_tests
