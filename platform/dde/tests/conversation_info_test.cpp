/*
 * Checks what DdeQueryConvInfo reports for each end of a conversation and for single transactions,
 * along with user handles, abandoned transactions and DdeAddData. The fixture connects one client
 * to one server and keeps both ends' handles. Calls on the server's end go through server_.Run, so
 * that they happen on its thread. Several tests disable the server's callbacks first, which keeps
 * an asynchronous transaction pending long enough to be examined or abandoned.
 */
#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <optional>
#include <string>

#include "dde_peers.h"
#include "platform/dde/ddeml.h"

namespace {

using nx::dde::testing::BytesOf;
using nx::dde::testing::Client;
using nx::dde::testing::PumpUntil;
using nx::dde::testing::TextOf;
using nx::dde::testing::TextServer;

class ConversationInfoTest : public ::testing::Test {
 protected:
  void SetUp() override {
    conversation_ = client_.Connect(u"Server", u"Topic");
    ASSERT_NE(conversation_, nullptr);
    // The confirmation is where the server's own handle becomes known, so it must have arrived
    // before it is read.
    ASSERT_TRUE(server_.Seen().WaitForCount(XTYP_CONNECT_CONFIRM, 1));
    onServer_ = server_.Seen().Of(XTYP_CONNECT_CONFIRM).at(0).conversation;
  }
  static CONVINFO Query(HCONV conversation, DWORD transaction = QID_SYNC) {
    CONVINFO info{};
    // The caller states the structure's size in cb, and a successful query returns the number of
    // bytes filled.
    info.cb = sizeof info;
    EXPECT_EQ(DdeQueryConvInfo(conversation, transaction, &info), sizeof info);
    return info;
  }
  BOOL ServerGate(UINT command) {
    BOOL result = FALSE;
    server_.Run([&] { result = DdeEnableCallback(server_.Id(), nullptr, command); });
    return result;
  }

