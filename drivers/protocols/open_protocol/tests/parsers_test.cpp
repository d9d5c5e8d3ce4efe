/*
 * Runs tables of messages through ParseReply and ParsePush and compares the verdicts. Most rows
 * are built by Message, which writes a consistent header, so that the MID, the data length or the
 * subscribe flag decides the result; Bytes supplies the broken frames. The push table also serves
 * as a check of the lengths in IsStoredLength.
 */
#include "drivers/protocols/open_protocol/parsers.h"

#include <gtest/gtest.h>

#include <string>

#include "drivers/protocols/open_protocol/message.h"
#include "drivers/protocols/open_protocol/mids.h"

namespace nx::open_protocol {
namespace {

// For frames BuildMessage does not produce: a false length field, letters among the digits, a cut
// header.
std::vector<std::uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }
// The result is dereferenced unchecked, so `data` must stay within the 9979 characters a
// four-digit length allows.
std::vector<std::uint8_t> Message(std::uint32_t mid, const std::string& data) { return *BuildMessage(mid, 0, data); }

TEST(OpenProtocolReply, JudgesRepliesByLengthMidAndExpectation) {
  struct Case {
    const char* name;
    std::vector<std::uint8_t> message;
    std::uint32_t expected;
    bool subscribe;
    ReplyStatus status;
    std::uint16_t code;
  };
  // Code 9 counts as acceptance only when `subscribe` is set, and code 2 is a refusal even then.
  // The data "00600" makes a message of 26 bytes, one short of the 27 that hold a full code.
  const Case cases[] = {
      {"start acknowledged", Message(mid::kCommunicationStartAck, ""), mid::kCommunicationStartAck, false,
       ReplyStatus::Accepted, 0},
      {"command accepted", Message(mid::kCommandAccepted, "0060"), mid::kCommandAccepted, true, ReplyStatus::Accepted,
       0},
      {"time stored", Message(mid::kTime, "2026-12-30:23:10:00"), mid::kTime, false, ReplyStatus::Data, 0},
      {"time of a length not kept", Message(mid::kTime, "2026-12-30"), mid::kTime, false, ReplyStatus::Bad, 100},
      {"another MID", Message(mid::kTime, "2026-12-30:23:10:00"), mid::kToolData, false, ReplyStatus::Bad, 100},
      {"refused with code 9", Message(mid::kCommandError, "006009"), mid::kCommandAccepted, true, ReplyStatus::Accepted,
       0},
      {"refused read with code 9", Message(mid::kCommandError, "001009"), mid::kParameterSetIds, false,
       ReplyStatus::Refused, 9},
      {"subscription refused with code 2", Message(mid::kCommandError, "006002"), mid::kCommandAccepted, true,
       ReplyStatus::Refused, 2},
      {"refusal without its code", Message(mid::kCommandError, ""), mid::kCommandAccepted, true, ReplyStatus::Bad, 100},
      {"refusal with half a code", Message(mid::kCommandError, "00600"), mid::kCommandAccepted, true, ReplyStatus::Bad,
       100},
      {"refusal with letters for a code", Message(mid::kCommandError, "0060xx"), mid::kCommandAccepted, false,
       ReplyStatus::Bad, 100},
      {"length field one short", Bytes(std::string("00190005            ") + '\0'), mid::kCommandAccepted, false,
       ReplyStatus::Bad, 100},
      {"length field not digits", Bytes(std::string("00x00005            ") + '\0'), mid::kCommandAccepted, false,
       ReplyStatus::Bad, 100},
      {"shorter than a header", Bytes("0020"), mid::kCommandAccepted, false, ReplyStatus::Bad, 100},
  };
  for (const Case& c : cases) {
    const Reply reply = ParseReply(c.message, c.expected, c.subscribe);
    EXPECT_EQ(reply.status, c.status) << c.name;
    // Accepted and Data go with code 0, Bad with 100, and Refused with the controller's own code.
    EXPECT_EQ(reply.errorCode, c.code) << c.name;
  }
}

TEST(OpenProtocolReply, ParameterSetIdsKeepTheirData) {
  // Held in a variable because reply.data points into it and its bytes are read below.
  const auto message = Message(mid::kParameterSetIds, "002001007");
  const Reply reply = ParseReply(message, mid::kParameterSetIds, false);
  ASSERT_EQ(reply.status, ReplyStatus::Data);
  EXPECT_EQ(std::string(reply.data.begin(), reply.data.end()), "002001007");
}

TEST(OpenProtocolPush, AcknowledgesListedMidsAndStoresKeptLengths) {
  struct Case {
    std::uint32_t mid;
    std::size_t length;
    std::uint32_t acknowledgement;
    bool store;
  };
  // Lengths on both sides of a limit: 25 bytes of VIN are kept and 26 are not, and 36 bytes fit an
  // alarm status but not an alarm. Lengths that are not kept still expect the acknowledgement. The
  // last two rows are pushes that are recognised but not answered.
  const Case cases[] = {
      {mid::kLastResult, 211, 62, true},
      {mid::kLastResult, 101, 62, true},
      {mid::kLastResult, 212, 62, false},
      {mid::kVin, 0, 53, true},
      {mid::kVin, 25, 53, true},
      {mid::kVin, 26, 53, false},
      {mid::kVin, 108, 53, true},
      {mid::kJobInfo, 2, 36, true},
      {mid::kJobInfo, 43, 36, true},
      {mid::kParameterSetSelected, 22, 16, true},
      {mid::kAlarm, 33, 72, true},
      {mid::kAlarm, 36, 72, false},
      {mid::kAlarmStatus, 36, 77, true},
      {mid::kAlarmAcknowledgedOnController, 0, 75, false},
      {mid::kIdentifiers, 128, 153, true},
      {mid::kAutoManual, 1, 402, true},
      {mid::kMultiSpindleResult, 50, 0, false},
      {mid::kJobLineControlDone, 0, 0, false},
  };
  for (const Case& c : cases) {
    const auto push = ParsePush(Message(c.mid, std::string(c.length, '0')));
    ASSERT_TRUE(push) << c.mid;
    EXPECT_EQ(push->acknowledgement, c.acknowledgement) << c.mid << '/' << c.length;
    EXPECT_EQ(push->store, c.store) << c.mid << '/' << c.length;
    // The message was a temporary of the ParsePush line, so the size of this view may be read here
    // but not its bytes.
    EXPECT_EQ(push->data.size(), c.length);
  }
}

TEST(OpenProtocolPush, RepliesAndBadMessagesAreNoPushes) {
  EXPECT_FALSE(ParsePush(Message(mid::kCommandAccepted, "0060")));
  EXPECT_FALSE(ParsePush(Message(mid::kKeepAlive, "")));
  // Eight characters include a MID but no whole header, so the size check refuses them before the
  // MID is read.
  EXPECT_FALSE(ParsePush(Bytes("00200061")));
  // This one has the full 21 bytes; it fails on the letter in its MID field.
  EXPECT_FALSE(ParsePush(Bytes(std::string("00200x61            ") + '\0')));
}

}  // namespace
}  // namespace nx::open_protocol
