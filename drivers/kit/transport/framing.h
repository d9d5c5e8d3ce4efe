// How a link cuts received bytes into replies (`Framer`) and tells whether a reply answers the
// request in progress (`Matcher`): the two hooks a protocol gives the stream and datagram
// clients. The stock framers here cover a fixed header with a length field (binary or ASCII
// digits, with a trailer byte) and a terminator; the stock matchers, transaction or sequence
// numbers carried in the frame, and every frame for replies that name no request. More forms:
// length_framers.h, open_end_framers.h, matchers.h.
//
// Pure code over byte views, so that the clients and the fuzz targets run the same framing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <utility>
#include <vector>

namespace nx::kit {

class Framer {
 public:
  enum class Status : std::uint8_t {
    NeedMore,  // no whole frame yet
    Frame,     // the first `length` bytes are a frame
    // The bytes cannot start a frame (a header out of its bounds): the reply is bad. `length`
    // is how many bytes it declared in all (0: unknown), so that its rest can be drained.
    Bad,
    // The first `length` bytes belong to no frame (noise ahead of a start marker): dropped.
    Skip,
  };
  // What ends the input for now, for frames that end with it rather than with a byte of their
  // own: the peer closed the connection, or no byte came for QuietGapMs.
  enum class End : std::uint8_t { PeerClosed, QuietGap };
  struct Result {
    Status status = Status::NeedMore;
    std::size_t length = 0;
  };

  virtual ~Framer() = default;
  // Looks at the bytes received and not yet taken, oldest first.
  virtual Result Scan(std::span<const std::uint8_t> bytes) const = 0;
  // The bytes kept when the input ends (`why`), after Scan found no whole frame in them: a
  // frame they make all the same, or NeedMore (the reply is lost or, after a quiet gap, still
  // to come).
  virtual Result AtEnd(std::span<const std::uint8_t> /*bytes*/, End /*why*/) const { return {}; }
  // A pause in the bytes of a reply this long (ms) ends the input (AtEnd); 0: none does.
  virtual std::uint32_t QuietGapMs() const { return 0; }
};

// A fixed header that carries the length of what follows (or of the whole frame): the frame
// is `headerLength` bytes plus the field's value plus `adjust`, plus the trailer byte when
// there is one; a frame longer than `maxFrame` or shorter than `minFrame` is bad, and so is
// one that does not end with its trailer or whose ASCII field holds anything but digits.
struct LengthField {
  std::size_t headerLength = 0;
  std::size_t offset = 0;  // of the field in the header
  std::size_t width = 2;   // 1, 2 or 4 bytes; with `asciiDigits`, 1 to 9 decimal digits
  bool bigEndian = true;
  // Added to the field's value: the bytes of the frame beyond the header that the field does
  // not count (negative when it counts some of the header, or the whole frame).
  std::ptrdiff_t adjust = 0;
  std::size_t minFrame = 0;
  std::size_t maxFrame = 0;
  // The field is written in decimal digits ("0042"), the high ones first.
  bool asciiDigits = false;
  // A byte that ends every frame beyond what the field counts (a NUL); -1: none.
  int trailer = -1;
};

class LengthFieldFramer final : public Framer {
 public:
  explicit LengthFieldFramer(const LengthField& field) : m_field(field) {}
  Result Scan(std::span<const std::uint8_t> bytes) const override;

 private:
  LengthField m_field;
};

// A frame ends with a terminator (CR, CR LF, ETX ...), which belongs to it; more than
// `maxFrame` bytes without one are bad.
class TerminatorFramer final : public Framer {
 public:
  TerminatorFramer(std::span<const std::uint8_t> terminator, std::size_t maxFrame);
  Result Scan(std::span<const std::uint8_t> bytes) const override;

