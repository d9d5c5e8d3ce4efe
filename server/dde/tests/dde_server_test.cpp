/*
 * Checks the server from outside, as a DDE client meets it: names and topics, formats, requests,
 * advise loops, pokes and the stop. Client calls run on the test's thread and the server answers
 * on its own, with FakeDdeProject deciding which items resolve and how writes end. Settings are
 * changed before StartServer, which applies them. Advise data moves in two steps: Tick makes the
 * server post what changed, and PumpForCount lets the client's messages in until the running total
 * is reached.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "dde_server_fixture.h"
#include "server/dde/dde_server_formats.h"
#include "tests/support/wait_until.h"

namespace {

using namespace nx::dde::testing;
using nx::dde::CDdeServer;
using nx::dde::PackedFormat;
using nx::dde::XlTableFormat;
using Clock = std::chrono::steady_clock;

std::u16string Numbered(int number) {
  const std::string name = "T" + std::to_string(number);
  return {name.begin(), name.end()};
}

class DdeConversationTest : public DdeServerTest {
 protected:
  // Topic and item join to an ID: Speed on the topic Line1 is Line1.Speed, while _ddedata takes
  // the full ID. Silent resolves but has no value, which makes a request wait.
  DdeConversationTest() {
    project.AddAlias(u"Line1");
    project.AddItemId(u"Tank.Level", 42);
    project.AddItemId(u"Line1.Speed", 7.5);
    project.AddItemId(u"Silent", std::nullopt);
    project.AddTextItemId(u"Name", u"pump");
  }
};

TEST_F(DdeConversationTest, ConnectionsNeedAServiceNameOfTheServerAndAKnownTopic) {
  // A configured name adds to the default one: both connect, and case does not matter for names or
  // topics.
  Settings().serviceName = u"Plant";
  StartServer();
  EXPECT_NE(client.Connect(u"NEXDDE", u"_DDEDATA"), nullptr);
  EXPECT_NE(client.Connect(u"plant", u"line1"), nullptr);
  EXPECT_EQ(client.Connect(u"Other", u"_ddedata"), nullptr);
  EXPECT_EQ(client.Connect(u"Plant", u"Line2"), nullptr);
  ASSERT_FALSE(project.UnknownAliases().empty());
  EXPECT_EQ(project.UnknownAliases().back(), CString(u"Line2"));
  // Polled, since the server's thread may count a conversation after Connect has returned.
  EXPECT_TRUE(nx::test::WaitUntil([&] { return host->GetConversationCount() == 2; }));
}

TEST_F(DdeConversationTest, RequestsAnswerInTextAndXlTableWithTheItemIdOfTheTopic) {
  StartServer();
  const HCONV data = Connect();
  EXPECT_EQ(RequestText(data, u"Tank.Level"), "42");
  EXPECT_EQ(RequestText(data, u"Name"), "pump");
  const HCONV line = Connect(u"Line1");
  EXPECT_EQ(RequestText(line, u"Speed"), "7.5");

  HDDEDATA table = Transact(line, u"Speed", XlTableFormat(), XTYP_REQUEST);
  ASSERT_NE(table, nullptr);
  const std::string bytes = BytesOf(table);
  DdeFreeDataHandle(table);
  ASSERT_EQ(bytes.size(), 20u);  // table block 1 x 1, one float
  double value = 0;
  // The value starts at byte 12, after 4 bytes of table header, 4 of dimensions and 4 of float
  // header. It is copied out because the string's buffer need not be aligned for a double.
  memcpy(&value, bytes.data() + 12, sizeof value);
  EXPECT_EQ(value, 7.5);
  EXPECT_EQ(project.BoundCount(), 0u);  // the requests' items are gone
}

TEST_F(DdeConversationTest, AnItemIdThatDoesNotResolveIsRefusedAndLogged) {
  StartServer();
  const HCONV conversation = Connect();
  EXPECT_EQ(RequestText(conversation, u"Nothing"), std::nullopt);
  EXPECT_EQ(Transact(conversation, u"Nothing", CF_TEXT, XTYP_ADVSTART), nullptr);
  // DDE_FNOTPROCESSED is 0, so the status starts from another value.
  DWORD status = 0xFFFF;
  EXPECT_EQ(Transact(conversation, u"Nothing", CF_TEXT, XTYP_POKE, std::string("1", 2), &status), nullptr);
  EXPECT_EQ(status, DDE_FNOTPROCESSED);
  const auto logged = project.LoggedItems();
  // One entry for each of the three attempts, in their order; only the last, the poke, is marked
  // as one.
  ASSERT_EQ(logged.size(), 3u);
  EXPECT_EQ(logged[0].itemId, CString(u"Nothing"));
  EXPECT_FALSE(logged[0].poke);
  EXPECT_FALSE(logged[1].poke);
  EXPECT_TRUE(logged[2].poke);
}

TEST_F(DdeConversationTest, EachFormatHasItsSwitch) {
  struct Case {
    bool text, xlTable, packed;
  };
  // Each case turns one switch off and leaves two on, so a refusal points to that format's own
  // switch. The restart in each round applies the new settings.
  for (const Case c : {Case{false, true, true}, Case{true, false, true}, Case{true, true, false}}) {
    Settings().textAllowed = c.text;
    Settings().xlTableAllowed = c.xlTable;
    Settings().packedAllowed = c.packed;
    StartServer();
    const HCONV conversation = Connect();
    HDDEDATA text = Transact(conversation, u"Tank.Level", CF_TEXT, XTYP_REQUEST);
    HDDEDATA table = Transact(Connect(), u"Tank.Level", XlTableFormat(), XTYP_REQUEST);
    HDDEDATA packed = Transact(Connect(), CDdeServer::kPackedItem, PackedFormat(), XTYP_ADVSTART);
    EXPECT_EQ(text != nullptr, c.text);
    EXPECT_EQ(table != nullptr, c.xlTable);
    EXPECT_EQ(packed != nullptr, c.packed);
    // Just the two requests return data handles to free; the packed advise start returns a plain
    // success value.
    for (HDDEDATA answer : {text, table}) {
      if (answer != nullptr) DdeFreeDataHandle(answer);
    }
    StopServer();
  }
}

TEST_F(DdeConversationTest, ARequestWithoutAnAnswerGivesNoDataAfterTheTimeOut) {
  StartServer();
  const HCONV conversation = Connect();
  const auto start = Clock::now();
  EXPECT_EQ(RequestText(conversation, u"Silent"), std::nullopt);
  // The fixture set the shortest time out, one second, and the server must wait it out before it
  // gives up. Afterwards the item is neither active nor bound.
  EXPECT_GE(Clock::now() - start, std::chrono::milliseconds(1000));
  EXPECT_EQ(project.BoundCount(), 0u);
  EXPECT_EQ(project.ActiveCount(), 0u);
}

TEST_F(DdeConversationTest, AnAdvisedItemAnswersARequestAtOnce) {
  StartServer();
  const HCONV conversation = Connect();
  ASSERT_NE(Transact(conversation, u"Silent", CF_TEXT, XTYP_ADVSTART), nullptr);
  const auto start = Clock::now();
  EXPECT_EQ(RequestText(conversation, u"Silent"), "???");  // no value yet, and no wait for one
  HDDEDATA table = Transact(conversation, u"Silent", XlTableFormat(), XTYP_REQUEST);
  // Half the one second time out: both answers came from the advised item as it stood, without
  // waiting.
  EXPECT_LT(Clock::now() - start, std::chrono::milliseconds(500));
  ASSERT_NE(table, nullptr);
  // A 1 x 1 table and an error block of #N/A.
  EXPECT_EQ(BytesOf(table), std::string({16, 0, 4, 0, 1, 0, 1, 0, 4, 0, 2, 0, 42, 0}));
  DdeFreeDataHandle(table);
  CValue value;
  value.SetLong(5);
  // The new value answers the next request without a Tick; sweeps matter for advise data only.
  project.Deliver(u"Silent", value);
  EXPECT_EQ(RequestText(conversation, u"Silent"), "5");
  EXPECT_EQ(project.BoundCount(), 1u);  // the advised item stays
}

TEST_F(DdeConversationTest, AdviseLoopsSendChangesOnlyAndStopWhenAsked) {
  StartServer();
  const HCONV conversation = Connect();
  ASSERT_NE(Transact(conversation, u"Tank.Level", CF_TEXT, XTYP_ADVSTART), nullptr);
  Tick();
  ASSERT_TRUE(client.Seen().PumpForCount(XTYP_ADVDATA, 1));
  // CF_TEXT carries its terminating null, hence 3 bytes for "42".
  EXPECT_EQ(client.Seen().Of(XTYP_ADVDATA).at(0).data, std::string("42", 3));

  // The first update after the activation is sent whatever its value; later ones only when
  // they differ.
  CValue same;
  same.SetDouble(42);
  project.Deliver(u"Tank.Level", same);
  Tick();
  ASSERT_TRUE(client.Seen().PumpForCount(XTYP_ADVDATA, 2));
  // This second 42 must send nothing. Message number 3 is checked to be "43" below, which proves
  // it.
  project.Deliver(u"Tank.Level", same);
  Tick();
  CValue changed;
  changed.SetDouble(43);
  project.Deliver(u"Tank.Level", changed);
  Tick();
  ASSERT_TRUE(client.Seen().PumpForCount(XTYP_ADVDATA, 3));
  EXPECT_EQ(client.Seen().Of(XTYP_ADVDATA).at(2).data, std::string("43", 3));

  project.Invalidate(u"Tank.Level");
  Tick();
  ASSERT_TRUE(client.Seen().PumpForCount(XTYP_ADVDATA, 4));
  EXPECT_EQ(client.Seen().Of(XTYP_ADVDATA).at(3).data, std::string("???", 4));

  ASSERT_NE(Transact(conversation, u"Tank.Level", CF_TEXT, XTYP_ADVSTOP), nullptr);
  EXPECT_EQ(project.BoundCount(), 0u);
  project.Deliver(u"Tank.Level", same);
  Tick();
  // Waits for a fifth message that must not come; the limit of 200 ms is the time it would have
  // had to arrive.
  EXPECT_FALSE(client.Seen().PumpForCount(XTYP_ADVDATA, 5, std::chrono::milliseconds(200)));
}

TEST_F(DdeConversationTest, TwoThousandChangedItemsArePostedWithinFourTicks) {
  constexpr int kItems = 2000;
  for (int i = 0; i < kItems; ++i) project.AddItemId(Numbered(i).c_str(), i);
  StartServer();
  const HCONV conversation = Connect();
  for (int i = 0; i < kItems; ++i) {
    ASSERT_NE(Transact(conversation, Numbered(i).c_str(), CF_TEXT, XTYP_ADVSTART), nullptr);
  }
  // A sweep need not post everything at once, but 2000 items in four ticks means 500 a tick on
  // average.
  for (int tick = 0; tick < 4; ++tick) Tick();
  EXPECT_TRUE(client.Seen().PumpForCount(XTYP_ADVDATA, kItems));
  // Every item has been sent and none has changed since, so a further tick adds nothing.
  Tick();
  EXPECT_FALSE(client.Seen().PumpForCount(XTYP_ADVDATA, kItems + 1, std::chrono::milliseconds(200)));
}

TEST_F(DdeConversationTest, PokesWriteTheirValueAndAnswerWithTheWriteResult) {
  StartServer();
  const HCONV conversation = Connect();
  struct Case {
    FakeDdeProject::WriteOutcome outcome;
    UINT status;
  };
  // A failing write still reaches the project, a refused one does not: three pokes leave two
  // written values.
  for (const Case c : {Case{FakeDdeProject::WriteOutcome::kSucceeds, DDE_FACK},
                       Case{FakeDdeProject::WriteOutcome::kFails, DDE_FNOTPROCESSED},
                       Case{FakeDdeProject::WriteOutcome::kRefused, DDE_FNOTPROCESSED}}) {
    project.writeOutcome = c.outcome;
    DWORD status = 0xFFFF;
    Transact(conversation, u"Tank.Level", CF_TEXT, XTYP_POKE, std::string("17", 3), &status);
    EXPECT_EQ(status, c.status);
  }
  ASSERT_EQ(project.Written().size(), 2u);
  CString written;
  CValue::ValueToText(project.Written().at(0), written);
  EXPECT_EQ(written, CString(u"17"));
  EXPECT_EQ(project.BoundCount(), 0u);  // the pokes' items are gone
}

TEST_F(DdeConversationTest, AnXlTablePokeWritesItsCells) {
  StartServer();
  const HCONV conversation = Connect();
  // Table 1 x 2, a float block of two cells.
  std::string block = {16, 0, 4, 0, 1, 0, 2, 0, 1, 0, 16, 0};
  // Each cell adds its 8 raw bytes, so the whole block is 12 + 16 = 28 bytes long.
  for (const double cell : {1.5, -2.0}) block.append(reinterpret_cast<const char*>(&cell), sizeof cell);
  DWORD status = 0;
  Transact(conversation, u"Tank.Level", XlTableFormat(), XTYP_POKE, block, &status);
  EXPECT_EQ(status, DDE_FACK);
  ASSERT_EQ(project.Written().size(), 1u);
  EXPECT_EQ(project.Written().at(0).GetElementCount(), 2u);

  DWORD refused = 0xFFFF;
  // Eleven bytes end inside the float block's header, one byte short of the first cell, and the
  // poke is refused.
  Transact(conversation, u"Tank.Level", XlTableFormat(), XTYP_POKE, block.substr(0, 11), &refused);
  EXPECT_EQ(refused, DDE_FNOTPROCESSED);
}

TEST_F(DdeConversationTest, APokeWhoseWriteNeverCompletesFailsAfterTheTimeOut) {
  project.writeOutcome = FakeDdeProject::WriteOutcome::kNeverCompletes;
  StartServer();
  const HCONV conversation = Connect();
  DWORD status = 0xFFFF;
  const auto start = Clock::now();
  // The client would wait 10 s, far longer than the server's 1 s. An end within 3 s therefore
  // shows that the server gave up by itself.
  Transact(conversation, u"Tank.Level", CF_TEXT, XTYP_POKE, std::string("17", 3), &status, 10000);
  EXPECT_EQ(status, DDE_FNOTPROCESSED);
  EXPECT_LT(Clock::now() - start, std::chrono::milliseconds(3000));
  EXPECT_EQ(project.BoundCount(), 0u);
}

// The late completion of a poke that gave up is not taken as the result of the next poke on
// the advised item: each poke answers with the outcome of its own write.
TEST_F(DdeConversationTest, APokeAnswersWithItsOwnWriteNotWithALateOneBeforeIt) {
  StartServer();
  const HCONV conversation = Connect();
  // The advise loop keeps the item bound, so both pokes of a round meet the same item and a late
  // completion of the first can arrive during the second.
  ASSERT_NE(Transact(conversation, u"Tank.Level", CF_TEXT, XTYP_ADVSTART), nullptr);
  struct Case {
    int late;
    FakeDdeProject::WriteOutcome own;
    UINT status;
  };
  // The late result contradicts the poke's own outcome, so mixing them up would give the wrong
  // status: a late 1 before a failing write must still end in DDE_FNOTPROCESSED.
  for (const Case c : {Case{1, FakeDdeProject::WriteOutcome::kFails, DDE_FNOTPROCESSED},
                       Case{0, FakeDdeProject::WriteOutcome::kSucceeds, DDE_FACK}}) {
    // Cleared first, or the result left from the previous round could complete the poke that has
    // to time out. It is set again only for the second poke to meet.
    project.lateResult.reset();
    project.writeOutcome = FakeDdeProject::WriteOutcome::kNeverCompletes;
    DWORD status = 0xFFFF;
    Transact(conversation, u"Tank.Level", CF_TEXT, XTYP_POKE, std::string("17", 3), &status, 10000);
    EXPECT_EQ(status, DDE_FNOTPROCESSED);
    project.lateResult = c.late;
    project.writeOutcome = c.own;
    Transact(conversation, u"Tank.Level", CF_TEXT, XTYP_POKE, std::string("18", 3), &status, 10000);
    EXPECT_EQ(status, c.status) << "late result " << c.late;
  }
  EXPECT_EQ(project.BoundCount(), 1u);  // the advised item stays
}

TEST_F(DdeConversationTest, StopEndsEveryConversationAndWithdrawsTheNames) {
  Settings().serviceName = u"Plant";
  StartServer();
  const HCONV conversation = Connect();
  ASSERT_NE(Transact(conversation, u"Tank.Level", CF_TEXT, XTYP_ADVSTART), nullptr);
  // The client has ended neither the advise loop nor the conversation; Stop has to do both and
  // unbind the item.
  StopServer();
  EXPECT_TRUE(client.Seen().PumpForCount(XTYP_DISCONNECT, 1));
  EXPECT_EQ(project.BoundCount(), 0u);
  EXPECT_EQ(host->GetConversationCount(), 0u);
  // Both names are gone, the configured one and the default one.
  EXPECT_EQ(client.Connect(u"Plant", u"_ddedata"), nullptr);
  EXPECT_EQ(Connect(), nullptr);
}

TEST_F(DdeConversationTest, WithoutNetDdeTheServerLogsThatNoSharesWereMadeAndServesLocally) {
  Settings().useNetDde = true;
  StartServer();
  // Asking for NetDDE where there is none costs one log entry; local conversations go on.
  ASSERT_EQ(log.Texts().size(), 1u);
  EXPECT_EQ(log.Texts().at(0), CString(u"No NetDDE shares."));
  EXPECT_EQ(RequestText(Connect(), u"Tank.Level"), "42");
}

TEST_F(DdeConversationTest, ADisabledServerRegistersNothing) {
  // Start still runs but offers no name, not even the default one.
  Settings().enabled = false;
  StartServer();
  EXPECT_EQ(Connect(), nullptr);
}

}  // namespace
