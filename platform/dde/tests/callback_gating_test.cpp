/*
 * Checks how DdeEnableCallback holds back and releases callbacks, for a whole instance or for one
 * conversation. A server with its own thread and a client on the test's thread exchange
 * asynchronous requests while one side is gated, and the tests count which callbacks each side has
 * seen. An empty server_.Run serves as a barrier: once it returns, the server's thread has handled
 * what was posted before it. The client's callbacks run only while the test's thread pumps
 * messages.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dde_peers.h"
#include "platform/dde/ddeml.h"

namespace {

using nx::dde::testing::Client;
using nx::dde::testing::PumpUntil;
using nx::dde::testing::TextServer;

class CallbackGatingTest : public ::testing::Test {
 protected:
  // An asynchronous request on the conversation; its transaction number.
  DWORD RequestLater(HCONV conversation) {
    DWORD id = 0;
    // An asynchronous call returns at once; non-null means only that the request was sent, and the
    // answer comes later as XTYP_XACT_COMPLETE.
    EXPECT_NE(DdeClientTransaction(nullptr, 0, conversation, client_.Name(u"Item"), CF_TEXT, XTYP_REQUEST,
                                   TIMEOUT_ASYNC, &id),
              nullptr);
    return id;
  }
  BOOL ServerGate(HCONV conversation, UINT command) {
    BOOL result = FALSE;
    // Gating is done on the server's own thread. Run has to wait for the lambda, since result is a
    // local read right after it.
    server_.Run([&] { result = DdeEnableCallback(server_.Id(), conversation, command); });
    return result;
  }
  // Runs every message already posted to the calling thread.
  static void PumpPending() {
    PumpUntil([] { return true; });
  }

  // Members are destroyed in reverse order, so the client ends while the server still exists.
  TextServer server_;
  Client client_;
};

TEST_F(CallbackGatingTest, HeldCallbacksWaitAndRunInOrderWhenEnabled) {
  const HCONV conversation = client_.Connect(u"Server", u"Topic");
  // A null conversation gates every conversation of the instance.
  ASSERT_TRUE(ServerGate(nullptr, EC_DISABLE));
  std::vector<DWORD> ids;
  for (int i = 0; i < 3; ++i) ids.push_back(RequestLater(conversation));
  server_.Run([] {});  // the server's thread has served what was posted to it
  EXPECT_EQ(server_.Seen().Count(XTYP_REQUEST), 0u);
  EXPECT_TRUE(ServerGate(nullptr, EC_QUERYWAITING));

  // Lets one of the three held requests run; the other two go on waiting, so the query below still
  // says TRUE.
  ASSERT_TRUE(ServerGate(nullptr, EC_ENABLEONE));
  server_.Run([] {});
  EXPECT_EQ(server_.Seen().Count(XTYP_REQUEST), 1u);
  EXPECT_TRUE(ServerGate(nullptr, EC_QUERYWAITING));

  ASSERT_TRUE(ServerGate(nullptr, EC_ENABLEALL));
  server_.Run([] {});
  // The count is cumulative: one request from EC_ENABLEONE and the two released now.
  EXPECT_EQ(server_.Seen().Count(XTYP_REQUEST), 3u);
  EXPECT_FALSE(ServerGate(nullptr, EC_QUERYWAITING));

  ASSERT_TRUE(client_.Seen().PumpForCount(XTYP_XACT_COMPLETE, 3));
  std::vector<DWORD> completed;
  for (const auto& done : client_.Seen().Of(XTYP_XACT_COMPLETE)) completed.push_back(static_cast<DWORD>(done.data1));
  // data1 of a completion is the transaction number, so equal lists mean that the order of sending
  // was kept.
  EXPECT_EQ(completed, ids);
}

TEST_F(CallbackGatingTest, HoldingOneConversationLeavesTheOthersRunning) {
  const HCONV held = client_.Connect(u"Server", u"Topic");
  const HCONV free = client_.Connect(u"Server", u"Topic");
  // The server learns its own handles from these confirmations. The first is taken to belong to
  // `held` and the second to `free`, in order of connection.
  ASSERT_TRUE(server_.Seen().WaitForCount(XTYP_CONNECT_CONFIRM, 2));
  const HCONV heldOnServer = server_.Seen().Of(XTYP_CONNECT_CONFIRM).at(0).conversation;
  const HCONV freeOnServer = server_.Seen().Of(XTYP_CONNECT_CONFIRM).at(1).conversation;
  ASSERT_TRUE(ServerGate(heldOnServer, EC_DISABLE));
  RequestLater(held);
  RequestLater(free);
  server_.Run([] {});
  // The one request seen is that of the free conversation.
  EXPECT_EQ(server_.Seen().Count(XTYP_REQUEST), 1u);
  EXPECT_TRUE(ServerGate(heldOnServer, EC_QUERYWAITING));
  EXPECT_FALSE(ServerGate(freeOnServer, EC_QUERYWAITING));
  EXPECT_FALSE(ServerGate(held, EC_DISABLE));  // the client's handle is not the server's to gate

  ASSERT_TRUE(ServerGate(heldOnServer, EC_ENABLEALL));
  server_.Run([] {});
  EXPECT_EQ(server_.Seen().Count(XTYP_REQUEST), 2u);
}

TEST_F(CallbackGatingTest, AClientHoldingItsCallbacksGetsItsCompletionsLater) {
  const HCONV conversation = client_.Connect(u"Server", u"Topic");
  ASSERT_TRUE(DdeEnableCallback(client_.Id(), conversation, EC_DISABLE));
  RequestLater(conversation);
  server_.Run([] {});  // answered
  // Without pumping, a count of zero would prove nothing, as the completion might merely be
  // undelivered.
  PumpPending();
  EXPECT_EQ(client_.Seen().Count(XTYP_XACT_COMPLETE), 0u);
  EXPECT_TRUE(DdeEnableCallback(client_.Id(), conversation, EC_QUERYWAITING));
  // Enabling the whole instance also lifts the hold that was set on this one conversation.
  ASSERT_TRUE(DdeEnableCallback(client_.Id(), nullptr, EC_ENABLEALL));
  EXPECT_TRUE(client_.Seen().PumpForCount(XTYP_XACT_COMPLETE, 1));
}

TEST_F(CallbackGatingTest, ASynchronousCallToAHeldServerTimesOutAndIsWithdrawn) {
  const HCONV conversation = client_.Connect(u"Server", u"Topic");
  ASSERT_TRUE(ServerGate(nullptr, EC_DISABLE));
  // The server cannot answer while held, so the call gives up after its 100 ms.
  EXPECT_EQ(client_.Request(conversation, u"Item", 100), std::nullopt);
  EXPECT_EQ(DdeGetLastError(client_.Id()), DMLERR_DATAACKTIMEOUT);
  // Nothing waits any more: the timeout took the request out of the server's queue, so enabling
  // the server later must not run it.
  EXPECT_FALSE(ServerGate(nullptr, EC_QUERYWAITING));
  ASSERT_TRUE(ServerGate(nullptr, EC_ENABLEALL));
  server_.Run([] {});
  EXPECT_EQ(server_.Seen().Count(XTYP_REQUEST), 0u);
}

// Only blockable transactions wait: connections and disconnections reach a held server.
TEST_F(CallbackGatingTest, AHeldServerStillTakesConversationsAndTheirEnd) {
  ASSERT_TRUE(ServerGate(nullptr, EC_DISABLE));
  const HCONV conversation = client_.Connect(u"Server", u"Topic");
  ASSERT_NE(conversation, nullptr);
  EXPECT_EQ(server_.Seen().Count(XTYP_CONNECT), 1u);
  ASSERT_TRUE(server_.Seen().WaitForCount(XTYP_CONNECT_CONFIRM, 1));
  // This request stays held, which shows that the gate was in force while the connection went
  // through.
  RequestLater(conversation);
  server_.Run([] {});
  EXPECT_EQ(server_.Seen().Count(XTYP_REQUEST), 0u);
  EXPECT_TRUE(ServerGate(nullptr, EC_QUERYWAITING));
  ASSERT_TRUE(DdeDisconnect(conversation));
  EXPECT_TRUE(server_.Seen().WaitForCount(XTYP_DISCONNECT, 1));
  // 77 is no gating command, so the call fails.
  EXPECT_FALSE(ServerGate(nullptr, 77));
}

// CBR_BLOCK holds the conversation; enabling it again runs the same transaction again, and
// then what waited behind it.
TEST_F(CallbackGatingTest, ACallbackAnsweringBlockHoldsItsConversationUntilEnabled) {
  const HCONV conversation = client_.Connect(u"Server", u"Topic");
  ASSERT_TRUE(server_.Seen().WaitForCount(XTYP_CONNECT_CONFIRM, 1));
  const HCONV onServer = server_.Seen().Of(XTYP_CONNECT_CONFIRM).at(0).conversation;
  // Has the server answer one request with CBR_BLOCK.
  server_.blockRequests = 1;
  const DWORD first = RequestLater(conversation);
  const DWORD second = RequestLater(conversation);
  server_.Run([] {});
  // Only the first request ran; the second is held behind it.
  EXPECT_EQ(server_.Seen().Count(XTYP_REQUEST), 1u);
  EXPECT_TRUE(ServerGate(onServer, EC_QUERYWAITING));
  PumpPending();
  // The blocked run gave no answer, so the client must not see a completion for it.
  EXPECT_EQ(client_.Seen().Count(XTYP_XACT_COMPLETE), 0u);

  ASSERT_TRUE(ServerGate(onServer, EC_ENABLEALL));
  server_.Run([] {});
  // Three runs for two requests: the blocked one, its repeat, and the second request.
  EXPECT_EQ(server_.Seen().Count(XTYP_REQUEST), 3u);
  ASSERT_TRUE(client_.Seen().PumpForCount(XTYP_XACT_COMPLETE, 2));
  const auto completed = client_.Seen().Of(XTYP_XACT_COMPLETE);
  EXPECT_EQ(completed.at(0).data1, first);
  // Three bytes, because the text is sent with its terminating null.
  EXPECT_EQ(completed.at(0).data, std::string("42", 3));
  EXPECT_EQ(completed.at(1).data1, second);
}

}  // namespace
