#include "drivers/ab_pccc/tests/sim/cards/mailbox_card.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace nx::sim {
namespace {

using namespace mailbox;
using Bytes = std::vector<std::uint8_t>;

template <typename Change>
MailboxCardScript Script(Change change) {
  MailboxCardScript script;
  change(script);
  return script;
}

void LoadImage(VirtualMailboxCard& card, ImageRole role) {
  for (std::size_t i = 0; i < kImageMagic.size(); ++i) card.Write(i, kImageMagic[i]);
  card.Write(kImageMagic.size(), static_cast<std::uint8_t>(role));
}

void Enable(VirtualMailboxCard& card) {
  card.Write(0, kLoadBlockMark);
  card.Write(kEnableResult, 0xFF);
  card.Write(kRun, 1);
  card.Step();
}

void PostRequest(VirtualMailboxCard& card, std::uint8_t destination, const Bytes& message) {
  card.WriteWord(kRequestLength, static_cast<std::uint16_t>(message.size() + 6));
  card.Write(kRequestDestination, destination);
  for (std::size_t i = 0; i < message.size(); ++i) card.Write(kRequestMessage + i, message[i]);
  card.Write(kRequestState + 1, 0);
  card.Write(kRequestState, 0);
  card.Step();
}

TEST(VirtualMailboxCard, AnswersTheStartUpRegisters) {
  struct Case {
    const char* name;
    MailboxCardScript script;
    std::size_t offset;
    std::uint8_t expected;
  };
  const Case cases[] = {
      {"halt acknowledged", {}, kHaltAck, 0xFF},
      {"halt ignored", Script([](MailboxCardScript& s) { s.answersHalt = false; }), kHaltAck, 0x00},
      {"test image passes", {}, kTestResult, 0},
      {"test image fails", Script([](MailboxCardScript& s) { s.testImageResult = 3; }), kTestResult, 3},
      {"key image done", {}, kKeyImageResult, 0},
      {"key image fails", Script([](MailboxCardScript& s) { s.keyImageResult = 7; }), kKeyImageResult, 7},
      {"enable answered", {}, kEnableResult, 0x00},
      {"enable ignored", Script([](MailboxCardScript& s) { s.answersEnable = false; }), kEnableResult, 0xFF},
  };
  for (const Case& c : cases) {
    VirtualMailboxCard card(c.script);
    if (c.offset == kHaltAck) {
      card.Write(kHaltRequest, 1);
      card.Step();
    } else if (c.offset == kEnableResult) {
      Enable(card);
      EXPECT_EQ(card.Online(), c.expected == 0) << c.name;
    } else {
      LoadImage(card, c.offset == kTestResult ? ImageRole::Test : ImageRole::Key);
      card.Write(c.offset, 0xEE);
      card.Write(kRun, 1);
      card.Step();
      if (c.offset == kTestResult) {
        EXPECT_EQ(card.Read(kTestDone), 1) << c.name;
      }
    }
    EXPECT_EQ(card.Read(c.offset), c.expected) << c.name;
  }
}

TEST(VirtualMailboxCard, EchoesTheKeyRegister) {
  struct Case {
    bool ktx;
    std::uint8_t low, high;
    std::uint16_t expected;
  };
  const Case cases[] = {
      {false, 0xBB, 0xCC, 0xCCBB},
      {false, 0xAA, 0x55, 0x55AA},
      {true, 0xBB, 0xCC, 0xCCBB},
      {true, 0xAA, 0x55, 0xFFAA},
      {false, 0, 0, 0},
  };
  for (const Case& c : cases) {
    VirtualMailboxCard card(Script([&](MailboxCardScript& s) { s.ktxKey = c.ktx; }));
    card.Write(kKeyLow, c.low);
    card.Write(kKeyHigh, c.high);
    EXPECT_EQ(card.ReadWord(kKeyReadBack), c.expected) << c.ktx << " " << int(c.low);
  }
}

TEST(VirtualMailboxCard, LoaderTakesChunksWithItsScriptedStatus) {
  VirtualMailboxCard card(Script([](MailboxCardScript& s) { s.loaderStatuses = {1, 0, 9}; }));
  LoadImage(card, ImageRole::Loader);
  card.WriteWord(kChunkLength, 1920);
  card.Write(kRun, 1);
  card.Step();
  EXPECT_EQ(card.Read(kLoaderHandshake), 1);
  EXPECT_EQ(card.Read(kLoaderStatus), 1);
  // The pass starts again with half the chunk size.
  card.WriteWord(kChunkLength, 960);
  card.Write(kRun, 1);
  card.Step();
  EXPECT_EQ(card.Read(kLoaderStatus), 0);
  card.WriteWord(kChunkLength, 960);
  card.Write(kLoaderHandshake, 0);
  card.Step();
  EXPECT_EQ(card.Read(kLoaderHandshake), 1);
  EXPECT_EQ(card.Read(kLoaderStatus), 9);
  card.Step();  // nothing posted: nothing taken
  EXPECT_EQ(card.Chunks(), (std::vector<std::uint16_t>{1920, 960, 960}));
  card.Write(kStop, 1);
  card.Write(kLoaderHandshake, 0);
  card.Step();
  EXPECT_EQ(card.Chunks().size(), 3u);
}

TEST(VirtualMailboxCard, CarriesRequestsAndRepliesInBothNetworkForms) {
  const Bytes request{0x0F, 0x00, 0x05, 0x40, 0xA2, 0x02, 0x07, 0x89, 0x00, 0x00};
  const Bytes reply{0x4F, 0x00, 0x05, 0x40, 0x34, 0x12};
  struct Case {
    CardNetwork network;
    std::size_t source;
    std::size_t message;
    std::uint16_t length;
  };
  const Case cases[] = {
      {CardNetwork::DhPlus, kReplySourceDhPlus, kReplyMessageDhPlus, 8},
      {CardNetwork::Dh485, kReplySourceDh485, kReplyMessageDh485, 11},
  };
  for (const Case& c : cases) {
    Bytes seen;
    VirtualMailboxCard card(Script([&](MailboxCardScript& s) { s.network = c.network; }),
                            [&](std::uint8_t destination, std::span<const std::uint8_t> m) {
                              EXPECT_EQ(destination, 7);
                              seen.assign(m.begin(), m.end());
                              return std::optional<Bytes>(reply);
                            });
    Enable(card);
    ASSERT_EQ(card.Read(kRequestState), 1);
    PostRequest(card, 7, request);
    EXPECT_EQ(seen, request);
    EXPECT_EQ(card.Read(kRequestState), 1);
    EXPECT_EQ(card.Read(kRequestState + 1), 1);
    EXPECT_EQ(card.Read(kReplyState), 1);
    EXPECT_EQ(card.Read(kReplyState + 1), 1);
    EXPECT_EQ(card.ReadWord(kReplyLength), c.length);
    EXPECT_EQ(card.Read(c.source), 7);
    for (std::size_t i = 0; i < reply.size(); ++i) EXPECT_EQ(card.Read(c.message + i), reply[i]);
  }
}

TEST(VirtualMailboxCard, BusyMailboxKeepsTheRequestAndSilenceSendsNoReply) {
  VirtualMailboxCard card(Script([](MailboxCardScript& s) { s.mailboxBusy = true; }),
                          [](std::uint8_t, std::span<const std::uint8_t>) { return std::optional<Bytes>(); });
  Enable(card);
  PostRequest(card, 1, {0x0F, 0x00, 0x01, 0x00, 0xA2});
  EXPECT_EQ(card.Read(kRequestState), 0);
  EXPECT_EQ(card.RequestsTaken(), 0u);
  card.SetMailboxBusy(false);
  card.Step();
  EXPECT_EQ(card.Read(kRequestState), 1);
  EXPECT_EQ(card.RequestsTaken(), 1u);
  EXPECT_EQ(card.Read(kReplyState), 0);
}

TEST(VirtualMailboxCard, EmulatorThreadAnswersWhileThePcWrites) {
  VirtualMailboxCard card({});
  card.Start();
  card.Write(kHaltRequest, 1);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (card.Read(kHaltAck) != 0xFF && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  EXPECT_EQ(card.Read(kHaltAck), 0xFF);
  card.Stop();
  card.Stop();
}

}  // namespace
}  // namespace nx::sim
