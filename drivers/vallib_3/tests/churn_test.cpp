// Starting and stopping the driver and its channels many times, with requests in flight,
// against devices that answer and one that never does: every stop returns within a bound
// and every thread started on the way is joined.
#include <gtest/gtest.h>

#include <chrono>

#include "drivers/vallib_3/tests/driver_fixture.h"

namespace driver_tests {
namespace {

using namespace std::chrono_literals;

constexpr int kRounds = 200;

using ChurnTest = DriverTest;

TEST_F(ChurnTest, DriverAndChannelsStartAndStopManyTimes) {
  devices_.SetSilent(2, true);
  Load();
  FakeChannel& answering = host_->AddChannel(u"Answering");
  FakeChannel& silent = host_->AddChannel(u"Silent");
  FakeTag& tag = answering.AddDevice(u"Device", test_driver::kModelName, 1).AddTag(u"Tag", u"R1", DATATYPE_WORD, 10);
  FakeTag& unanswered =
      silent.AddDevice(u"Device", test_driver::kModelName, 2).AddTag(u"Tag", u"R1", DATATYPE_WORD, 10);
  const std::size_t baseline = ProcessThreadCount();

  for (int round = 0; round < kRounds; ++round) {
    ASSERT_TRUE(host_->Start()) << round;
    for (FakeChannel* channel : {&answering, &silent}) host_->StartChannel(*channel);
    for (FakeTag* each : {&tag, &unanswered}) {
      ASSERT_TRUE(host_->AddTag(*each)) << round;
      host_->StartScan(*each);
      host_->WriteWord(*each, static_cast<WORD>(round), static_cast<DWORD>(round));
    }
    host_->Tick().Advance(20);  // the timer picks it up whenever its next pass comes
    if (round % 2 == 0) host_->StopChannel(silent);
    EXPECT_LT(TimeOf([&] { EXPECT_TRUE(host_->Stop()); }), 1000ms) << round;
    EXPECT_FALSE(tag.IsAttached()) << round;
    EXPECT_FALSE(unanswered.IsAttached()) << round;
  }
  EXPECT_TRUE(ThreadCountSettlesAt(baseline)) << ProcessThreadCount() << " threads, " << baseline << " before";
}

}  // namespace
}  // namespace driver_tests
