// What a device simulator is written as: a codec that turns the bytes of one request into the
// frames the device sends back, over a data map of its own. The codec also supplies the few
// protocol facts the fault plan needs (where a request ends in a byte stream, how its check
// code is recomputed or broken, its sequence number and its station), so that one fault plan
// serves every protocol.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace nx::sim {

using Bytes = std::vector<std::uint8_t>;
// The frames of one answer, each sent on its own (a datagram each over UDP); none: silence.
using Frames = std::vector<Bytes>;

class Codec {
 public:
  virtual ~Codec() = default;

  // The length of the request at the head of `input`, once it has all arrived; 0 while more
  // is needed. Byte streams (TCP, a serial line) are cut with it; datagrams and the frames
  // a driver hands the test host's port are whole requests already. The default takes all
  // that has arrived as one request.
  virtual std::size_t RequestLength(std::span<const std::uint8_t> input) const { return input.size(); }

  // Whether the request is for this device at all (on a multi-drop line, the others stay
  // silent). Requests for others are recorded but neither answered nor counted, so that a
  // fault plan's request numbers are this device's.
  virtual bool Addressed(std::span<const std::uint8_t> /*request*/) const { return true; }

  // The device's answer to one request.
  virtual Frames Answer(std::span<const std::uint8_t> request) = 0;
  // What the device sends on its own to each TCP connection it accepts (a greeting, a prompt);
  // none by default.
  virtual Bytes Greeting() { return {}; }

  // Recomputes the check code after the frame was changed; nothing where there is none.
  virtual void FixCheck(Bytes& /*frame*/) const {}
  // Makes the check code wrong; the default flips the last byte (where check codes sit).
  virtual bool BreakCheck(Bytes& frame) const;
  // Moves the frame's sequence (transaction) number on by `delta`, check code fixed; false
  // where the protocol numbers nothing.
  virtual bool ShiftSequence(Bytes& /*frame*/, int /*delta*/) const { return false; }
  // Makes the frame come from (or go to) another station, check code fixed; false where the
  // protocol names no station.
  virtual bool ToOtherStation(Bytes& /*frame*/) const { return false; }
  // A fault of the protocol's own that answers in place of the device (an exception reply
  // or a NAK: the request is not carried out), chosen by `kind` with `argument`; nothing when
  // the codec knows no such fault.
  virtual std::optional<Frames> AnswerInstead(int /*kind*/, int /*argument*/,
                                              std::span<const std::uint8_t> /*request*/) {
    return std::nullopt;
  }
  // A fault of the protocol's own that changes the answer (a check code in lower case, a
  // link-level oddity), chosen by `kind` with `argument`; false when the codec knows no such
  // fault.
  virtual bool ApplyOwnFault(int /*kind*/, int /*argument*/, std::span<const std::uint8_t> /*request*/,
                             Bytes& /*frame*/) const {
    return false;
  }
};

// Sends every request back as it came: a device that echoes.
class EchoCodec final : public Codec {
 public:
  Frames Answer(std::span<const std::uint8_t> request) override { return {Bytes(request.begin(), request.end())}; }
};

// Reads and never answers.
class SilentCodec final : public Codec {
 public:
  Frames Answer(std::span<const std::uint8_t>) override { return {}; }
};

}  // namespace nx::sim
