/*
 * Drives DDE conversations end to end between a server on its own thread and a client on the
 * test's thread, checking what the calls return and what both sides' callbacks recorded. A
 * synchronous call returns with its answer, while connect confirmations, advise data, disconnects
 * and asynchronous completions arrive afterwards. The tests therefore block in WaitForCount for
 * server callbacks, but use PumpForCount for client callbacks, because those need this thread's
 * message loop to run. Work that belongs on the server's thread goes through Run, which also acts
 * as a barrier behind messages posted there earlier.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "dde_peers.h"
#include "platform/dde/ddeml.h"

namespace {

using nx::dde::testing::BytesOf;
using nx::dde::testing::Client;
using nx::dde::testing::Seen;
using nx::dde::testing::TextServer;

// The client is declared last and so destroyed first, while the server's thread is still there to
// handle the end of its conversations.
class ConversationTest : public ::testing::Test {
 protected:
  TextServer server_;
  Client client_;
};

TEST_F(ConversationTest, ConnectsOnlyToARegisteredServiceAndAnAcceptedTopic) {
  EXPECT_EQ(client_.Connect(u"Other", u"Topic"), nullptr);
  EXPECT_EQ(server_.Seen().Count(XTYP_CONNECT), 0u);  // filtered before the server's callback
  // The service matches this time, so the connect reaches the server's callback, which compares
  // the topic and refuses it. The count therefore rises from 0 to 1.
  EXPECT_EQ(client_.Connect(u"Server", u"Nothing"), nullptr);
  EXPECT_EQ(DdeGetLastError(client_.Id()), DMLERR_NO_CONV_ESTABLISHED);
  EXPECT_EQ(server_.Seen().Count(XTYP_CONNECT), 1u);

  const HCONV conversation = client_.Connect(u"SERVER", u"topic");
  ASSERT_NE(conversation, nullptr);
  // The confirmation comes after the connect itself, so it has to be waited for before at(0) can
  // read it.
  ASSERT_TRUE(server_.Seen().WaitForCount(XTYP_CONNECT_CONFIRM, 1));
  const Seen confirm = server_.Seen().Of(XTYP_CONNECT_CONFIRM).at(0);
  EXPECT_EQ(confirm.hsz1, u"Topic");  // names compare, and are kept, without case
  EXPECT_EQ(confirm.hsz2, u"Server");
  EXPECT_NE(confirm.conversation, nullptr);
  EXPECT_NE(confirm.conversation, conversation);  // each side has its own handle
}

TEST_F(ConversationTest, RequestAndPokeRoundTripsInText) {
  const HCONV conversation = client_.Connect(u"Server", u"Topic");
  ASSERT_NE(conversation, nullptr);
  // "42" is the server's initial value. It travels with a terminating null, which Request strips.
  EXPECT_EQ(client_.Request(conversation, u"Item"), "42");
  // No wait is needed here: the server records a transaction before answering it, and the answer
  // has already come back.
  const Seen request = server_.Seen().Of(XTYP_REQUEST).at(0);
  EXPECT_EQ(request.format, CF_TEXT);
  EXPECT_EQ(request.hsz1, u"Topic");
  EXPECT_EQ(request.hsz2, u"Item");

  DWORD status = 0;
  // Transact sends the text with its null, so "17" arrives as 3 bytes.
  EXPECT_NE(client_.Transact(conversation, u"Item", XTYP_POKE, 5000, "17", &status), nullptr);
  EXPECT_EQ(status, DDE_FACK);
  EXPECT_EQ(server_.Seen().Of(XTYP_POKE).at(0).data, std::string("17", 3));

  struct Refusal {
    UINT answer;
    UINT error;
  };
  // The two refusals differ in both the status flags and the last error, so a client can tell "not
  // handled" from "try again later".
  for (const Refusal r : {Refusal{DDE_FNOTPROCESSED, DMLERR_NOTPROCESSED}, Refusal{DDE_FBUSY, DMLERR_BUSY}}) {
    server_.pokeAnswer = r.answer;
    // DDE_FNOTPROCESSED is 0, so a status that started at 0 could not show that the failed call
    // wrote it. Transact starts its own at 0, hence the direct call below.
    DWORD refusal = 0xFFFF;
    const BYTE one[] = "1";
    EXPECT_EQ(
        DdeClientTransaction(one, sizeof one, conversation, client_.Name(u"Item"), CF_TEXT, XTYP_POKE, 5000, &refusal),
        nullptr);
    EXPECT_EQ(DdeGetLastError(client_.Id()), r.error);
    EXPECT_EQ(refusal, r.answer);  // the client sees why
  }
}

TEST_F(ConversationTest, AsynchronousTransactionsCompleteThroughTheClientsQueue) {
  const HCONV conversation = client_.Connect(u"Server", u"Topic");
  DWORD first = 0;
  DWORD second = 0;
  const HSZ item = client_.Name(u"Item");
  // With TIMEOUT_ASYNC the call returns at once, and the last argument receives the transaction's
  // number instead of status flags. The completion carries that number in data1.
  ASSERT_NE(DdeClientTransaction(nullptr, 0, conversation, item, CF_TEXT, XTYP_REQUEST, TIMEOUT_ASYNC, &first),
            nullptr);
  const BYTE poke[] = "5";
  ASSERT_NE(DdeClientTransaction(poke, 2, conversation, item, CF_TEXT, XTYP_POKE, TIMEOUT_ASYNC, &second), nullptr);
  EXPECT_NE(first, second);
  DdeFreeStringHandle(client_.Id(), item);  // the transactions hold their own reference

  // Completions are expected in the order of the calls, so index 0 is the request and index 1 the
  // poke.
  ASSERT_TRUE(client_.Seen().PumpForCount(XTYP_XACT_COMPLETE, 2));
  const auto done = client_.Seen().Of(XTYP_XACT_COMPLETE);
  EXPECT_EQ(done[0].data1, first);
  EXPECT_TRUE(done[0].hasData);
  EXPECT_EQ(done[0].data, std::string("42", 3));
  EXPECT_EQ(done[0].hsz2, u"Item");
  EXPECT_EQ(done[1].data1, second);
  EXPECT_FALSE(done[1].hasData);  // a poke completes without data
  EXPECT_EQ(done[1].data2, DDE_FACK);
  EXPECT_EQ(done[0].conversation, conversation);
}

TEST_F(ConversationTest, HotAndWarmLinksDeliverUpdatesUntilStopped) {
  const HCONV conversation = client_.Connect(u"Server", u"Topic");
  // A hot link delivers the data with each update. The warm link below, started with XTYPF_NODATA,
  // delivers just the notice that the item changed.
  ASSERT_NE(client_.Transact(conversation, u"Hot", XTYP_ADVSTART), nullptr);
  ASSERT_NE(client_.Transact(conversation, u"Warm", XTYP_ADVSTART | XTYPF_NODATA), nullptr);
  EXPECT_EQ(server_.Seen().Count(XTYP_ADVSTART), 2u);

  server_.SetValue("7.5");
  // The null item matches every link on the topic, so one call updates both.
  server_.PostAdvise(u"Topic", nullptr);
  ASSERT_TRUE(client_.Seen().PumpForCount(XTYP_ADVDATA, 2));
  // The warm link costs an advise request too, although its client gets no data from it.
  EXPECT_EQ(server_.Seen().Count(XTYP_ADVREQ), 2u);
  // The order in which the two links are served is left open, so updates are told apart by item.
  for (const Seen& update : client_.Seen().Of(XTYP_ADVDATA)) {
    EXPECT_EQ(update.conversation, conversation);
    EXPECT_EQ(update.format, CF_TEXT);
    if (update.hsz2 == u"Hot") {
      EXPECT_EQ(update.data, std::string("7.5", 4));
    } else {
      EXPECT_EQ(update.hsz2, u"Warm");
      EXPECT_FALSE(update.hasData);
    }
  }

  // The stop finds the link in another letter case, and the server sees the name as it was first
  // spelled.
  ASSERT_NE(client_.Transact(conversation, u"hot", XTYP_ADVSTOP), nullptr);
  EXPECT_EQ(server_.Seen().Of(XTYP_ADVSTOP).at(0).hsz2, u"Hot");
  EXPECT_EQ(client_.Transact(conversation, u"Hot", XTYP_ADVSTOP), nullptr);  // no such link any more
  EXPECT_EQ(DdeGetLastError(client_.Id()), DMLERR_NOTPROCESSED);
  // Null topic and item match all links. Just the warm one is left, so both totals go from 2 to 3.
  server_.PostAdvise(nullptr, nullptr);
  ASSERT_TRUE(client_.Seen().PumpForCount(XTYP_ADVDATA, 3));
  EXPECT_EQ(server_.Seen().Count(XTYP_ADVREQ), 3u);
  EXPECT_EQ(client_.Seen().Of(XTYP_ADVDATA).back().hsz2, u"Warm");
}

TEST_F(ConversationTest, PostAdviseAsksOncePerLink) {
  const HCONV first = client_.Connect(u"Server", u"Topic");
  const HCONV second = client_.Connect(u"Server", u"Topic");
  // A second format on the same item makes a separate link.
  const UINT table = RegisterClipboardFormatW(u"XlTable");
  for (const HCONV conversation : {first, second}) {
    ASSERT_NE(client_.Transact(conversation, u"Item", XTYP_ADVSTART), nullptr);
    // Repeating a start with the same conversation, item and format succeeds without adding a
    // link; otherwise the total below would be 6 instead of 4.
    ASSERT_NE(client_.Transact(conversation, u"Item", XTYP_ADVSTART), nullptr);  // the same link again
    ASSERT_NE(
        DdeClientTransaction(nullptr, 0, conversation, client_.Name(u"Item"), table, XTYP_ADVSTART, 5000, nullptr),
        nullptr);
    ASSERT_NE(client_.Transact(conversation, u"Other", XTYP_ADVSTART), nullptr);
  }
  // The item matches without regard to case. The next call names an item without links and must
  // add no request.
  server_.PostAdvise(u"Topic", u"ITEM");
  server_.PostAdvise(u"Topic", u"Nothing");
  server_.Run([] {});  // the advise requests queued before have run
  const auto asked = server_.Seen().Of(XTYP_ADVREQ);
  // Two conversations times two formats give 4 requests. Within a format one request has 1 still
  // to follow and the other 0, so the sum over both formats is 2.
  ASSERT_EQ(asked.size(), 4u);
  // Each request tells how many for the same topic, item and format follow it.
  EXPECT_EQ(asked[0].data1 + asked[1].data1 + asked[2].data1 + asked[3].data1, 2u);
  for (const Seen& request : asked) EXPECT_EQ(request.hsz2, u"Item");
  ASSERT_TRUE(client_.Seen().PumpForCount(XTYP_ADVDATA, 4));
}

TEST_F(ConversationTest, PostAdviseAsksTheServerWithinTheCall) {
  const HCONV conversation = client_.Connect(u"Server", u"Topic");
  ASSERT_NE(client_.Transact(conversation, u"Item", XTYP_ADVSTART), nullptr);
  std::size_t askedDuringTheCall = 0;
  // The count is read before control returns to the server's message loop, so a request that was
  // merely queued would leave it at 0. Capturing locals by reference works because Run blocks
  // until the work is done.
  server_.Run([&] {
    EXPECT_TRUE(DdePostAdvise(server_.Id(), nullptr, nullptr));
    askedDuringTheCall = server_.Seen().Count(XTYP_ADVREQ);
  });
  EXPECT_EQ(askedDuringTheCall, 1u);
  ASSERT_TRUE(client_.Seen().PumpForCount(XTYP_ADVDATA, 1));
  EXPECT_EQ(client_.Seen().Of(XTYP_ADVDATA).at(0).data, std::string("42", 3));
}

TEST_F(ConversationTest, ConnectionsPassTheClientsContext) {
  // Client::Connect passes a null context, yet the server must still be handed a filled one.
  ASSERT_NE(client_.Connect(u"Server", u"Topic"), nullptr);
  std::optional<CONVCONTEXT> seen = server_.LastContext();
  ASSERT_TRUE(seen);
  EXPECT_EQ(seen->cb, sizeof(CONVCONTEXT));  // the default one
  EXPECT_EQ(seen->iCodePage, CP_WINUNICODE);

  CONVCONTEXT mine{};
  mine.cb = sizeof(CONVCONTEXT);
  mine.wCountryID = 49;
  mine.iCodePage = CP_WINANSI;
  mine.dwLangID = 0x0407;
  const HCONV conversation = DdeConnect(client_.Id(), client_.Name(u"Server"), client_.Name(u"Topic"), &mine);
  ASSERT_NE(conversation, nullptr);
  // The callback stores the context before it accepts, so it is already there when DdeConnect
  // returns.
  seen = server_.LastContext();
  ASSERT_TRUE(seen);
  EXPECT_EQ(seen->wCountryID, 49u);
  EXPECT_EQ(seen->iCodePage, CP_WINANSI);
  EXPECT_EQ(seen->dwLangID, 0x0407u);
  CONVINFO info{};
  info.cb = sizeof info;
  // QID_SYNC asks about the conversation itself rather than an asynchronous transaction. The
  // result is the number of bytes filled in.
  ASSERT_EQ(DdeQueryConvInfo(conversation, QID_SYNC, &info), sizeof info);
  EXPECT_EQ(info.ConvCtxt.dwLangID, 0x0407u);
}

// A server made with CBF_FAIL_ADVISES never sees advise loops; it answers their stop with
// DDE_FNOTPROCESSED, synchronously and asynchronously.
TEST(AdviseRefusalTest, AdviseStopIsAnsweredNotProcessed) {
  TextServer server(nx::dde::testing::kServerCommands | CBF_FAIL_ADVISES);
  Client client;
  const HCONV conversation = client.Connect(u"Server", u"Topic");
  ASSERT_NE(conversation, nullptr);
  // The start is refused, so the stops below refer to a link that does not exist.
  EXPECT_EQ(client.Transact(conversation, u"Item", XTYP_ADVSTART), nullptr);
  DWORD status = 0xFFFF;
  EXPECT_EQ(DdeClientTransaction(nullptr, 0, conversation, client.Name(u"Item"), CF_TEXT, XTYP_ADVSTOP, 5000, &status),
            nullptr);
  EXPECT_EQ(status, DDE_FNOTPROCESSED);
  EXPECT_EQ(DdeGetLastError(client.Id()), DMLERR_NOTPROCESSED);

  // An asynchronous stop is accepted and gets a number; the refusal shows up later, in the
  // completion's data2.
  const DWORD id = client.TransactLater(conversation, u"Item", XTYP_ADVSTOP);
  ASSERT_NE(id, 0u);
  ASSERT_TRUE(client.Seen().PumpForCount(XTYP_XACT_COMPLETE, 1));
  const Seen done = client.Seen().Of(XTYP_XACT_COMPLETE).at(0);
  EXPECT_EQ(done.data1, id);
  EXPECT_EQ(done.data2, DDE_FNOTPROCESSED);
  EXPECT_FALSE(done.hasData);
  // Counts add up to 0 only if neither kind of transaction reached the server's callback.
  EXPECT_EQ(server.Seen().Count(XTYP_ADVSTART) + server.Seen().Count(XTYP_ADVSTOP), 0u);
}

TEST_F(ConversationTest, AnAcknowledgedLinkHoldsOneUpdateForTheClient) {
  const HCONV conversation = client_.Connect(u"Server", u"Topic");
  // XTYPF_ACKREQ makes the server wait for the client's acknowledgement before it sends the next
  // update.
  ASSERT_NE(client_.Transact(conversation, u"Item", XTYP_ADVSTART | XTYPF_ACKREQ), nullptr);
  // The client's thread just blocks in Run during this loop and dispatches no messages, so it
  // cannot acknowledge anything between the three values.
  for (const char* value : {"1", "2", "3"}) {
    server_.SetValue(value);
    server_.PostAdvise(nullptr, u"Item");
  }
  server_.Run([] {});
  EXPECT_EQ(server_.Seen().Count(XTYP_ADVREQ), 3u);
  // The server was asked three times, but "1" and "2" were replaced while waiting, not queued, so
  // the single update holds "3".
  ASSERT_TRUE(client_.Seen().PumpForCount(XTYP_ADVDATA, 1));
  const auto updates = client_.Seen().Of(XTYP_ADVDATA);
  ASSERT_EQ(updates.size(), 1u);
  EXPECT_EQ(updates[0].data, std::string("3", 2));  // the newest
}

TEST_F(ConversationTest, EitherSideMayDisconnect) {
  const HCONV byClient = client_.Connect(u"Server", u"Topic");
  const HCONV byServer = client_.Connect(u"Server", u"Topic");
  // Both confirmations must be in before they are used by index: 0 is the server's end of
  // byClient, 1 that of byServer.
  ASSERT_TRUE(server_.Seen().WaitForCount(XTYP_CONNECT_CONFIRM, 2));

  EXPECT_TRUE(DdeDisconnect(byClient));
  // The first call ended the handle, so a second one fails.
  EXPECT_FALSE(DdeDisconnect(byClient));
  ASSERT_TRUE(server_.Seen().WaitForCount(XTYP_DISCONNECT, 1));
  EXPECT_EQ(server_.Seen().Of(XTYP_DISCONNECT).at(0).conversation,
            server_.Seen().Of(XTYP_CONNECT_CONFIRM).at(0).conversation);
  EXPECT_EQ(client_.Request(byClient, u"Item"), std::nullopt);

  const HCONV serverSide = server_.Seen().Of(XTYP_CONNECT_CONFIRM).at(1).conversation;
  // The handle belongs to the server's instance, so the disconnect has to run on the server's
  // thread.
  server_.Run([&] { EXPECT_TRUE(DdeDisconnect(serverSide)); });
  ASSERT_TRUE(client_.Seen().PumpForCount(XTYP_DISCONNECT, 1));
  EXPECT_EQ(client_.Seen().Of(XTYP_DISCONNECT).at(0).conversation, byServer);
  EXPECT_EQ(client_.Request(byServer, u"Item"), std::nullopt);
  EXPECT_EQ(server_.Seen().Count(XTYP_DISCONNECT), 1u);  // the side that ends is not told
}

TEST_F(ConversationTest, UninitialisingTheServerEndsItsConversationsAndNames) {
  const HCONV conversation = client_.Connect(u"Server", u"Topic");
  ASSERT_NE(conversation, nullptr);
  // The fixture's destructor calls this again, which does nothing because the id is 0 by then.
  server_.Uninitialize();
  ASSERT_TRUE(client_.Seen().PumpForCount(XTYP_DISCONNECT, 1));
  EXPECT_EQ(client_.Seen().Of(XTYP_DISCONNECT).at(0).conversation, conversation);
  EXPECT_EQ(client_.Connect(u"Server", u"Topic"), nullptr);
}

TEST_F(ConversationTest, WildConnectTakesThePairTheServerOffers) {
  // A null topic turns the connect into a wild one: the server gets XTYP_WILDCONNECT and answers
  // with a list of pairs.
  const HCONV conversation = DdeConnect(client_.Id(), client_.Name(u"Server"), nullptr, nullptr);
  ASSERT_NE(conversation, nullptr);
  const Seen wild = server_.Seen().Of(XTYP_WILDCONNECT).at(0);
  // The null topic handle is recorded as an empty string.
  EXPECT_EQ(wild.hsz1, u"");
  EXPECT_EQ(wild.hsz2, u"Server");
  ASSERT_TRUE(server_.Seen().WaitForCount(XTYP_CONNECT_CONFIRM, 1));
  EXPECT_EQ(server_.Seen().Of(XTYP_CONNECT_CONFIRM).at(0).hsz1, u"Topic");
  EXPECT_EQ(client_.Request(conversation, u"Item"), "42");
  // Here the service is left open instead. The server offers nothing for an unknown topic, so no
  // conversation results.
  EXPECT_EQ(DdeConnect(client_.Id(), nullptr, client_.Name(u"Nothing"), nullptr), nullptr);
}

TEST_F(ConversationTest, TransactionArgumentsAreChecked) {
  const HCONV conversation = client_.Connect(u"Server", u"Topic");
  const HSZ item = client_.Name(u"Item");
  const BYTE data[] = "1";
  struct Case {
    const char* name;
    const BYTE* data;
    DWORD size;
    HCONV conversation;
    HSZ item;
    UINT format;
    UINT type;
  };
  // Every row departs from a valid call in one respect, so a failure points at the check for that
  // argument. A size of 0xFFFFFFFF declares the pointer to be a data handle, which this one is
  // not.
  const Case cases[] = {
      {"no item", nullptr, 0, conversation, nullptr, CF_TEXT, XTYP_REQUEST},
      {"no format", nullptr, 0, conversation, item, 0, XTYP_REQUEST},
      {"poke without data", nullptr, 0, conversation, item, CF_TEXT, XTYP_POKE},
      {"data given as a handle", data, 0xFFFFFFFFu, conversation, item, CF_TEXT, XTYP_POKE},
      {"not a client transaction", nullptr, 0, conversation, item, CF_TEXT, XTYP_ADVREQ},
      {"link flags on a request", nullptr, 0, conversation, item, CF_TEXT, XTYP_REQUEST | XTYPF_NODATA},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DdeClientTransaction(c.data, c.size, c.conversation, c.item, c.format, c.type, 1000, nullptr), nullptr)
        << c.name;
    EXPECT_EQ(DdeGetLastError(client_.Id()), DMLERR_INVALIDPARAMETER) << c.name;
  }
  ASSERT_TRUE(server_.Seen().WaitForCount(XTYP_CONNECT_CONFIRM, 1));
  const HCONV serverSide = server_.Seen().Of(XTYP_CONNECT_CONFIRM).at(0).conversation;
  // The conversation is valid, but the server's end of it cannot start client transactions.
  server_.Run([&] {
    EXPECT_EQ(DdeClientTransaction(nullptr, 0, serverSide, item, CF_TEXT, XTYP_REQUEST, 1000, nullptr), nullptr);
    EXPECT_EQ(DdeGetLastError(server_.Id()), DMLERR_INVALIDPARAMETER);
  });
  // The refusals happen before anything is sent, so the server's callback saw none of the
  // requests.
  EXPECT_EQ(server_.Seen().Count(XTYP_REQUEST), 0u);
}

}  // namespace
