// The card sockets and cards over virtual cards behind the card kit's stand-in: sharing a
// card, the socket and card limits, requests and replies through the mailboxes on both
// networks, dropped replies, a busy mailbox and the first request's pause; and the start-up of
// the mailbox family with its once-only failure messages.
#include <gtest/gtest.h>

#include "drivers/ab_pccc/cardnet/board_registration.h"
#include "drivers/ab_pccc/cardnet/card_messages.h"
#include "drivers/ab_pccc/cardnet/tests/card_rig.h"

namespace nx::cardnet {
namespace {

using namespace testing;
namespace msg = card_messages;

// The PKTX detection at a PCI card instance, through the kit.
void Detect(int instance, const std::u16string& board) {
  // No log function is given, and the board name is the one used on newer systems. The board must
  // already be added to the kit, or the detection finds nothing and a PKTX card at this instance
  // will not start.
  DriverXBoards boards(nullptr);
  boards.DetectPktxCard(instance, board, false);
}

class CardAccess : public ::testing::Test {
 protected:
  void SetUp() override { DrvXTest_Reset(); }
  // Runs after the test body, so the sockets and rigs a test holds as locals are gone before the
  // kit is reset, while the registry, a member, is destroyed only afterwards.
  void TearDown() override { DrvXTest_Reset(); }

