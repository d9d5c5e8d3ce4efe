#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>

#include "dde_peers.h"
#include "platform/dde/ddeml.h"

namespace {

using namespace std::chrono_literals;
using nx::dde::testing::CallbackSlot;
using nx::dde::testing::Client;
using nx::dde::testing::TextData;
using nx::dde::testing::TextServer;
using nx::dde::testing::Transaction;

TEST(SynchronousCallTest, ABlockedCallbackTimesOutTheClientsCall) {
  TextServer server;
  Client client;
  const HCONV conversation = client.Connect(u"Server", u"Topic");
  std::promise<void> release;
  std::shared_future<void> released = release.get_future().share();
  std::atomic<bool> entered{false};
  server.Run([&] {
    server.beforeAnswer = [&] {
      entered = true;
      released.wait();
    };
  });

  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(client.Request(conversation, u"Item", 200), std::nullopt);
  EXPECT_GE(std::chrono::steady_clock::now() - start, 200ms);
  EXPECT_EQ(DdeGetLastError(client.Id()), DMLERR_DATAACKTIMEOUT);
  EXPECT_TRUE(entered);

  release.set_value();
  server.Run([&] { server.beforeAnswer = nullptr; });  // the late answer has been dropped
  server.SetValue("next");
  EXPECT_EQ(client.Request(conversation, u"Item"), "next");
}

TEST(SynchronousCallTest, AServerOnTheClientsThreadAnswersWhileTheClientWaits) {
  DWORD serverId = 0;
  CallbackSlot slot([&](const Transaction& t) -> HDDEDATA {
    if (t.type == XTYP_CONNECT) return reinterpret_cast<HDDEDATA>(static_cast<std::uintptr_t>(TRUE));
    if (t.type == XTYP_REQUEST) return TextData(serverId, "here");
    return nullptr;
  });
  ASSERT_EQ(DdeInitializeW(&serverId, slot.Function(), APPCLASS_STANDARD, 0), DMLERR_NO_ERROR);
  const HSZ service = DdeCreateStringHandleW(serverId, u"Local", CP_WINUNICODE);
  ASSERT_NE(DdeNameService(serverId, service, nullptr, DNS_REGISTER), nullptr);
  {
    Client client;
    const HCONV conversation = client.Connect(u"Local", u"Any");
    ASSERT_NE(conversation, nullptr);
    EXPECT_EQ(client.Request(conversation, u"Item"), "here");
    DWORD id = 0;
    ASSERT_NE(
        DdeClientTransaction(nullptr, 0, conversation, client.Name(u"Item"), CF_TEXT, XTYP_REQUEST, TIMEOUT_ASYNC, &id),
        nullptr);
    ASSERT_TRUE(client.Seen().PumpForCount(XTYP_XACT_COMPLETE, 1));
    EXPECT_EQ(client.Seen().Of(XTYP_XACT_COMPLETE).at(0).data, std::string("here", 5));
  }
  EXPECT_TRUE(DdeUninitialize(serverId));
}

TEST(SynchronousCallTest, AnswersFollowTheOwnershipOfTheirBlocks) {
  DWORD ownerId = 0;
  HDDEDATA answer = nullptr;
  CallbackSlot slot([&](const Transaction& t) -> HDDEDATA {
    return t.type == XTYP_CONNECT ? reinterpret_cast<HDDEDATA>(static_cast<std::uintptr_t>(TRUE)) : answer;
  });
  ASSERT_EQ(DdeInitializeW(&ownerId, slot.Function(), APPCLASS_STANDARD, 0), DMLERR_NO_ERROR);
  DdeNameService(ownerId, DdeCreateStringHandleW(ownerId, u"Owner", CP_WINUNICODE), nullptr, DNS_REGISTER);
  {
    Client client;
    const HCONV conversation = client.Connect(u"Owner", u"Any");

    // An app-owned block stays with its owner; every answer hands out a copy.
    answer = TextData(ownerId, "kept", HDATA_APPOWNED);
    for (int i = 0; i < 2; ++i) EXPECT_EQ(client.Request(conversation, u"Item"), "kept");
    EXPECT_EQ(nx::dde::testing::BytesOf(answer), std::string("kept", 5));
    EXPECT_TRUE(DdeFreeDataHandle(answer));

    // Any other block goes with the answer: the owner's handle is spent.
    answer = TextData(ownerId, "once");
    EXPECT_EQ(client.Request(conversation, u"Item"), "once");
    EXPECT_EQ(DdeGetData(answer, nullptr, 0, 0), 0u);
    EXPECT_EQ(client.Request(conversation, u"Item"), std::nullopt);
    EXPECT_EQ(DdeGetLastError(client.Id()), DMLERR_NOTPROCESSED);
  }
  EXPECT_TRUE(DdeUninitialize(ownerId));
}

}  // namespace
