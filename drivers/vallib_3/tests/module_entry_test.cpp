// The driver module as the server sees it: its load entry, information block, start and
// stop, version message and channel contexts.
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cstring>
#include <vector>

#include "common/contract/driver_info.h"
#include "drivers/vallib_3/tests/driver_fixture.h"
#include "platform/bytes/byte_reader.h"
#include "platform/resources/library.h"

namespace driver_tests {
namespace {

using namespace std::chrono_literals;

std::vector<BYTE> BlockWithSizeWord(DWORD size) {
  std::vector<BYTE> block(kDriverInfoSize, 0xA5);
  for (int i = 0; i < 4; ++i) block[i] = static_cast<BYTE>(size >> (8 * i));
  return block;
}

using ModuleEntryTest = DriverTest;

TEST_F(ModuleEntryTest, InformationBlockWithAnotherSizeWordIsRefusedUntouched) {
  Load();
  for (DWORD size : {1307u, 1309u, 0u}) {
    std::vector<BYTE> block = BlockWithSizeWord(size);
    const std::vector<BYTE> before = block;
    EXPECT_EQ(host_->Entry().GetDriverInfo(block.data()), 0) << size;
    EXPECT_EQ(block, before) << size;
  }
  EXPECT_EQ(host_->Entry().GetDriverInfo(nullptr), 0);
}

TEST_F(ModuleEntryTest, InformationBlockCarriesWhatTheDriverFilledIn) {
  Load();
  std::vector<BYTE> block = BlockWithSizeWord(kDriverInfoSize);
  ASSERT_EQ(host_->Entry().GetDriverInfo(block.data()), 1);
  nx::bytes::ByteReader in(block);
  _tagDRIVERINFO info;
  ASSERT_TRUE(ReadDriverInfo(in, info));
  EXPECT_EQ(std::u16string(info.szName), test_driver::kDriverName);
  EXPECT_EQ(std::u16string(info.szFamilyName), test_driver::kFamilyName);
  EXPECT_EQ(info.dwInterfaceType, kInterfaceFrameworkPort);
  EXPECT_EQ(info.dwMaxChannels, test_driver::kMaxChannels);
  EXPECT_EQ(info.dwDriverID, test_driver::kDriverId);
  EXPECT_EQ(info.dwBlockBufferSize, test_driver::kBlockBufferSize);
  // The framework's own flag comes with every block; the reserved tail stays zero.
  EXPECT_NE(info.dwFlags & kDriverFlagAutoDemotion, 0u);
  EXPECT_TRUE(std::all_of(block.begin() + 1128, block.end(), [](BYTE b) { return b == 0; }));
}

TEST_F(ModuleEntryTest, StopAnswersZeroUnlessStarted) {
  Load();
  EXPECT_EQ(host_->Entry().Stop(), 0);
  ASSERT_TRUE(host_->Start());
  EXPECT_EQ(host_->Entry().Stop(), 1);
  EXPECT_EQ(host_->Entry().Stop(), 0);
}

TEST_F(ModuleEntryTest, VersionIsLoggedAtTheFirstStartOnly) {
  Load();
  ASSERT_TRUE(host_->Start());
  ASSERT_TRUE(host_->Stop());
  ASSERT_TRUE(host_->Start());
  ASSERT_EQ(LogCount(test_driver::kVersionText), 1u);
  const auto lines = host_->Log().Events();
  const auto version = std::find_if(lines.begin(), lines.end(),
                                    [](const LogLine& line) { return line.text == test_driver::kVersionText; });
  EXPECT_EQ(version->source, test_driver::kDriverName);
  EXPECT_EQ(version->eventType, 0);
}

TEST_F(ModuleEntryTest, AStartTheDriverRefusesIsLoggedAndLeavesItStopped) {
  SetDriverSetting(u"FailStart", 1);
  Load();
  EXPECT_FALSE(host_->Start());
  EXPECT_EQ(host_->Log().CountIf([](const LogLine& line) {
    return line.text == u"Driver failed to initialize." && line.eventType == 2;
  }),
            1u);
  EXPECT_EQ(LogCount(test_driver::kVersionText), 0u);
  EXPECT_EQ(host_->Entry().Stop(), 0);
}

TEST_F(ModuleEntryTest, ContextsBeyondTheDriversMaximumAreRefused) {
  Load();
  ASSERT_TRUE(host_->Start());
  std::vector<FakeChannel*> channels;
  for (DWORD i = 0; i < test_driver::kMaxChannels; ++i) {
    channels.push_back(&host_->AddChannel(u"Channel"));
    host_->StartChannel(*channels.back());
  }
  FakeChannel& oneTooMany = host_->AddChannel(u"Extra");
  EXPECT_ANY_THROW(host_->StartChannel(oneTooMany));
  host_->StopChannel(*channels.front());
  EXPECT_NO_THROW(host_->StartChannel(oneTooMany));
}

TEST_F(ModuleEntryTest, TimerStopsPromptlyAndEveryThreadIsJoined) {
  LoadAndStart();
  FakeTag& tag = device_->AddTag(u"Tag", u"R1", DATATYPE_WORD, 100);
  ASSERT_TRUE(host_->AddTag(tag));
  host_->StartScan(tag);
  // The scan starts on the first pass; its new rate's first period begins 50 ms later.
  ASSERT_TRUE(host_->Advance(100));
  ASSERT_TRUE(host_->Advance(100));
  ASSERT_TRUE(tag.reports.WaitForCount(1));
  host_->Stop();  // the module's threads from an earlier test are gone by now
  const std::size_t baseline = ProcessThreadCount();

  ASSERT_TRUE(host_->Start());
  host_->StartChannel(*channel_);
  ASSERT_TRUE(host_->AddTag(tag));
  host_->StartScan(tag);
  ASSERT_TRUE(host_->Advance(100));
  EXPECT_GT(ProcessThreadCount(), baseline);  // the timer thread and the port's thread
  EXPECT_LT(TimeOf([&] { EXPECT_TRUE(host_->Stop()); }), 1000ms);
  EXPECT_TRUE(ThreadCountSettlesAt(baseline)) << ProcessThreadCount() << " threads, " << baseline << " before";
}

TEST_F(ModuleEntryTest, ReleasingAStartedModuleStopsItFirst) {
  const std::size_t baseline = ProcessThreadCount();
  const HMODULE module = LoadLibrary(test_driver::kModuleFileName);
  ASSERT_NE(module, nullptr);
  const auto start = reinterpret_cast<decltype(&fn_Start)>(GetProcAddress(module, "fn_Start"));
  ASSERT_EQ(start(nullptr, nullptr), 1);
  EXPECT_EQ(ProcessThreadCount(), baseline + 1);
  EXPECT_TRUE(FreeLibrary(module));
  EXPECT_TRUE(ThreadCountSettlesAt(baseline)) << ProcessThreadCount() << " threads, " << baseline << " before";
}

}  // namespace
}  // namespace driver_tests