  FastTick tick;
  RecordingCardLog log;
  // Declared after the log it is given, so it is built later and destroyed first.
  std::unique_ptr<CDhpCardRegistry> registry = std::make_unique<CDhpCardRegistry>(log, CardImage);
};

// Sends the same block read over DH+ and DH-485 and expects the same 72 bytes back apart from the
// second header byte. The mailbox layouts differ, and the reply has to be brought to one form.
TEST_F(CardAccess, RequestsAndRepliesCrossTheMailboxOnBothNetworks) {
  struct Case {
    int network;
    sim::MailboxCardScript script;
    std::uint8_t secondByte;
  };
  for (const Case& c : {Case{kNetworkDhPlus, Ktx(), 0x05}, Case{kNetworkDh485, Dh485Script(), 0x00}}) {
    SCOPED_TRACE(c.network);
    MailboxRig rig("DHPD4000", c.script);
    auto prop = CardSettings(kCardKtxd, c.network);
    TestSocket socket(*registry);
    ASSERT_EQ(socket.number, 0);
    ASSERT_EQ(socket.Connect(*prop), kCardDone);
    // A successful send returns a positive byte count, not kCardDone.
    EXPECT_EQ(registry->CardSend(socket.number, BlockRead(9)), 14);
    const auto reply = socket.Receive();
    ASSERT_TRUE(reply);
    // The link header rebuilt, CMD 0x4F, the request's TNS, and 64 bytes of N7.
    ASSERT_EQ(reply->size(), 8u + 64u);
    // Four bytes of link header, then CMD, status and the two TNS bytes, then the data, low byte
    // first: 34 12 is the word 0x1234.
    EXPECT_EQ(Bytes(reply->begin(), reply->begin() + 10),
              (Bytes{0x01, c.secondByte, 0x03, 0x00, 0x4F, 0x00, 9, 0x00, 0x34, 0x12}));
    // The mailbox length counts from 1156: on DH+ two bytes fewer, on DH-485 one more.
    const std::size_t mailboxLength = rig.card.ReadWord(1154);
    // For the 72-byte reply the mailbox length is 70 on DH+ and 73 on DH-485.
    EXPECT_EQ(reply->size(), c.network == kNetworkDhPlus ? mailboxLength + 2 : mailboxLength - 1);
  }
}

// Two channels with equal settings get one card between them. The card must outlive the channel
// that started it and may end only with its last socket.
TEST_F(CardAccess, ChannelsOfOneCardShareItAndClosingOneKeepsItRunning) {
  DrvXTest_AddBoard("PKTX0", 1);
  // Detection has to come before the first connect, since a PKTX start is refused for an instance
  // not in the tables.
  Detect(0, u"PKTX0");
  ASSERT_EQ(PktxPresent(0), 1);
  auto first = CardSettings(kCardPktx);
  MailboxRig rig("PKTX0");
  auto second = CardSettings(kCardPktx);
  // Held by pointer so that it can be closed in the middle of the test.
  auto a = std::make_unique<TestSocket>(*registry);
  TestSocket b(*registry);
  ASSERT_EQ(a->Connect(*first), kCardDone);
  ASSERT_EQ(b.Connect(*second), kCardDone);
  EXPECT_EQ(registry->CardsInUse(), 1);
  EXPECT_EQ(registry->CardOf(a->number), registry->CardOf(b.number));
  // Each socket gets its own reply: the card TNS names the socket.
  ASSERT_GT(registry->CardSend(a->number, BlockRead(5)), 0);
  ASSERT_TRUE(a->Receive());
  // The channel that started the card goes, and its settings with it.
  a.reset();
  // From here on the card must not use the settings it was started with, because they no longer
  // exist.
  first.reset();
  EXPECT_EQ(registry->CardsInUse(), 1);
  ASSERT_TRUE(registry->CardOf(b.number)->Started());
  ASSERT_GT(registry->CardSend(b.number, BlockRead(6)), 0);
  const auto reply = b.Receive();
  ASSERT_TRUE(reply);
  // Byte 6 is the low byte of the TNS, so this is the answer to the second request and not a late
  // copy of the first.
  EXPECT_EQ((*reply)[6], 6);
}

// Places replies in the card's mailbox by hand, with card TNS numbers that lead to no open socket.
TEST_F(CardAccess, RepliesForNoSocketAreDroppedAndTheMailboxFreed) {
  MailboxRig rig("DHPD4000", Ktx());
  auto prop = CardSettings(kCardKtxd);
  TestSocket socket(*registry);
  ASSERT_EQ(socket.Connect(*prop), kCardDone);
  ASSERT_GT(registry->CardSend(socket.number, BlockRead(1)), 0);
  // One ordinary exchange first proves that replies do arrive, so that silence below means they
  // were dropped.
  ASSERT_TRUE(socket.Receive());
  // Card TNS low bytes of 100 and more, and one of a socket that is not open.
  for (std::uint8_t low : {std::uint8_t{100}, std::uint8_t{255}, std::uint8_t{42}}) {
    SCOPED_TRACE(low);
    const Bytes message{0x4F, 0x00, low, 0x07, 0x00, 0x00};
    for (std::size_t i = 0; i < message.size(); ++i) rig.card.Write(1158 + i, message[i]);
    // The length counts from 1156, two bytes before the message, so six message bytes give 8.
    rig.card.WriteWord(1154, static_cast<std::uint16_t>(2 + message.size()));
    // The flags are raised after the message and the length are in place; raised earlier, a
    // half-written reply could be taken.
    rig.card.Write(1153, 1);
    rig.card.Write(1152, 1);
    EXPECT_FALSE(socket.Receive(300));
    // Both flags must be given back although nobody got the reply, or the mailbox would stay
    // occupied and block the next one.
    EXPECT_EQ(rig.card.Read(1152), 0);
    EXPECT_EQ(rig.card.Read(1153), 0);
  }
}

// Fills the socket table and then the card table, and checks the error code left behind by each
// refusal.
TEST_F(CardAccess, TheSocketAndCardTablesHaveTheirLimits) {
  std::vector<std::unique_ptr<CardReceiveBuffer>> buffers;
  std::vector<int> sockets;
  for (int i = 0; i < 100; ++i) {
    buffers.push_back(std::make_unique<CardReceiveBuffer>());
    sockets.push_back(registry->CardSocket(buffers.back().get()));
    ASSERT_EQ(sockets.back(), i);
  }
  CardReceiveBuffer extra;
  EXPECT_EQ(registry->CardSocket(&extra), kCardFailed);
  EXPECT_EQ(registry->CardGetLastError(-1), kCardErrorNoSocket);
  // Sixteen KT cards at sixteen memory addresses start; the seventeenth is refused.
  std::vector<std::unique_ptr<MailboxRig>> rigs;
  std::vector<std::unique_ptr<CCardChannelProp>> props;
  for (int i = 0; i < 17; ++i) {
    // Each step of 0x1000 gives another board name and so another card; the last one is at
    // 0xD0000.
    const int memory = 0xC0000 + i * 0x1000;
    props.push_back(CardSettings(kCardKt, kNetworkDhPlus, 1, memory));
    // The seventeenth card has a working board too, so only the full card table can be the reason
    // for its refusal.
    rigs.push_back(std::make_unique<MailboxRig>(NarrowBoardName(props.back()->GetBoardName())));
  }
  for (int i = 0; i < 16; ++i) {
    ASSERT_EQ(registry->CardConnect(sockets[i], CardOwner{props[i].get(), u"Channel"}), kCardDone) << i;
  }
  EXPECT_EQ(registry->CardConnect(sockets[16], CardOwner{props[16].get(), u"Channel"}), kCardFailed);
  EXPECT_EQ(registry->CardGetLastError(sockets[16]), kCardErrorNoCard);
  // A socket connected twice.
  EXPECT_EQ(registry->CardConnect(sockets[0], CardOwner{props[0].get(), u"Channel"}), kCardFailed);
  EXPECT_EQ(registry->CardGetLastError(sockets[0]), kCardErrorNotConnected);
  // An event mode of 2 is not accepted, even on a connected socket.
  EXPECT_EQ(registry->CardEventSelect(sockets[0], nullptr, 2), kCardFailed);
  EXPECT_EQ(registry->CardGetLastError(sockets[0]), kCardErrorBadMode);
  // These are plain socket numbers, not TestSocket objects, so the test has to close them itself.
  // Closing also succeeds for the 84 sockets that never got a card.
  for (int s : sockets) EXPECT_EQ(registry->CardCloseSocket(s), kCardDone);
  EXPECT_EQ(registry->CardsInUse(), 0);
  EXPECT_EQ(DrvXTest_OpenMemories(), 0);
  EXPECT_EQ(DrvXTest_OpenHandles(), 0);
}

TEST_F(CardAccess, AMailboxBusyForFiveSecondsFailsTheSendOnTheTick) {
  MailboxRig rig("DHPD4000", Ktx());
  auto prop = CardSettings(kCardKtxd);
  TestSocket socket(*registry);
  ASSERT_EQ(socket.Connect(*prop), kCardDone);
  rig.card.SetMailboxBusy(true);
  // The first send finds the mailbox free and fills it. The card does not take it while busy, so
  // it is the second send that has to wait.
  ASSERT_GT(registry->CardSend(socket.number, BlockRead(1)), 0);
  const DWORD start = tick.Now();
  const auto realStart = std::chrono::steady_clock::now();
  EXPECT_EQ(registry->CardSend(socket.number, BlockRead(2)), kCardFailed);
  EXPECT_EQ(registry->CardGetLastError(socket.number), kCardErrorMailboxBusy);
  // Two clocks are compared: five seconds must pass on the test's tick but fewer than four on the
  // real clock, which shows that the driver measures its wait by the tick.
  EXPECT_GE(tick.Now() - start, 5000u);
  EXPECT_LT(std::chrono::steady_clock::now() - realStart, std::chrono::seconds(4));
  // Running out of time also marks the card as faulty in the channel's settings, not just on the
  // socket.
  EXPECT_EQ(prop->GetCardFault(), 1);
}

// Records the tick of the request mailbox's hand-over writes.
class HandOverWatch final : public DrvXTestBoard {
 public:
  explicit HandOverWatch(sim::VirtualMailboxCard& card) : m_card(card) { DrvXTest_PlugBoard("DHPD4000", this); }
  // Unplugs itself so that the kit keeps no pointer to a destroyed board.
  ~HandOverWatch() override { DrvXTest_PlugBoard("DHPD4000", nullptr); }
  std::uint8_t ReadMemory(std::size_t offset) override { return m_card.Read(offset); }
  void WriteMemory(std::size_t offset, std::uint8_t value) override {
    // Other values at these two bytes are not hand-overs and go through unrecorded.
    if ((offset == 128 || offset == 129) && value == 0) {
      // Guards the list alone, since the driver may write from another thread than the one that
      // reads it; the lock is released before the card is called.
      std::lock_guard guard(m_lock);
      m_writes.emplace_back(offset, GetTickCount());
    }
    m_card.Write(offset, value);
  }
  bool TakeInterrupt() override { return m_card.TakeInterrupt(); }
  // Returns a copy, so the caller can look at it without the lock.
  std::vector<std::pair<std::size_t, DWORD>> Writes() {
    std::lock_guard guard(m_lock);
    return m_writes;
  }
  void Clear() {
    std::lock_guard guard(m_lock);
    m_writes.clear();
  }

