/*
 * Runs the card memory code from both ends: the mailbox functions against a simulated card, and
 * the SST functions against a plain byte array. A request starts as a link header and an
 * application message, is written into card memory with a 16-bit card TNS holding the socket and
 * the low TNS byte, and its reply comes back into the buffer that a callback returns for that
 * socket. The drop tests write the reply by hand and check that a reply which cannot be delivered
 * still leaves the card free for the next one.
 */
#include "drivers/ab_pccc/cardnet/mailbox.h"

#include <gtest/gtest.h>

#include <vector>

#include "drivers/ab_pccc/cardnet/sst_records.h"
#include "drivers/ab_pccc/tests/sim/cards/mailbox_card.h"
#include "drivers/protocols/pccc/messages.h"
#include "tests/sim/message_seam.h"
#include "tests/sim/pccc/card_answers.h"
#include "tests/sim/pccc/pccc_responder.h"

namespace nx::cardnet {
namespace {

using Bytes = std::vector<std::uint8_t>;

class VirtualCardMemory final : public CardMemory {
 public:
  explicit VirtualCardMemory(sim::VirtualMailboxCard& card) : m_card(card) {}
  std::uint8_t Read(std::size_t offset) const override { return m_card.Read(offset); }
  void Write(std::size_t offset, std::uint8_t value) override { m_card.Write(offset, value); }

 private:
  sim::VirtualMailboxCard& m_card;
};

sim::MailboxCardScript ScriptFor(CardNetwork network) {
  sim::MailboxCardScript script;
  script.network = network == CardNetwork::DhPlus ? sim::CardNetwork::DhPlus : sim::CardNetwork::Dh485;
  return script;
}

// A card at station 1 whose replies come from an SLC at station 3 with N7 of 64 words.
struct Rig {
  // The card's callback captures this and memory refers to the card beside it, so a Rig must stay
  // where it was built and not be copied or moved.
  explicit Rig(CardNetwork network)
      : card(ScriptFor(network),
             [this](std::uint8_t destination, std::span<const std::uint8_t> message) {
               return Answer(destination, message);
             }),
        memory(card) {
    plc.AddFile(7, 64);
    plc.SetWord(7, 0, 0x1234);
    simulator.SetPlan({});
    // These writes and one Step come before any request; the first test asserts straight after
    // construction that the request mailbox is free.
    card.Write(0, 0xC3);
    card.Write(10, 0xFF);
    card.Write(2050, 1);
    card.Step();
  }

  std::optional<Bytes> Answer(std::uint8_t destination, std::span<const std::uint8_t> message) {
    return sim::AnswerCardMessage(simulator, destination, message);
  }

