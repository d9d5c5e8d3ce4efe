/*
 * Stresses the start and end of instances and conversations while work is under way. The first
 * test varies who ends a conversation with links and transactions pending; the second has several
 * client threads connect to one server and then checks that connections and disconnections
 * balance.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "dde_peers.h"
#include "platform/dde/ddeml.h"

namespace {

using nx::dde::testing::Client;
using nx::dde::testing::TextServer;

// Instances end with conversations open, links running and transactions still on their way,
// ended in turn by the client, by the server and by disconnection.
TEST(ChurnTest, InstancesAndConversationsComeAndGoWithWorkInFlight) {
  // The three endings take turns, so 150 rounds give each of them 50.
  for (int round = 0; round < 150; ++round) {
    TextServer server;
    Client client;
    const HCONV first = client.Connect(u"Server", u"Topic");
    const HCONV second = client.Connect(u"Server", u"Topic");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    ASSERT_NE(client.Transact(first, u"Item", XTYP_ADVSTART), nullptr);
    ASSERT_NE(client.Transact(second, u"Item", XTYP_ADVSTART | XTYPF_ACKREQ), nullptr);
    server.PostAdvise(nullptr, nullptr);
    DWORD id = 0;
    const BYTE value[] = "1";
    // The completions of this poke and the request below are not awaited, so they may still be
    // pending when the round ends.
    DdeClientTransaction(value, 2, first, client.Name(u"Item"), CF_TEXT, XTYP_POKE, TIMEOUT_ASYNC, &id);
    DdeClientTransaction(nullptr, 0, second, client.Name(u"Item"), CF_TEXT, XTYP_REQUEST, TIMEOUT_ASYNC, &id);
    switch (round % 3) {
      case 0:
        EXPECT_TRUE(DdeDisconnect(first));
        break;
      case 1:
        server.Uninitialize();
        break;
      default:
        // One update for each of the two links.
        ASSERT_TRUE(client.Seen().PumpForCount(XTYP_ADVDATA, 2));
        break;
    }
  }  // the client ends first, then the server
}

TEST(ChurnTest, ClientThreadsComeAndGoAgainstOneServer) {
  constexpr int kThreads = 4;
  constexpr int kRounds = 40;
  TextServer server;
  std::atomic<int> failures{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&] {
      for (int round = 0; round < kRounds; ++round) {
        Client client;
        const HCONV conversation = client.Connect(u"Server", u"Topic");
        // A failed connection stops the chain before its null handle is used.
        const bool worked = conversation && client.Request(conversation, u"Item") == "42" &&
                            client.Transact(conversation, u"Item", XTYP_POKE, 5000, "1") != nullptr;
        // Counted in an atomic, since the client threads run at once, and checked after they have
        // joined.
        if (!worked) failures++;
        // Odd rounds leave the conversation open, so the client's destructor has to end it.
        if (round % 2 == 0) DdeDisconnect(conversation);
      }
    });
  }
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(failures, 0);
  // Every conversation ended, whether disconnected or gone with its client.
  EXPECT_TRUE(server.Seen().WaitForCount(XTYP_DISCONNECT, kThreads * kRounds));
  // 4 threads with 40 rounds make 160 connections, each confirmed once.
  EXPECT_EQ(server.Seen().Count(XTYP_CONNECT_CONFIRM), std::size_t{kThreads * kRounds});
}

}  // namespace