 private:
  std::vector<std::uint8_t> m_terminator;
  std::size_t m_maxFrame;
};

class Matcher {
 public:
  enum class Verdict : std::uint8_t {
    Accept,       // the reply to the request in progress
    Drop,         // stale or duplicate (a late answer to an earlier request): wait on
    FailTry,      // a bad reply: this attempt has failed, retries follow
    FailNoRetry,  // a reply that fails the request at once
    // A bad reply that also closes the link (the peer is out of step): this attempt has
    // failed, retries follow on a fresh connection.
    FailClose,
  };

  virtual ~Matcher() = default;
  // The request about to go out, on the link's thread: the matcher learns what answers it.
  virtual void OnRequest(std::span<const std::uint8_t> /*request*/) {}
  virtual Verdict Judge(std::span<const std::uint8_t> frame) = 0;
};

// Every frame the framer cuts answers the request in progress: for protocols whose replies name
// no request, judged by the driver once they arrive.
class AnyReplyMatcher final : public Matcher {
 public:
  Verdict Judge(std::span<const std::uint8_t> /*frame*/) override { return Verdict::Accept; }
};

// Where a frame carries its transaction or sequence number.
struct NumberField {
  std::size_t offset = 0;
  std::size_t width = 2;  // 1, 2 or 4 bytes
  bool bigEndian = true;
};

// Reads a number field; false when the frame is too short for it.
bool ReadNumber(std::span<const std::uint8_t> frame, const NumberField& field, std::uint32_t& value);

// Transaction or sequence numbers: a reply with the number of the request in progress is
// accepted, one with the number of an earlier request (the last `staleWindow` of them) is
// dropped, any other fails the try. The request carries its number in the same field as its
// reply (the driver gives every request, or every attempt where its protocol asks for that, a
// number of its own); Expect sets it where it does not.
// How a protocol whose number sits at no fixed place (behind fields of varying length) reads it
// from a frame; false when the frame carries none.
using NumberReader = std::function<bool(std::span<const std::uint8_t> frame, std::uint32_t& number)>;

class NumberMatcher final : public Matcher {
 public:
  explicit NumberMatcher(const NumberField& field, std::size_t staleWindow = 1)
      : m_read([field](std::span<const std::uint8_t> frame, std::uint32_t& number) {
          return ReadNumber(frame, field, number);
        }),
        m_stale(staleWindow == 0 ? 1 : staleWindow) {}
  // The number read by the protocol's own reader, from the request and its replies alike.
  explicit NumberMatcher(NumberReader read, std::size_t staleWindow = 1)
      : m_read(std::move(read)), m_stale(staleWindow == 0 ? 1 : staleWindow) {}
  // The number of the request about to go out; the one before becomes stale.
  void Expect(std::uint32_t number);
  std::uint32_t Expected() const { return m_expected; }
  void OnRequest(std::span<const std::uint8_t> request) override;
  Verdict Judge(std::span<const std::uint8_t> frame) override;

 private:
  NumberReader m_read;
  std::vector<std::uint32_t> m_stale;  // a ring of the earlier numbers
  std::size_t m_next = 0;
  bool m_haveExpected = false;
  std::uint32_t m_expected = 0;
};

// Sequence numbers that count up modulo 2^bits (1 to 32 bits), a new one for every attempt: a
// reply with the number of the attempt in progress is accepted, one numbered before it (up to half
// the range back, across a wrap too) is dropped as a late answer, one numbered after it fails the
// try.
class SerialNumberMatcher final : public Matcher {
 public:
  SerialNumberMatcher(NumberReader read, unsigned bits);
  void Expect(std::uint32_t number);
  std::uint32_t Expected() const { return m_expected; }
  void OnRequest(std::span<const std::uint8_t> request) override;
  Verdict Judge(std::span<const std::uint8_t> frame) override;

 private:
  NumberReader m_read;
  unsigned m_bits;
  std::uint32_t m_mask;
  bool m_haveExpected = false;
  std::uint32_t m_expected = 0;
};

// Whether `number` comes before `reference` among numbers counted modulo 2^bits: at most half the
// range behind it.
bool SerialBefore(std::uint32_t number, std::uint32_t reference, unsigned bits);

}  // namespace nx::kit