  // The order of these members matters: the simulator is built on plc, the card's callback answers
  // through the simulator, and memory refers to the card.
  sim::PcccResponder plc;
  sim::Simulator simulator{plc};
  sim::VirtualMailboxCard card;
  VirtualCardMemory memory;
  std::array<std::uint8_t, kReceiveBytes> buffer{};
};

// The block read of 64 bytes of N7 from element 0 on an SLC at station 3 through a card at 1.
Bytes BlockRead(std::uint8_t tns) {
  // After the four link header bytes come CMD 0x0F, STS, the TNS low byte first, function 0xA2,
  // then 0x40 = 64 bytes, file 7, type 0x89, element 0 and sub-element 0.
  return {0x03, 0x05, 0x01, 0x00, 0x0F, 0x00, tns, 0x00, 0xA2, 0x40, 0x07, 0x89, 0x00, 0x00};
}

TEST(CardMailbox, CarriesARequestAndItsReplyOnBothNetworks) {
  struct Case {
    CardNetwork network;
    // The second byte of the delivered link header differs by network: DH+ gives the 0x05 of the
    // request's header, DH-485 gives 0.
    std::uint8_t secondByte;
  };
  for (const Case& c : {Case{CardNetwork::DhPlus, 0x05}, Case{CardNetwork::Dh485, 0x00}}) {
    Rig rig(c.network);
    ASSERT_TRUE(MailboxRequestFree(rig.memory));
    const Bytes request = BlockRead(42);
    // The card TNS has the low TNS byte on top and the socket below: TNS 42 on socket 7 gives
    // 0x2A07. The reply brings it back, which is how its socket is found.
    EXPECT_EQ(WriteMailboxRequest(rig.memory, c.network, request, 7), std::optional<std::uint16_t>(42 * 256 + 7));
    ReleaseRequestSecondByte(rig.memory);
    ReleaseRequestFirstByte(rig.memory);
    rig.card.Step();
    ASSERT_TRUE(MailboxReplyWaiting(rig.memory));
    // Starts at a number that is no valid socket, so the check for 7 passes only when the callback
    // was really asked.
    std::size_t asked = kCardSockets;
    const TakenReply taken = TakeMailboxReply(rig.memory, c.network, {0x03, 0x05, 0x01, 0x00}, [&](std::size_t s) {
      asked = s;
      return std::span<std::uint8_t>(rig.buffer);
    });
    EXPECT_EQ(taken.outcome, ReplyOutcome::Delivered);
    EXPECT_EQ(asked, 7u);
    ASSERT_EQ(taken.length, 4u + 4u + 64u);  // link header, CMD, STS, TNS, data
    // The header is turned round, with station 1 now the destination and 3 the source. CMD is 0x0F
    // with the reply bit 0x40, the TNS is 42 again without the socket, and N7:0 = 0x1234 arrives
    // low byte first.
    EXPECT_EQ(Bytes(rig.buffer.begin(), rig.buffer.begin() + 10),
              (Bytes{0x01, c.secondByte, 0x03, 0x00, 0x4F, 0x00, 42, 0x00, 0x34, 0x12}));
    EXPECT_FALSE(MailboxReplyWaiting(rig.memory));
    EXPECT_TRUE(MailboxRequestFree(rig.memory));
  }
}

TEST(CardMailbox, DropsRepliesItCannotDeliverAndFreesTheMailbox) {
  struct Case {
    const char* name;
    CardNetwork network;
    std::uint16_t mailboxLength;
    std::uint16_t cardTns;
    bool socketHasBuffer;
    ReplyOutcome outcome;
  };
  // The low byte of the card TNS is the socket, so 0x0564 names socket 100 and 0x0503 socket 3.
  // Lengths count from 1156: 892 bytes end exactly at 2048, while 900 run past it. On DH-485 the
  // TNS fills 1163 and 1164, so 9 is the shortest length that holds it.
  const Case cases[] = {
      {"socket 100", CardNetwork::DhPlus, 10, 0x0564, true, ReplyOutcome::NoSocket},
      {"socket 255", CardNetwork::Dh485, 13, 0x05FF, true, ReplyOutcome::NoSocket},
      {"socket without buffer", CardNetwork::DhPlus, 10, 0x0503, false, ReplyOutcome::NoSocket},
      {"longer than the receive buffer", CardNetwork::DhPlus, 2047, 0x0503, true, ReplyOutcome::BadLength},
      {"past the mailbox", CardNetwork::DhPlus, 900, 0x0503, true, ReplyOutcome::BadLength},
      {"shorter than a TNS", CardNetwork::DhPlus, 5, 0x0503, true, ReplyOutcome::BadLength},
      {"DH-485 length 0", CardNetwork::Dh485, 0, 0x0503, true, ReplyOutcome::BadLength},
      {"DH-485 shortest", CardNetwork::Dh485, 9, 0x0503, true, ReplyOutcome::Delivered},
      {"DH+ longest in the mailbox", CardNetwork::DhPlus, 892, 0x0503, true, ReplyOutcome::Delivered},
  };
  for (const Case& c : cases) {
    // This card is never stepped; the test writes the length, the card TNS and the two flag bytes
    // itself.
    sim::VirtualMailboxCard card({});
    VirtualCardMemory memory(card);
    const std::size_t tnsAt = c.network == CardNetwork::DhPlus ? 1160 : 1163;
    card.WriteWord(1154, c.mailboxLength);
    card.WriteWord(tnsAt, c.cardTns);
    card.Write(1153, 1);
    card.Write(1152, 1);
    std::array<std::uint8_t, kReceiveBytes> buffer{};
    const TakenReply taken = TakeMailboxReply(memory, c.network, {}, [&](std::size_t) {
      // An empty span is how the callback says that a socket has no receive buffer.
      return c.socketHasBuffer ? std::span<std::uint8_t>(buffer) : std::span<std::uint8_t>{};
    });
    EXPECT_EQ(taken.outcome, c.outcome) << c.name;
    EXPECT_FALSE(MailboxReplyWaiting(memory)) << c.name;
    // The DH+ rows put their card TNS at 1160, so zero here shows that it was wiped, whether the
    // reply was delivered or dropped.
    EXPECT_EQ(card.ReadWord(1160), 0) << c.name;
    if (c.outcome == ReplyOutcome::Delivered) {
      // Byte 6 is the low TNS byte of the delivered message, taken from the high byte of 0x0503.
      EXPECT_EQ(buffer[6], 0x05) << c.name;
    }
  }
}

TEST(CardMailbox, RefusesRequestsThatDoNotFit) {
  sim::VirtualMailboxCard card({});
  VirtualCardMemory memory(card);
  // Five bytes end after CMD, before the TNS that the card TNS is made from.
  EXPECT_FALSE(WriteMailboxRequest(memory, CardNetwork::DhPlus, Bytes{0x03, 0x05, 0x01, 0x00, 0x0F}, 1));
  EXPECT_FALSE(WriteMailboxRequest(memory, CardNetwork::DhPlus, BlockRead(1), kCardSockets));
  // The message starts at 138 and must end before the reply mailbox at 1152: 1014 bytes, plus 4 of
  // link header, make 1018. One byte more is refused.
  Bytes longest(4 + 1152 - 138, 0);
  EXPECT_TRUE(WriteMailboxRequest(memory, CardNetwork::DhPlus, longest, 0));
  longest.push_back(0);
  EXPECT_FALSE(WriteMailboxRequest(memory, CardNetwork::DhPlus, longest, 0));
}

}  // namespace
}  // namespace nx::cardnet

