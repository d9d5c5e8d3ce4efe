/*
 * Feeds hand-made reply frames to the checks for control steps and for connected replies, and
 * compares acceptance, extracted IDs, status codes and trace text. Unconnected wraps a CIP reply
 * in a SendRRData frame, and Check supplies the expected step, model, sequence and connection
 * triple. Most rejections start from a reply that would pass and spoil one property, so the trace
 * identifies the test that caught it. Sequence mismatches are flagged apart from other rejections,
 * and the rule for them depends on the model.
 */
#include "drivers/ab_pccc/cipnet/transport/control_response.h"

#include <gtest/gtest.h>

#include "drivers/ab_pccc/cipnet/settings/models.h"
#include "drivers/protocols/enip/cpf.h"
#include "drivers/protocols/enip/encapsulation.h"
#include "tests/support/hex.h"

namespace nx::cipnet {
namespace {

using test::Bytes;
using test::Hex;

const enip::ConnectionTriple kTriple{2, 0x1234, 7};
constexpr std::uint16_t kSequence = 0x20;
// Body of a successful Forward Open reply: the two connection IDs, the triple of kTriple in
// little-endian order, two packet intervals of 0x001E8480 (2,000,000 microseconds), then an empty
// application reply.
const Bytes kOpenData = Hex("11223344 0100FE80 0200 3412 07000000 80841E00 80841E00 00 00");

Bytes Unconnected(std::uint16_t sequence, const Bytes& cip, std::uint32_t status = 0) {
  Bytes frame = enip::BuildSendRRData(0x99, sequence, cip);
  // The encapsulation status starts at byte 8 in little-endian order. Only its low byte is
  // patched, so a status above 0xFF would be cut.
  frame[8] = static_cast<std::uint8_t>(status);
  return frame;
}

Bytes Concat(Bytes head, const Bytes& tail) {
  head.insert(head.end(), tail.begin(), tail.end());
  return head;
}

ControlCheck Check(const Bytes& frame, XActStep step, int model = kControlLogix) {
  return CheckControlResponse(frame, ControlExpectation{step, model, kSequence, kTriple});
}

TEST(CheckControlResponse, ForwardOpenKeepsTheConnectionId) {
  const ControlCheck check =
      Check(Unconnected(kSequence, Concat(Hex("D4 00 00 00"), kOpenData)), XActStep::ForwardOpen);
  EXPECT_TRUE(check.accepted) << check.trace;
  // The first ID in the reply is the one kept; its bytes 11 22 33 44 read little-endian as
  // 0x44332211.
  EXPECT_EQ(check.connectionId, 0x44332211u);
}

TEST(CheckControlResponse, RejectsWithTheCauseInItsTrace) {
  const Bytes good = Unconnected(kSequence, Concat(Hex("D4 00 00 00"), kOpenData));
  Bytes longer = good;
  // The length in the encapsulation header stays as it was, so the frame is now one byte longer
  // than it announces.
  longer.push_back(0);
  Bytes itemsOff = good;
  // Byte 38 is the low byte of the data item's length. Raising it makes the item run one byte past
  // the end while the header's own length still agrees, so the item check has to catch it.
  itemsOff[38] = static_cast<std::uint8_t>(itemsOff[38] + 1);
  // Status fields are expected only where the device reported one: 0x65 appears in the trace as
  // 101, and general status 1 with extended bytes 00 01 as "1:256". Malformed frames leave the
  // three at zero and are told apart by trace alone.
  const struct {
    const char* name;
    Bytes frame;
    XActStep step;
    std::string trace;
    std::uint32_t encap;
    std::uint8_t general;
    std::uint16_t extended;
  } cases[] = {
      {"unit data for an unconnected step", enip::BuildSendUnitData(0x99, 1, kSequence, Hex("D4 00 00 00")),
       XActStep::ForwardOpen, "Forward Open: Incorrect mode\n", 0, 0, 0},
      {"encapsulation status", Unconnected(kSequence, Hex("D4 00 00 00"), 0x65), XActStep::ForwardOpen,
       "Forward Open: Encapsulation Error 101\n", 0x65, 0, 0},
      {"more bytes than the header says", longer, XActStep::ForwardOpen, "Forward Open: wDataLen size mismatch\n", 0, 0,
       0},
      {"items longer than the frame", itemsOff, XActStep::ForwardOpen, "Forward Open: Too few data bytes\n", 0, 0, 0},
      {"close reply to an open", Unconnected(kSequence, Hex("CE 00 00 00 0200 3412 07000000 00 00")),
       XActStep::ForwardOpen, "Forward Open: Incorrect control service code\n", 0, 0, 0},
      {"in use", Unconnected(kSequence, Hex("D4 00 01 01 0001 0200 3412 07000000 00 00")), XActStep::ForwardOpen,
       "Forward Open: Device Error 1:256\n", 0, 1, 0x0100},
      {"open reply without its IDs", Unconnected(kSequence, Hex("D4 00 00 00 11223344")), XActStep::ForwardOpen,
       "Forward Open: Too few data bytes\n", 0, 0, 0},
      {"another connection's close", Unconnected(kSequence, Hex("CE 00 00 00 0300 3412 07000000 00 00")),
       XActStep::ForwardClose, "", 0, 0, 0},
      {"register reply without a session", Hex("65 00 04 00 00000000 00000000 0000000000000000 00000000 0100 0000"),
       XActStep::RegisterSession, "Register Session: Bad Session ID\n", 0, 0, 0},
      {"register reply of 24 bytes", Hex("65 00 00 00 01000000 00000000 0000000000000000 00000000"),
       XActStep::RegisterSession, "Register Session: Data frame size mismatch\n", 0, 0, 0},
      {"header cut", Hex("65 00 04 00 01000000"), XActStep::RegisterSession,
       "Register Session: wDataLen size mismatch\n", 0, 0, 0},
  };
  for (const auto& c : cases) {
    const ControlCheck check = Check(c.frame, c.step);
    EXPECT_FALSE(check.accepted) << c.name;
    // The close of another connection, serial 3 instead of 2, is the one row refused with an empty
    // trace.
    EXPECT_EQ(check.trace, c.trace) << c.name;
    EXPECT_EQ(check.encapStatus, c.encap) << c.name;
    EXPECT_EQ(check.generalStatus, c.general) << c.name;
    EXPECT_EQ(check.extendedStatus, c.extended) << c.name;
  }
}

TEST(CheckControlResponse, SessionStepsAndTheCloseTriple) {
  const ControlCheck registered =
      Check(Hex("65 00 04 00 44332211 00000000 0000000000000000 00000000 0100 0000"), XActStep::RegisterSession);
  EXPECT_TRUE(registered.accepted);
  // The handle is read little-endian from bytes 4 to 7. A handle of zero is refused even in an
  // otherwise well-formed reply, as the rejection table shows.
  EXPECT_EQ(registered.sessionHandle, 0x11223344u);
  EXPECT_TRUE(
      Check(Hex("66 00 04 00 44332211 00000000 0000000000000000 00000000 0100 0000"), XActStep::UnRegisterSession)
          .accepted);
  EXPECT_TRUE(
      Check(Unconnected(kSequence, Hex("CE 00 00 00 0200 3412 07000000 00 00")), XActStep::ForwardClose).accepted);
}

TEST(CheckControlResponse, AnOlderSequenceIsAMismatchANewerOneIsNotExceptOnEniLogix) {
  // delta is the reply's sequence minus the expected one. With 0x20 expected, a reply of 0x1F is
  // flagged on both models, and 0x21 only on the ENI model.
  const struct {
    int model;
    int delta;
    bool mismatch;
  } cases[] = {
      {kControlLogix, -1, true},
      {kControlLogix, +1, false},
      {kEniControlLogix, -1, true},
      {kEniControlLogix, +1, true},
  };
  for (const auto& c : cases) {
    const Bytes frame =
        Unconnected(static_cast<std::uint16_t>(kSequence + c.delta), Concat(Hex("D4 00 00 00"), kOpenData));
    const ControlCheck check = Check(frame, XActStep::ForwardOpen, c.model);
    // Both directions are refused. The mismatch flag only tells a stale reply from one that is
    // wrong for another reason.
    EXPECT_FALSE(check.accepted) << c.model << " " << c.delta;
    EXPECT_EQ(check.tnsMismatch, c.mismatch) << c.model << " " << c.delta;
  }
}

TEST(CheckConnectedEnvelope, MatchesTheSequenceCountOfTheDataItem) {
  // The first number is the connection ID and kSequence the count placed before the CIP reply
  // inside the data item. The check compares that count, as connected frames are matched by it.
  const Bytes reply = enip::BuildSendUnitData(0x99, 0x80FE0001, kSequence, Hex("CC 00 00 00 C4 00 2A 00 00 00"));
  const EnvelopeCheck good = CheckConnectedEnvelope(reply, kControlLogix, kSequence);
  ASSERT_TRUE(good.accepted) << good.trace;
  // The returned bytes begin at the CIP service: the envelope and the sequence count are already
  // stripped.
  EXPECT_EQ(Bytes(good.reply.begin(), good.reply.end()), Hex("CC 00 00 00 C4 00 2A 00 00 00"));
  // Here the expectation moves and the reply stays at 0x20. Expecting 0x21 makes the reply one too
  // old, which is flagged; expecting 0x1F makes it one too new, which is flagged on the ENI model
  // alone.
  EXPECT_TRUE(CheckConnectedEnvelope(reply, kControlLogix, kSequence + 1).tnsMismatch);
  EXPECT_FALSE(CheckConnectedEnvelope(reply, kControlLogix, kSequence - 1).tnsMismatch);
  EXPECT_TRUE(CheckConnectedEnvelope(reply, kEniControlLogix, kSequence - 1).tnsMismatch);
  // A well-formed unconnected reply is refused for its command, so it cannot stand in for a
  // connected one.
  EXPECT_EQ(CheckConnectedEnvelope(Unconnected(kSequence, Hex("CC 00 00 00")), kControlLogix, kSequence).trace,
            "Read/Write: Incorrect command\n");
  Bytes status = reply;
  status[8] = 0x65;
  EXPECT_EQ(CheckConnectedEnvelope(status, kControlLogix, kSequence).encapStatus, 0x65u);
  // With the last byte gone the frame is shorter than its header announces.
  EXPECT_FALSE(CheckConnectedEnvelope(Bytes(reply.begin(), reply.end() - 1), kControlLogix, kSequence).accepted);
}

}  // namespace
}  // namespace nx::cipnet