 private:
  sim::VirtualMailboxCard& m_card;
  std::mutex m_lock;
  std::vector<std::pair<std::size_t, DWORD>> m_writes;
};

// The first request after a card start must leave a second on the tick between its two hand-over
// writes, and the next request must not.
TEST_F(CardAccess, TheFirstRequestAfterAStartPausesASecondBetweenItsHandOverWrites) {
  sim::PcccResponder plc;
  plc.AddFile(7, 64);
  sim::Simulator simulator{plc};
  // The card is put together by hand here because the watch, and not the card itself, has to be
  // plugged in under the board name.
  sim::VirtualMailboxCard card(Ktx(), [&](std::uint8_t destination, std::span<const std::uint8_t> message) {
    return sim::AnswerCardMessage(simulator, destination, message);
  });
  card.Start();
  HandOverWatch watch(card);
  auto prop = CardSettings(kCardKtxd);
  // The socket closes at the end of each round and stops the card, so the second round shows that
  // the pause belongs to every start and not just to the first in the process.
  for (int start = 0; start < 2; ++start) {
    SCOPED_TRACE(start);
    TestSocket socket(*registry);
    ASSERT_EQ(socket.Connect(*prop), kCardDone);
    for (int request = 0; request < 2; ++request) {
      // Drops the zeros written during the start and by the request before, leaving the two of
      // this request.
      watch.Clear();
      ASSERT_GT(registry->CardSend(socket.number, BlockRead(static_cast<std::uint8_t>(request + 1))), 0);
      ASSERT_TRUE(socket.Receive());
      const auto writes = watch.Writes();
      ASSERT_EQ(writes.size(), 2u);
      // The order matters as well as the pause: 129 is handed over first and 128 last.
      EXPECT_EQ(writes[0].first, 129u);
      EXPECT_EQ(writes[1].first, 128u);
      const DWORD pause = writes[1].second - writes[0].second;
      if (request == 0) {
        EXPECT_GE(pause, 1000u);
      } else {
        EXPECT_LT(pause, 500u);
      }
    }
  }
  card.Stop();
}

// Start-up of the mailbox family.

TEST_F(CardAccess, EachStartUpFailureIsLoggedOnceThroughItsStateBit) {
  struct Case {
    const char* what;
    int type;
    int faults;
    bool failCreate;
    sim::MailboxCardScript script;
    UINT message;
  };
  sim::MailboxCardScript failingTest;
  // A result of 1 makes the card's test image report a failure.
  failingTest.testImageResult = 1;
  sim::MailboxCardScript noEnable;
  noEnable.answersEnable = false;
  const Case cases[] = {
      {"device object", kCardKtxd, 0, true, {}, msg::kAllocateBoard},
      {"ISA registration", kCardKtxd, kDrvXFailRegister, false, {}, msg::kStartBoard},
      {"PCI query", kCardPcmkb, kDrvXFailPciQuery, false, {}, msg::kPciResources},
      {"memory object", kCardKtxd, kDrvXFailMemory, false, {}, msg::kAllocateMemory},
      {"mapping", kCardKtxd, kDrvXFailMap, false, {}, msg::kAllocateDevice},
      {"interrupt", kCardPcmkb, kDrvXFailInterrupt, false, {}, msg::kInterruptMissing},
      {"RAM test", kCardKtxd, 0, false, failingTest, msg::kRamTest},
      {"enable", kCardKtxd, 0, false, noEnable, msg::kEnableFailed},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    log.Clear();
    // Made once per case and kept for all three attempts, because it holds the state word; new
    // settings for each attempt would log the message again.
    auto prop = CardSettings(c.type);
    const std::string board = c.type == kCardPcmkb ? "PCMK0" : "DHPD4000";
    MailboxRig rig(board, c.type == kCardKtxd ? Ktx(c.script) : c.script);
    DrvXTest_SetFaults(board.c_str(), c.faults);
    for (int attempt = 0; attempt < 3; ++attempt) {
      // Makes a single creation fail, so it has to be set again before each attempt.
      if (c.failCreate) DrvXTest_FailDeviceCreates(1);
      TestSocket socket(*registry);
      EXPECT_EQ(socket.Connect(*prop), kCardFailed);
      EXPECT_EQ(registry->CardGetLastError(socket.number), kCardErrorStartFailed);
    }
    EXPECT_EQ(log.Count(c.message), 1);
    EXPECT_NE(prop->CardState(false), 0u);
    EXPECT_EQ(registry->CardsInUse(), 0);
    // A start that fails halfway must give back whatever it had opened by then.
    EXPECT_EQ(DrvXTest_OpenHandles(), 0);
    EXPECT_EQ(DrvXTest_OpenMemories(), 0);
    // The next case may use the same board name and would inherit the fault.
    DrvXTest_SetFaults(board.c_str(), 0);
  }
  // A board that is not there.
  log.Clear();
  // No board is plugged in at this address, and the message is the same one as for a failed ISA
  // registration.
  auto prop = CardSettings(kCardKtxd, kNetworkDhPlus, 1, 0xC8000);
  for (int attempt = 0; attempt < 2; ++attempt) {
    TestSocket socket(*registry);
    EXPECT_EQ(socket.Connect(*prop), kCardFailed);
  }
  EXPECT_EQ(log.Count(msg::kStartBoard), 1);
}

TEST_F(CardAccess, ASuccessfulStartClearsTheStateWordAndLogsTheLoad) {
  MailboxRig rig("DHPD4000", Ktx());
  auto prop = CardSettings(kCardKtxd);
  // Stands for a failure that an earlier attempt has already logged.
  prop->SetCardState(false, 1u << 10);
  {
    TestSocket socket(*registry);
    ASSERT_EQ(socket.Connect(*prop), kCardDone);
    EXPECT_EQ(prop->CardState(false), 0u);
    EXPECT_TRUE(rig.card.Online());
  }
  // The load is announced only while the state word is clear; its end whenever it succeeds.
  EXPECT_EQ(log.Count(msg::kLoading), 0);
  EXPECT_EQ(log.Count(msg::kLoadDone), 1);
  // The first socket closed with its block and stopped the card, so this connect goes through a
  // complete start again, now with a clear state word.
  TestSocket again(*registry);
  ASSERT_EQ(again.Connect(*prop), kCardDone);
  EXPECT_EQ(log.Count(msg::kLoading), 1);
  EXPECT_EQ(log.Count(msg::kLoadDone), 2);
}

// Swaps one card image for a buffer of 2047 bytes and expects the start to end before the test can
// run, with the image's number, 114, in the message.
TEST_F(CardAccess, ATestImageOf2047BytesIsRefused) {
  // Must outlive the registry below, which gets only a span of these bytes.
  const std::vector<std::uint8_t> large(2047, 0x11);
  CDhpCardRegistry big(log, [&](UINT id) -> std::optional<std::span<const std::uint8_t>> {
    if (id == 114) return std::span<const std::uint8_t>(large);
    return CardImage(id);
  });
  MailboxRig rig("DHPD4000", Ktx());
  auto prop = CardSettings(kCardKtxd);
  TestSocket socket(big);
  EXPECT_EQ(socket.Connect(*prop), kCardFailed);
  EXPECT_EQ(log.Count(msg::kFileTooBig), 1);
  const auto all = log.All();
  const auto found = std::find_if(all.begin(), all.end(), [](const Logged& l) { return l.id == msg::kFileTooBig; });
  ASSERT_NE(found, all.end());
  EXPECT_EQ(found->number, std::optional<int>(114));
}

// Follows the sizes of the downloaded pieces. Status 1 halves the piece size and starts the image
// again from its beginning; status 7 ends the round at once, without a smaller try.
TEST_F(CardAccess, LoaderRetriesHalveTheChunksUntilNone) {
  struct Case {
    std::vector<std::uint8_t> statuses;
    std::vector<std::uint16_t> chunks;
    bool started;
  };
  // Enough answers for both rounds of self-tests, each of which downloads.
  const std::vector<std::uint8_t> always(40, 1);
  // In the first case the second piece is refused, so four pieces of 960 and one of 160 follow,
  // again 4000 bytes. In the third case the repeated pair of 1920s is the second round of
  // self-tests.
  const Case cases[] = {
      // 4000 bytes: chunks of 1920, 1920 and 160; the first retry sends all again in 960s.
      {{0, 1}, {1920, 1920, 960, 960, 960, 960, 160}, true},
      {always, {1920, 960, 480, 240, 120, 60, 30, 15, 7, 3, 1}, false},
      {{0, 7, 0, 7}, {1920, 1920, 1920, 1920}, false},
  };
  for (const Case& c : cases) {
    log.Clear();
    sim::MailboxCardScript script;
    script.loaderStatuses = c.statuses;
    MailboxRig rig("DHPD4000", Ktx(script));
    auto prop = CardSettings(kCardKtxd);
    TestSocket socket(*registry);
    EXPECT_EQ(socket.Connect(*prop), c.started ? kCardDone : kCardFailed);
    const auto chunks = rig.card.Chunks();
    ASSERT_GE(chunks.size(), c.chunks.size());
    // Only the start of the list is compared, since the second round adds pieces that the table
    // does not spell out.
    EXPECT_EQ(std::vector<std::uint16_t>(chunks.begin(), chunks.begin() + c.chunks.size()), c.chunks);
    EXPECT_EQ(log.Count(msg::kDownloadFailed), c.started ? 0 : 1);
  }
}

// For a KT a missing answer to the enable is no failure: it starts with no message and no fault.
// The same silence stops a KTXD and marks it as faulty.
TEST_F(CardAccess, AKtThatIgnoresTheEnableStillStartsAndOtherTypesFail) {
  sim::MailboxCardScript noEnable;
  noEnable.answersEnable = false;
  for (int type : {kCardKt, kCardKtxd}) {
    SCOPED_TRACE(type);
    log.Clear();
    MailboxRig rig("DHPD4000", Ktx(noEnable));
    auto prop = CardSettings(type);
    TestSocket socket(*registry);
    EXPECT_EQ(socket.Connect(*prop), type == kCardKt ? kCardDone : kCardFailed);
    EXPECT_EQ(log.Count(msg::kEnableFailed), type == kCardKt ? 0 : 1);
    EXPECT_EQ(prop->GetCardFault(), type == kCardKt ? 0 : 1);
  }
}

// A PCMKB runs on interrupts even when none is set, the PKTX types do not even when one is, and a
// KTXD follows its setting.
TEST_F(CardAccess, InterruptModeByCardType) {
  DrvXTest_AddBoard("PKTX2", 2);
  // The two channels reported make instance 2 a PKTXD, and the single one makes instance 3 a PKTX;
  // the table below relies on this.
  Detect(2, u"PKTX2");
  DrvXTest_AddBoard("PKTX3", 1);
  Detect(3, u"PKTX3");
  struct Case {
    int type;
    int instance;
    int irq;
    const char* board;
    bool interrupts;
  };
  const Case cases[] = {
      {kCardPcmkb, 0, kNoInterrupt, "PCMK0", true}, {kCardPktx, 3, 5, "PKTX3", false},
      {kCardPktxd, 2, 5, "PKTX2", false},           {kCardKtxd, 0, kNoInterrupt, "DHPD4000", false},
      {kCardKtxd, 0, 5, "DHPD4000", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.board);
    MailboxRig rig(c.board, c.type == kCardKtxd ? Ktx() : sim::MailboxCardScript{});
    auto prop = CardSettings(c.type, kNetworkDhPlus, 1, 0xD4000, c.instance);
    prop->SetInterrupt(c.irq);
    TestSocket socket(*registry);
    ASSERT_EQ(socket.Connect(*prop), kCardDone);
    EXPECT_EQ(registry->CardOf(socket.number)->InterruptMode(), c.interrupts);
    if (IsPktxCard(c.type)) {
      // Connecting has replaced the 5 set above, so the channel's settings show the mode really in
      // use.
      EXPECT_EQ(prop->GetInterrupt(), kNoInterrupt);
    }
    // Replies arrive either way.
    ASSERT_GT(registry->CardSend(socket.number, BlockRead(3)), 0);
    EXPECT_TRUE(socket.Receive());
  }
}

// The board is plugged in, but no detection has been run for it, and that alone must refuse the
// start. As with the other failures, three attempts give one message.
TEST_F(CardAccess, AnUndetectedPktxInstanceIsLoggedOnceUntilTheCardStops) {
  MailboxRig rig("PKTX7");
  auto prop = CardSettings(kCardPktx, kNetworkDhPlus, 1, 0xD4000, 7);
  for (int attempt = 0; attempt < 3; ++attempt) {
    TestSocket socket(*registry);
    EXPECT_EQ(socket.Connect(*prop), kCardFailed);
    EXPECT_EQ(registry->CardGetLastError(socket.number), kCardErrorStartFailed);
  }
  EXPECT_EQ(log.Count(msg::kLocatePktx), 1);
}

}  // namespace
}  // namespace nx::cardnet