namespace nx::cardnet {
namespace {

class SstMemory final : public CardMemory {
 public:
  // Offsets past the end read as 0xFF and writes there are ignored, so a record reaching beyond
  // the memory never touches bytes outside the vector.
  std::uint8_t Read(std::size_t offset) const override { return offset < bytes.size() ? bytes[offset] : 0xFF; }
  void Write(std::size_t offset, std::uint8_t value) override {
    if (offset < bytes.size()) bytes[offset] = value;
  }
  std::vector<std::uint8_t> bytes = std::vector<std::uint8_t>(kSstMemoryBytes);
};

TEST(SstRecords, CarryARequestAndItsReplyAtTheOffsetsTheCardGives) {
  SstMemory memory;
  // The card gives both record offsets low byte first, so 0x00, 0x01 means 0x100.
  memory.bytes[4] = 0x00;  // request record at 0x100
  memory.bytes[5] = 0x01;
  memory.bytes[0] = 0x00;  // reply record at 0x800
  memory.bytes[1] = 0x08;
  const Bytes request{0x03, 0x05, 0x01, 0x00, 0x0F, 0x00, 9, 0x00, 0xA2, 0x02, 0x07, 0x89, 0x00, 0x00};
  // The record keeps only the two station bytes of the link header, so 14 request bytes become
  // length 12, and TNS 9, 0 becomes 4, 9: socket, then low TNS byte.
  EXPECT_EQ(WriteSstRequest(memory, request, 4), std::optional<std::uint16_t>(9 * 256 + 4));
  // Length high, left alone, length low: the bytes from the destination on.
  EXPECT_EQ(Bytes(memory.bytes.begin() + 0x100, memory.bytes.begin() + 0x100 + 9),
            (Bytes{0x00, 0x00, 12, 0x03, 0x01, 0x0F, 0x00, 4, 9}));
  // The card's reply: source 3, message with the card TNS, two data bytes.
  const Bytes record{0x00, 0x00, 8, 0x00, 0x03, 0x4F, 0x00, 4, 9, 0x34, 0x12};
  std::copy(record.begin(), record.end(), memory.bytes.begin() + 0x800);
  std::array<std::uint8_t, kReceiveBytes> buffer{};
  const TakenReply taken = TakeSstReply(memory, {0x03, 0x05, 0x01, 0x00}, [&](std::size_t socket) {
    return socket == 4 ? std::span<std::uint8_t>(buffer) : std::span<std::uint8_t>{};
  });
  ASSERT_EQ(taken.outcome, ReplyOutcome::Delivered);
  // The record's length 8 counts from its fourth byte. Delivery puts a four-byte link header in
  // place of the two bytes before CMD, which makes 10.
  EXPECT_EQ(taken.length, 10u);
  EXPECT_EQ(Bytes(buffer.begin(), buffer.begin() + 10),
            (Bytes{0x01, 0x05, 0x03, 0x00, 0x4F, 0x00, 9, 0x00, 0x34, 0x12}));
  EXPECT_EQ(memory.bytes[2], 0x10);
  // Byte 7 of the record held socket 4; it is cleared so that an old card TNS is not left behind.
  EXPECT_EQ(memory.bytes[0x807], 0);
}

TEST(SstRecords, DropRepliesTheyCannotDeliverAndReleaseTheRecord) {
  struct Case {
    const char* what;
    std::size_t at;
    Bytes record;
  };
  // Only socket 4 has a buffer, so the first two rows fail on the socket and the others on length
  // or position. A high length byte of 0x08 means 2048 bytes.
  const Case cases[] = {
      {"socket past the table", 0x800, {0x00, 0x00, 8, 0x00, 0x03, 0x4F, 0x00, 100, 9, 0x34, 0x12}},
      {"socket without a buffer", 0x800, {0x00, 0x00, 8, 0x00, 0x03, 0x4F, 0x00, 5, 9, 0x34, 0x12}},
      {"too short for a TNS", 0x800, {0x00, 0x00, 1, 0x00, 0x03, 0x4F}},
      {"longer than the buffer", 0x800, {0x08, 0x00, 0x00, 0x00, 0x03, 0x4F, 0x00, 4, 9}},
      {"past the memory", kSstMemoryBytes - 12, {0x00, 0x00, 40, 0x00, 0x03, 0x4F, 0x00, 4, 9}},
      {"record itself past the memory", kSstMemoryBytes - 4, {0x00, 0x00, 8, 0x00}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SstMemory memory;
    memory.bytes[0] = static_cast<std::uint8_t>(c.at & 0xFF);
    memory.bytes[1] = static_cast<std::uint8_t>(c.at >> 8);
    // The copy itself stays inside the memory even in the last two rows: 9 bytes fit in the last
    // 12, and 4 in the last 4. Only the length or the missing fields reach beyond.
    std::copy(c.record.begin(), c.record.end(), memory.bytes.begin() + static_cast<std::ptrdiff_t>(c.at));
    std::array<std::uint8_t, kReceiveBytes> buffer{};
    const TakenReply taken = TakeSstReply(memory, {0x03, 0x05, 0x01, 0x00}, [&](std::size_t socket) {
      return socket == 4 ? std::span<std::uint8_t>(buffer) : std::span<std::uint8_t>{};
    });
    EXPECT_NE(taken.outcome, ReplyOutcome::Delivered);
    EXPECT_EQ(memory.bytes[2], 0x10);
  }
}

}  // namespace
}  // namespace nx::cardnet
