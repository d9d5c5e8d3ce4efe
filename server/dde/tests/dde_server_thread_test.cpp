/*
 * Runs the whole host with its own thread and timer, so that advise data flows without a test
 * driving the sweeps. Each test begins with a stopped host, calls Start and connects as a client
 * from the test's thread. The work of the server's thread is awaited before it is checked:
 * WaitUntil polls the counters of the host and the project, and PumpForCount collects the messages
 * to the client.
 */
#include "server/dde/dde_server_thread.h"

#include <gtest/gtest.h>

#include <chrono>

#include "fake_dde_project.h"
#include "platform/dde/tests/dde_peers.h"
#include "server/dde/dde_settings.h"
#include "tests/support/wait_until.h"

namespace {

using namespace nx::dde::testing;
using nx::dde::CDdeServerThread;
using nx::dde::CDdeSettings;
using Clock = std::chrono::steady_clock;

constexpr const char16_t* kService = u"nexdde";  // the fixture's text of the default service name

class DdeServerThreadTest : public ::testing::Test {
 protected:
  DdeServerThreadTest() {
    project.AddAlias(u"Line1");
    project.AddItemId(u"Line1.Speed", 7.5);
    thread.Stop(false);  // returns once the server exists and has registered its settings
    // Takes effect at the next Start; the shortest interval keeps the wait for the timer short.
    project.settings->clientUpdateMs = CDdeSettings::kMinClientUpdateMs;
  }

  FakeDdeProject project;
  // Declared after the project it uses, so it is destroyed before it.
  CDdeServerThread thread{project};
  Client client;
};

TEST_F(DdeServerThreadTest, StartServesAdviseLoopsOnTheTimerAndStopEndsThem) {
  thread.Start();
  EXPECT_EQ(thread.GetAdviseIntervalMs(), CDdeSettings::kMinClientUpdateMs);
  const HCONV conversation = client.Connect(kService, u"Line1");
  ASSERT_NE(conversation, nullptr);
  ASSERT_NE(client.Transact(conversation, u"Speed", XTYP_ADVSTART), nullptr);
  // No sweep is asked for here; the host's timer has to send the value.
  ASSERT_TRUE(client.Seen().PumpForCount(XTYP_ADVDATA, 1));
  EXPECT_EQ(client.Seen().Of(XTYP_ADVDATA).at(0).data, std::string("7.5", 4));

  thread.Stop(false);
  EXPECT_TRUE(client.Seen().PumpForCount(XTYP_DISCONNECT, 1));
  EXPECT_EQ(thread.GetConversationCount(), 0u);
  EXPECT_EQ(project.BoundCount(), 0u);
  EXPECT_EQ(client.Connect(kService, u"Line1"), nullptr);

  // Added while the host is stopped: the next Start must pick up the new alias.
  project.AddAlias(u"Line2");
  thread.Start();
  EXPECT_NE(client.Connect(kService, u"Line2"), nullptr);
}

TEST_F(DdeServerThreadTest, ASuspendingStopKeepsTheServerStopped) {
  thread.Start();
  // A Start undoes Stop(false), but after Stop(true) it leaves the server without a name to
  // connect to.
  thread.Stop(true);
  thread.Start();
  EXPECT_EQ(client.Connect(kService, u"_ddedata"), nullptr);
}

TEST_F(DdeServerThreadTest, TheLastConversationToEndReleasesTheClientsOnce) {
  thread.Start();
  const HCONV first = client.Connect(kService, u"_ddedata");
  const HCONV second = client.Connect(kService, u"Line1");
  ASSERT_TRUE(nx::test::WaitUntil([&] { return thread.GetConversationCount() == 2; }));
  DdeDisconnect(first);
  EXPECT_TRUE(nx::test::WaitUntil([&] { return thread.GetConversationCount() == 1; }));
  // Checked once the server has counted the first disconnect; one conversation is left, so nothing
  // is released yet.
  EXPECT_EQ(project.ReleasedCount(), 0);
  DdeDisconnect(second);
  EXPECT_TRUE(nx::test::WaitUntil([&] { return project.ReleasedCount() == 1; }));
  EXPECT_EQ(thread.GetConversationCount(), 0u);
}

TEST_F(DdeServerThreadTest, AStopDoesNotWaitForAPokeWhoseWriteNeverCompletes) {
  project.writeOutcome = FakeDdeProject::WriteOutcome::kNeverCompletes;
  // With the longest time out, a Stop that waited for the poke would miss the 5 s limit below by
  // far.
  project.settings->requestTimeoutMs = CDdeSettings::kMaxRequestTimeoutMs;
  thread.Start();
  const HCONV conversation = client.Connect(kService, u"Line1");
  const BYTE value[] = "17";
  DWORD transaction = 0;
  // Asynchronous, so that the test's thread is free to call Stop while the poke is pending. The
  // size of 3 includes the terminating null.
  ASSERT_NE(DdeClientTransaction(value, sizeof value, conversation, client.Name(u"Speed"), CF_TEXT, XTYP_POKE,
                                 TIMEOUT_ASYNC, &transaction),
            nullptr);
  // The write has reached the project and will not complete, so Stop meets a poke in progress.
  ASSERT_TRUE(nx::test::WaitUntil([&] { return project.Written().size() == 1; }));
  const auto start = Clock::now();
  thread.Stop(false);
  EXPECT_LT(Clock::now() - start, std::chrono::seconds(5));
  EXPECT_EQ(project.BoundCount(), 0u);
}

}  // namespace
