// The mailbox kind's global data cache against the tests' mailbox library: the poll thread
// waits while no global data tag exists, then reads the nodes that publish; a node that stops
// publishing keeps its words until its next read fails; only the own node is written.
#include "drivers/modbus/common/mbplus/global_data.h"

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <thread>

#include "drivers/modbus/common/mbplus/tests/stand_in_folder.h"
#include "tests/sim/call_site.h"
#include "tests/support/wait_until.h"

namespace nx::mbplus::test {
namespace {

using enum Present;
using namespace std::chrono_literals;

class GlobalDataTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_mailbox = LoadLibrary(m_folder.Folder().Wide("peermbxx.edl").c_str());
    ASSERT_NE(m_mailbox, nullptr);
    m_publish = reinterpret_cast<MbplusStandInGlobalDataFunction>(GetProcAddress(m_mailbox, "MbplusStandInGlobalData"));
    ASSERT_NE(m_publish, nullptr);
    ASSERT_TRUE(m_network.Bind(m_folder.Path()));
  }
  void TearDown() override {
    for (int node = 1; node <= 64; ++node) m_publish(node, nullptr, 0);
    m_network.Unbind();
    FreeLibrary(m_mailbox);
  }

  nx::sim::CallSite& Calls() {
    using CallsFunction = nx::sim::CallSite* (*)();
    return *reinterpret_cast<CallsFunction>(GetProcAddress(m_mailbox, "StandInCalls"))();
  }
  // Waits until the poll thread has read the node `rounds` more times.
  bool WaitForReads(std::size_t more) {
    const std::size_t target = Calls().Count("MBX_READ_GLOBAL_DATA_WAIT") + more;
    return Calls().WaitForCount("MBX_READ_GLOBAL_DATA_WAIT", target, 5s);
  }

  StandInFolder m_folder{{.mbx = Whole}};
  HMODULE m_mailbox = nullptr;
  MbplusStandInGlobalDataFunction m_publish = nullptr;
  CMbpNetwork m_network;
  std::shared_ptr<nx::sync::Event> m_enable =
      std::make_shared<nx::sync::Event>(nx::sync::Event::Kind::ManualReset, false);
};

TEST_F(GlobalDataTest, WithoutGlobalDataTagsThePollThreadLeavesTheAdapterAlone) {
  const std::size_t before = Calls().Count("MBX_GET_DEVICE_STATS");
  CMbpGlobalData cache(m_network, 0, m_enable);
  ASSERT_TRUE(cache.Start());
  std::this_thread::sleep_for(400ms);
  EXPECT_EQ(Calls().Count("MBX_GET_DEVICE_STATS"), before);
  EXPECT_FALSE(cache.IsValid(5));
}

TEST_F(GlobalDataTest, ReadsThePublishingNodesAndKeepsAStoppedNodesLastWords) {
  const std::array<BYTE, 8> words{1, 2, 3, 4, 5, 6, 7, 8};
  m_publish(5, words.data(), static_cast<int>(words.size()));
  m_publish(40, words.data(), 4);
  CMbpGlobalData cache(m_network, 0, m_enable);
  ASSERT_TRUE(cache.Start());
  m_enable->Set();
  ASSERT_TRUE(WaitForReads(4));
  EXPECT_EQ(cache.OwnNode(), 1);
  ASSERT_TRUE(cache.IsValid(5));
  std::array<BYTE, 64> read{};
  EXPECT_EQ(cache.Read(5, read.data(), read.size()), 8);
  EXPECT_TRUE(std::equal(words.begin(), words.end(), read.begin()));
  EXPECT_EQ(cache.Read(40, read.data(), read.size()), 4);
  EXPECT_FALSE(cache.IsValid(6));
  EXPECT_EQ(cache.Read(65, read.data(), read.size()), -1);

  // Node 5 stops publishing: its words stay; listed again but failing, it is invalid.
  m_publish(5, nullptr, 0);
  ASSERT_TRUE(WaitForReads(2));
  EXPECT_TRUE(cache.IsValid(5));
  m_publish(5, nullptr, -1);
  ASSERT_TRUE(nx::test::WaitUntil([&] { return !cache.IsValid(5); }));
  EXPECT_EQ(cache.Read(5, read.data(), read.size()), 0);
  EXPECT_TRUE(cache.IsValid(40));

  // Released tags stop the polls.
  m_enable->Reset();
  std::this_thread::sleep_for(300ms);
  const std::size_t polls = Calls().Count("MBX_GET_DEVICE_STATS");
  std::this_thread::sleep_for(400ms);
  EXPECT_EQ(Calls().Count("MBX_GET_DEVICE_STATS"), polls);
}

TEST_F(GlobalDataTest, OnlyTheOwnNodesWordsAreWritten) {
  CMbpGlobalData cache(m_network, 2, m_enable);
  ASSERT_TRUE(cache.Start());
  const std::array<BYTE, 4> data{0x34, 0x12, 0x78, 0x56};
  EXPECT_FALSE(cache.Write(3, 0, data)) << "the own node is not known before the first poll";
  m_enable->Set();
  ASSERT_TRUE(nx::test::WaitUntil([&] { return cache.OwnNode() == 3; }));
  EXPECT_FALSE(cache.Write(5, 0, data));
  EXPECT_FALSE(cache.Write(3, 31, data)) << "past word 32";
  ASSERT_TRUE(cache.Write(3, 30, data));
  // Adapter 2's mailbox, byte offset 60, the data and its 4 bytes.
  const std::string call = Calls().LastCall();
  EXPECT_EQ(call.substr(0, 33), "MBX_WRITE_GLOBAL_DATA @258 0 60 @") << call;
  EXPECT_EQ(call.substr(call.size() - 2), " 4") << call;
}

TEST_F(GlobalDataTest, AnAdapterThatDoesNotOpenHasNoCache) {
  CMbpGlobalData cache(m_network, 7, m_enable);
  EXPECT_FALSE(cache.Start());
}

}  // namespace
}  // namespace nx::mbplus::test
