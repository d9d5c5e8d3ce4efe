// The test server's call plan, as a client meets it: a refused connect, a refused item, a
// poke refused as busy, a request answered late but within the client's time-out, and a hung
// request that times the client's call out and answers again once released.
#include <gtest/gtest.h>

#include <chrono>

#include "dde_peers.h"
#include "platform/dde/ddeml.h"

namespace {

using namespace std::chrono_literals;
using nx::dde::testing::Client;
using nx::dde::testing::TextServer;
using nx::sim::CallFaultKind;
using nx::sim::CallPlan;

TEST(PlannedAnswersTest, TheServersPlanRefusesDelaysAndHangsItsAnswers) {
  TextServer server;
  Client client;
  server.calls.SetPlan(CallPlan()
                           .On("Connect", 1, {.kind = CallFaultKind::Result, .result = 0})
                           .On("Request", 1, {.kind = CallFaultKind::Result, .result = 0})
                           .On("Request", 2, {.kind = CallFaultKind::LateCallback, .ms = 150})
                           .On("Request", 3, {.kind = CallFaultKind::Hang})
                           .On("Poke", 1, {.kind = CallFaultKind::Result, .result = DDE_FBUSY}));

  EXPECT_EQ(client.Connect(u"Server", u"Topic"), nullptr) << "refused by the plan";
  const HCONV conversation = client.Connect(u"Server", u"Topic");
  ASSERT_NE(conversation, nullptr);

  EXPECT_EQ(client.Request(conversation, u"Missing"), std::nullopt) << "a refused item";
  EXPECT_EQ(DdeGetLastError(client.Id()), DMLERR_NOTPROCESSED);
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(client.Request(conversation, u"Item", 2000), "42") << "late, within the time-out";
  EXPECT_GE(std::chrono::steady_clock::now() - start, 150ms);

  EXPECT_EQ(client.Request(conversation, u"Item", 200), std::nullopt) << "hung past the time-out";
  EXPECT_EQ(DdeGetLastError(client.Id()), DMLERR_DATAACKTIMEOUT);
  EXPECT_EQ(server.calls.Hung("Request"), 1u);
  server.calls.Release("Request");
  server.SetValue("next");
  EXPECT_EQ(client.Request(conversation, u"Item"), "next");

  DWORD status = 0;
  EXPECT_EQ(client.Transact(conversation, u"Item", XTYP_POKE, 5000, "7", &status), nullptr);
  EXPECT_EQ(status & DDE_FBUSY, static_cast<DWORD>(DDE_FBUSY)) << "busy, by the plan";
  EXPECT_EQ(server.calls.Count("Request"), 4u) << server.calls.Dump();
  EXPECT_EQ(server.calls.Calls().at(2).text, "Request Missing");
}

}  // namespace
