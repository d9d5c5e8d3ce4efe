// A master transaction of a channel, and what a driver on the network layer makes of its
// channels' requests. The driver (its request handler) takes the framework's requests, builds
// each request frame and judges its reply; the layer opens the device's path, carries the frame
// by the adapter kind's transport, waits, retries and spaces the packets.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "drivers/protocols/modbus/pdu_length.h"

class CDevice;
class CScanTag;

namespace nx::mbplus {

class CMbpChannel;

struct MbpTransaction {
  // Byte 0 is 0 (the netlib kind sends it, the others start at byte 1), then the function
  // code and the PDU's data; `length` counts byte 0.
  std::array<std::uint8_t, 256> request{};
  std::size_t length = 0;
  // From byte 1: the function code, the byte count or exception code, the data.
  std::array<std::uint8_t, 512> reply{};
  std::size_t replyLength = 0;  // from byte 1
  CDevice* device = nullptr;
  CScanTag* record = nullptr;
  // The master path of an unsolicited device's write ("DM" in place of its "U"), else empty.
  std::u16string unsolicitedPath;
  bool write = false;
  // A bit of a holding register is written by reading the register first: the read phase.
  bool readModifyWrite = false;
  // A write answered with an exception and sent again: its code, for the message once the
  // attempts are used up.
  std::uint8_t retriedException = 0;

  std::size_t PduLength() const { return length > 0 ? length - 1 : 0; }
};

// The next step after a reply.
enum class ReplyStep {
  Done,       // the request has completed; the channel is idle
  SendNext,   // the handler built the request's next transaction (a bit write's write phase)
  SendAgain,  // the same request goes again, using up one attempt (a write under RetryWrites)
  Shrunk,     // the request was cut short and goes again (a TIO string one register less)
};

class MbpRequestHandler {
 public:
  virtual ~MbpRequestHandler() = default;
  // The channel is idle: serves the framework's requests that need no transaction; true when
  // one does, with `transaction` filled (device, record, request, write flag).
  virtual bool Dispatch(CMbpChannel& channel, MbpTransaction& transaction) = 0;
  // The device's path could not be opened: the request fails.
  virtual void PathNotOpen(CMbpChannel& channel, MbpTransaction& transaction) = 0;
  // The reply of the transaction came (`transaction.reply`).
  virtual ReplyStep OnReply(CMbpChannel& channel, MbpTransaction& transaction) = 0;
  // No attempt is left: the request fails.
  virtual void FailRequest(CMbpChannel& channel, MbpTransaction& transaction) = 0;
  // The Hilscher card refused the request's message or gave no reply message (`result`, the
  // library's): the request fails.
  virtual void CardFailed(CMbpChannel& channel, MbpTransaction& transaction, int result) {
    (void)result;
    FailRequest(channel, transaction);
  }
};

// The card messages of the Hilscher kind (288 bytes): a Modbus request frame (from byte 1 of
// `transaction.request`) with its routing and message number as the card takes it, and the
// card's reply message back as a Modbus reply frame (from byte 1 of `transaction.reply`).
inline constexpr std::size_t kHilMessageSize = 288;
using MbpHilMessage = std::array<std::uint8_t, kHilMessageSize>;
MbpHilMessage BuildHilRequest(const MbpTransaction& transaction, const std::uint16_t* routing, std::uint8_t number);
// What a reply message is to the request it answers.
enum class HilReply {
  Answer,    // the reply frame is in the transaction (an exception reply too)
  NoAnswer,  // the node did not answer (errors 137 to 141): an attempt failed
  Other,     // not the reply to this request (another number or routing, or a bad header)
};
HilReply TakeHilReply(const MbpHilMessage& message, const MbpHilMessage& request, MbpTransaction& transaction);

// The length from byte 1 of the reply in `reply` (byte 0: the netlib kind's leading byte): the
// length the library reported (the mailbox kind), or, where it reports none (the netlib kind),
// what the reply's own fields declare (by `layouts` where they give the reply's function); never
// more than the buffer holds past byte 0.
std::size_t ReplyLength(std::span<const std::uint8_t> reply, std::optional<std::size_t> reported,
                        std::span<const nx::modbus::FunctionLayout> layouts = {});

// What a read's reply (`pdu`, from its function code, of the reply's length) brings.
struct ReadVerdict {
  enum class Kind { Ok, WrongFunction, BadCount, Exception, Short };
  Kind kind = Kind::Short;
  std::uint8_t code = 0;               // Exception: its code
  std::size_t received = 0;            // BadCount: the byte count the reply carries
  std::span<const std::uint8_t> data;  // Ok: the data bytes, as many as expected
};
// Judges the reply to a read of `function` that must carry `expected` data bytes; the whole
// reply is checked before its data is handed out.
ReadVerdict JudgeReadReply(std::span<const std::uint8_t> pdu, std::uint8_t function, std::size_t expected);

// The five routing values of a device ID ("DM", "S" or "U", then up to five numbers 0..255
// separated by periods, the first required, missing ones 0); nothing for another text.
std::optional<std::array<std::uint16_t, 5>> RoutingOf(std::u16string_view id);
// The ID in master form: an "S" path as its "DM" path; any other as it is.
std::u16string MasterPathOf(std::u16string_view id);

}  // namespace nx::mbplus
