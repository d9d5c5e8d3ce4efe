// The receive path of a PPI master, fed byte by byte: after a request the station's short
// acknowledge (E5) or its fixed acknowledge frame; after a poll (or a PPM request) the reply
// frame, or E5 while the reply is not ready. The reply is taken apart as it comes: stations,
// function, the S7 acknowledgement header with its PDU reference, error class and code, the
// single item's return code, transport size and length, the data and the byte sum. A byte
// that does not fit where it comes is ignored, so the frame's time-out runs out; a reply with
// an error ends as soon as the error is known. The PPM form's two bytes behind a reply are
// taken without a check.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "drivers/kit/transport/serial_master.h"

namespace nx::s7ppi {

class PpiReceiver final : public kit::SerialReceiver {
 public:
  // The longest reply data the receiver keeps; a reply claiming more is of no use.
  static constexpr std::size_t kMaxData = 256;

  enum class Awaited : std::uint8_t { Acknowledge, Reply };
  // What the last whole frame was.
  enum class Outcome : std::uint8_t {
    Acknowledged,  // E5 or the fixed acknowledge frame, after a request
    NotReady,      // E5 after a poll: the reply is not ready
    Reply,         // a reply checked whole: `Data`, or `Error` when the station refused
    BadReply,      // a reply that is no acknowledgement with data
  };

  // What the next frames must be: from `station` to `master`, after a read or a write; the
  // request is answered with an acknowledge, in the PPM form with the reply.
  void Expect(std::uint8_t station, std::uint8_t master, bool write, bool ppm);
  // After a poll: the reply (or E5).
  void AwaitReply() {
    m_awaited = Awaited::Reply;
    Restart();
  }

  // The request has gone.
  void Listen() override {
    m_awaited = m_ppm ? Awaited::Reply : Awaited::Acknowledge;
    Restart();
  }
  void ListenAgain() override { Restart(); }
  Result Feed(std::uint8_t byte, std::size_t pending) override;

  Outcome LastOutcome() const { return m_outcome; }
  // The reply's PDU reference (its low byte; the high byte was 0).
  std::uint8_t PduReference() const { return m_reference; }
  // The S7 error class and code, or the item's return code; 0: none.
  std::uint16_t Error() const { return m_error; }
  const std::vector<std::uint8_t>& Data() const { return m_data; }

 private:
  enum class State : std::uint8_t {
    AckStart,
    ReplyStart,
    Length,
    LengthAgain,
    SecondStart,
    Destination,
    Source,
    Function,
    Protocol,
    MessageType,
    Header,  // redundancy, reference, parameter and data lengths, error: m_headerAt counts
    ReplyFunction,
    ItemCount,
    ReturnCode,
    TransportSize,
    DataLength,  // two bytes
    DataBytes,
    Check,
    End,
    FixedDestination,
    FixedSource,
    FixedFunction,
    FixedCheck,
    FixedEnd,
    Trailer,  // the PPM form's two bytes
    Ignore,   // the frame is of no use: everything up to the next Listen is dropped
  };

  void Restart();
  Result Whole(Outcome outcome);
  Result Accept(State next);
  Result Summed(std::uint8_t byte, State next);
  Result OnHeader(std::uint8_t byte);
  Result OnDataLength(std::uint8_t byte);
  Result AfterItem();

  std::uint8_t m_station = 0;
  std::uint8_t m_master = 0;
  bool m_write = false;
  bool m_ppm = false;
  Awaited m_awaited = Awaited::Acknowledge;

  State m_state = State::AckStart;
  Outcome m_outcome = Outcome::BadReply;
  std::uint8_t m_length = 0;
  std::uint8_t m_sum = 0;
  std::size_t m_headerAt = 0;
  std::uint8_t m_reference = 0;
  std::uint16_t m_error = 0;
  bool m_bitLength = false;
  std::uint16_t m_dataLength = 0;
  std::size_t m_lengthAt = 0;
  std::size_t m_dataLeft = 0;
  std::size_t m_trailerLeft = 0;
  std::vector<std::uint8_t> m_data;
};

}  // namespace nx::s7ppi