  TextServer server_;
  Client client_;
  HCONV conversation_ = nullptr;
  HCONV onServer_ = nullptr;
};

TEST_F(ConversationInfoTest, TellsEachEndOfTheConversation) {
  const CONVINFO client = Query(conversation_);
  EXPECT_EQ(client.cb, sizeof(CONVINFO));
  EXPECT_EQ(client.hConvPartner, onServer_);
  EXPECT_EQ(TextOf(client_.Id(), client.hszServiceReq), u"Server");
  EXPECT_EQ(TextOf(client_.Id(), client.hszSvcPartner), u"Server");
  EXPECT_EQ(TextOf(client_.Id(), client.hszTopic), u"Topic");
  EXPECT_EQ(client.wStatus, ST_CONNECTED | ST_ISLOCAL | ST_CLIENT);
  EXPECT_EQ(client.wConvst, XST_CONNECTED);
  EXPECT_NE(client.hwnd, nullptr);
  EXPECT_NE(client.hwndPartner, nullptr);
  EXPECT_EQ(client.ConvCtxt.cb, sizeof(CONVCONTEXT));

  ASSERT_NE(client_.Transact(conversation_, u"Item", XTYP_ADVSTART), nullptr);
  // Optional because it is filled on the server's thread; Run returns only after that.
  std::optional<CONVINFO> server;
  server_.Run([&] { server = Query(onServer_); });
  EXPECT_EQ(server->hConvPartner, conversation_);
  EXPECT_EQ(server->hszSvcPartner, nullptr);
  // ST_ADVISE comes from the link started above, and ST_CLIENT is missing at the server's end.
  EXPECT_EQ(server->wStatus, ST_CONNECTED | ST_ISLOCAL | ST_ADVISE);
  EXPECT_EQ(server->hwnd, client.hwndPartner);

  // A smaller structure gets what fits.
  CONVINFO part{};
  // A known pattern shows which bytes the query leaves alone.
  std::memset(&part, 0xAB, sizeof part);
  // Ends the structure just before hszSvcPartner, so hConvPartner is still filled and
  // hszSvcPartner must keep its pattern.
  part.cb = offsetof(CONVINFO, hszSvcPartner);
  EXPECT_EQ(DdeQueryConvInfo(conversation_, QID_SYNC, &part), offsetof(CONVINFO, hszSvcPartner));
  EXPECT_EQ(part.hConvPartner, onServer_);
  HSZ untouched;
  std::memset(&untouched, 0xAB, sizeof untouched);
  EXPECT_EQ(part.hszSvcPartner, untouched);
  EXPECT_EQ(DdeQueryConvInfo(nullptr, QID_SYNC, &part), 0u);
}

TEST_F(ConversationInfoTest, UserHandlesBelongToTheirEndOrTransaction) {
  // Different values at the two ends, 17 and 29, would reveal a shared slot.
  ASSERT_TRUE(DdeSetUserHandle(conversation_, QID_SYNC, 17));
  server_.Run([&] { EXPECT_TRUE(DdeSetUserHandle(onServer_, QID_SYNC, 29)); });
  EXPECT_EQ(Query(conversation_).hUser, 17u);
  server_.Run([&] { EXPECT_EQ(Query(onServer_).hUser, 29u); });

  // An asynchronous transaction keeps its own until its completion has run.
  ASSERT_TRUE(ServerGate(EC_DISABLE));
  // The held server cannot answer, so the transaction is still in the XST_REQSENT state when it is
  // queried below.
  const DWORD id = client_.TransactLater(conversation_, u"Item", XTYP_REQUEST);
  ASSERT_NE(id, 0u);
  ASSERT_TRUE(DdeSetUserHandle(conversation_, id, 99));
  const CONVINFO sent = Query(conversation_, id);
  EXPECT_EQ(sent.hUser, 99u);
  EXPECT_EQ(sent.wType, XTYP_REQUEST);
  EXPECT_EQ(sent.wFmt, CF_TEXT);
  EXPECT_EQ(TextOf(client_.Id(), sent.hszItem), u"Item");
  EXPECT_EQ(sent.wConvst, XST_REQSENT);

  std::optional<CONVINFO> atCompletion;
  // Queries from inside the completion callback, the last moment at which the transaction's record
  // exists.
  client_.during = [&](const nx::dde::testing::Transaction& t) {
    if (t.type == XTYP_XACT_COMPLETE) atCompletion = Query(t.conversation, static_cast<DWORD>(t.data1));
  };
  ASSERT_TRUE(ServerGate(EC_ENABLEALL));
  ASSERT_TRUE(client_.Seen().PumpForCount(XTYP_XACT_COMPLETE, 1));
  ASSERT_TRUE(atCompletion);
  EXPECT_EQ(atCompletion->hUser, 99u);
  EXPECT_EQ(atCompletion->wConvst, XST_DATARCVD);

  CONVINFO gone{};
  gone.cb = sizeof gone;
  // The record went once the completion had run, so its number can be neither queried nor given a
  // user handle.
  EXPECT_EQ(DdeQueryConvInfo(conversation_, id, &gone), 0u);
  EXPECT_EQ(DdeGetLastError(client_.Id()), DMLERR_UNFOUND_QUEUE_ID);
  EXPECT_FALSE(DdeSetUserHandle(conversation_, id, 1));
  // The conversation's own handle was not touched by the 99 set on the transaction.
  EXPECT_EQ(Query(conversation_).hUser, 17u);
}

TEST_F(ConversationInfoTest, AbandonedTransactionsAreNotCompleted) {
  ASSERT_TRUE(ServerGate(EC_DISABLE));
  const DWORD abandoned = client_.TransactLater(conversation_, u"Item", XTYP_REQUEST);
  const DWORD kept = client_.TransactLater(conversation_, u"Item", XTYP_REQUEST);
  ASSERT_TRUE(DdeAbandonTransaction(client_.Id(), conversation_, abandoned));
  // The first call removed the record, so the same number is now unknown.
  EXPECT_FALSE(DdeAbandonTransaction(client_.Id(), conversation_, abandoned));
  EXPECT_EQ(DdeGetLastError(client_.Id()), DMLERR_UNFOUND_QUEUE_ID);
  ASSERT_TRUE(ServerGate(EC_ENABLEALL));
  ASSERT_TRUE(client_.Seen().PumpForCount(XTYP_XACT_COMPLETE, 1));
  server_.Run([] {});
  // The condition is never true, so this pumps for the full 50 ms and gives an unwanted completion
  // time to show up.
  PumpUntil([] { return false; }, std::chrono::milliseconds(50));
  const auto completed = client_.Seen().Of(XTYP_XACT_COMPLETE);
  ASSERT_EQ(completed.size(), 1u);
  EXPECT_EQ(completed.at(0).data1, kept);

  // Every transaction of the conversation, and of the instance.
  for (const HCONV which : {conversation_, HCONV{}}) {
    ASSERT_TRUE(ServerGate(EC_DISABLE));
    client_.TransactLater(conversation_, u"Item", XTYP_REQUEST);
    client_.TransactLater(conversation_, u"Item", XTYP_POKE);
    // Transaction 0 means all of them: of the one conversation in the first pass, and of the whole
    // instance in the second, where the handle is null.
    ASSERT_TRUE(DdeAbandonTransaction(client_.Id(), which, 0));
    ASSERT_TRUE(ServerGate(EC_ENABLEALL));
    server_.Run([] {});
    PumpUntil([] { return false; }, std::chrono::milliseconds(50));
    // Still only the completion of `kept` from above; neither pass added one.
    EXPECT_EQ(client_.Seen().Count(XTYP_XACT_COMPLETE), 1u);
  }
  server_.Run([&] { EXPECT_FALSE(DdeAbandonTransaction(server_.Id(), onServer_, 0)); });  // a server's end
}

TEST_F(ConversationInfoTest, AddDataGrowsOnlyWhatTheInstanceStillOwns) {
  const BYTE ab[] = {'a', 'b'};
  const BYTE cd[] = {'c', 'd'};
  HDDEDATA data = DdeCreateDataHandle(client_.Id(), ab, sizeof ab, 0, nullptr, CF_TEXT, 0);
  // Offset 2 is the current end, so the two bytes are appended.
  ASSERT_EQ(DdeAddData(data, cd, sizeof cd, 2), data);
  EXPECT_EQ(BytesOf(data), "abcd");
  // Offset 6 lies past the 4 bytes present. Bytes 4 and 5 are filled with zeros and the size
  // becomes 7.
  ASSERT_EQ(DdeAddData(data, ab, 1, 6), data);
  EXPECT_EQ(BytesOf(data), std::string("abcd\0\0a", 7));
  ASSERT_EQ(DdeAddData(data, cd, 1, 0), data);  // overwrites
  // Only the first byte changed; writing inside the data does not shorten it.
  EXPECT_EQ(BytesOf(data), std::string("cbcd\0\0a", 7));
  DWORD size = 0;
  ASSERT_NE(DdeAccessData(data, &size), nullptr);
  // Two bytes at offset 7 would need a size of 9, which is refused until DdeUnaccessData.
  EXPECT_EQ(DdeAddData(data, cd, 2, 7), nullptr);  // no growing under a reader
  EXPECT_EQ(DdeGetLastError(client_.Id()), DMLERR_INVALIDPARAMETER);
  DdeUnaccessData(data);
  // 0xFFFFFFFF plus 1 would wrap to 0 in 32 bits, so the call must fail instead of taking the sum
  // for a small size.
  EXPECT_EQ(DdeAddData(data, cd, 0xFFFFFFFFu, 1), nullptr);
  EXPECT_EQ(DdeGetLastError(client_.Id()), DMLERR_MEMORY_ERROR);
  EXPECT_TRUE(DdeFreeDataHandle(data));
  // The handle was freed above and is no longer accepted.
  EXPECT_EQ(DdeAddData(data, cd, 2, 0), nullptr);

  // Data received from the server is read-only.
  HDDEDATA received = client_.Transact(conversation_, u"Item", XTYP_REQUEST);
  ASSERT_NE(received, nullptr);
  EXPECT_EQ(DdeAddData(received, cd, 2, 0), nullptr);
  // The refused write left the server's bytes as they were, with the terminating null as the
  // third.
  EXPECT_EQ(BytesOf(received), std::string("42", 3));
  DdeFreeDataHandle(received);
}

}  // namespace