namespace nx::cardnet {
namespace {

using namespace testing;
namespace msg = card_messages;

// Start-up of the SST family.

// The same rig as the mailbox cards', under a suite name of its own.
class SstCardAccess : public CardAccess {};

// Starts an SST card as PCI and as ISA, with and without an interrupt, and sends two requests
// through each. The PCI card is reached through another memory space and window and is polled even
// with interrupt 5 set; the ISA card uses interrupts when one is set.
TEST_F(SstCardAccess, BothSstCardsLoadTheirModuleAndCarryRequests) {
  struct Case {
    int type;
    const char* board;
    int irq;
    int space;
    int window;
    bool interrupts;
  };
  const Case cases[] = {
      {kCardSstPci, "SSTPCI0", 5, 1, 1, false},
      {kCardSstIsa, "DHPD4000", kNoInterrupt, 0, 0, false},
      {kCardSstIsa, "DHPD4000", 5, 0, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.board);
    log.Clear();
    SstRig rig(c.board);
    auto prop = CardSettings(c.type);
    prop->SetInterrupt(c.irq);
    {
      TestSocket socket(*registry);
      ASSERT_EQ(socket.Connect(*prop), kCardDone);
      EXPECT_TRUE(rig.card.Online());
      EXPECT_EQ(rig.card.LastSpace(), c.space);
      EXPECT_EQ(DrvXTest_SelectedWindow(c.board), c.window);
      EXPECT_EQ(registry->CardOf(socket.number)->InterruptMode(), c.interrupts);
      if (c.type == kCardSstPci) {
        EXPECT_EQ(prop->GetInterrupt(), kNoInterrupt);
      }
      EXPECT_EQ(log.Count(msg::kLoadingSst), 1);
      EXPECT_EQ(log.Count(msg::kSstLoaded), 1);
      // A second request shows that the records were released after the first reply and can be
      // used again.
      for (std::uint8_t tns : {std::uint8_t{1}, std::uint8_t{2}}) {
        ASSERT_EQ(registry->CardSend(socket.number, BlockRead(tns)), 14);
        const auto reply = socket.Receive();
        ASSERT_TRUE(reply);
        ASSERT_EQ(reply->size(), 8u + 64u);
        // The same bytes as from a mailbox card on DH+, so a caller cannot tell the two families
        // apart by their replies.
        EXPECT_EQ(Bytes(reply->begin(), reply->begin() + 10),
                  (Bytes{0x01, 0x05, 0x03, 0x00, 0x4F, 0x00, tns, 0x00, 0x34, 0x12}));
      }
    }
    // Closing the last socket takes the card off line.
    EXPECT_EQ(registry->CardsInUse(), 0);
    // The mapped memory is released with the last socket, at the end of the block above.
    EXPECT_EQ(DrvXTest_OpenMemories(), 0);
  }
}

// Lets the load of the protocol module fail in four ways. Each has its own message, and a second
// attempt with the same settings must not repeat it.
TEST_F(SstCardAccess, EachModuleLoadFailureIsLoggedOnce) {
  struct Case {
    const char* what;
    sim::SstCardScript script;
    UINT message;
  };
  sim::SstCardScript badPort;
  badPort.badPort = true;
  sim::SstCardScript notReflected;
  notReflected.notReflectedAt = 100;
  sim::SstCardScript noAnswer;
  noAnswer.noAnswer = true;
  sim::SstCardScript execution;
  execution.executionError = true;
  for (const Case& c :
       {Case{"bad port", badPort, msg::kSstBadPort}, Case{"reflection", notReflected, msg::kSstNotReflected},
        Case{"no answer", noAnswer, msg::kSstCardError}, Case{"execution", execution, msg::kSstExecution}}) {
    SCOPED_TRACE(c.what);
    log.Clear();
    SstRig rig("SSTPCI0", c.script);
    // Shared by both attempts, as its state word is what holds the message back the second time.
    auto prop = CardSettings(kCardSstPci);
    for (int attempt = 0; attempt < 2; ++attempt) {
      TestSocket socket(*registry);
      EXPECT_EQ(socket.Connect(*prop), kCardFailed);
      EXPECT_EQ(registry->CardGetLastError(socket.number), kCardErrorStartFailed);
    }
    EXPECT_EQ(log.Count(c.message), 1);
    // The state is asked for with true here and with false in the mailbox tests.
    EXPECT_NE(prop->CardState(true), 0u);
    EXPECT_EQ(DrvXTest_OpenHandles(), 0);
  }
}

}  // namespace
}  // namespace nx::cardnet
