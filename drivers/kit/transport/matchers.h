// Matchers beyond the stock number matcher: sequence numbers compared modulo their field's
// range, with a new number for each attempt, a window of stale numbers and a limit of frames
// skipped (`SequenceMatcher`, on `DropLimit`, which a protocol's own matcher uses too); a
// request answered twice, an acknowledgement first and then the response
// (`AcknowledgedMatcher`); and the one answer of a protocol that numbers nothing, whatever
// frame the framer cut (`AnyFrameMatcher`).
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>

#include "drivers/kit/transport/framing.h"

namespace nx::kit {

// The frames one request drops: past `limit` a drop fails the request and closes the link (the
// peer is out of step and a fresh connection puts it right). 0: no limit. Restart as each
// request goes out.
class DropLimit {
 public:
  explicit DropLimit(std::size_t limit = 0) : m_limit(limit) {}
  void SetLimit(std::size_t limit) { m_limit = limit; }
  void Restart() { m_dropped = 0; }
  // `verdict` as it stands, except a drop past the limit, which becomes FailClose.
  Matcher::Verdict Count(Matcher::Verdict verdict);
  std::size_t Dropped() const { return m_dropped; }

 private:
  std::size_t m_limit;
  std::size_t m_dropped = 0;
};

// Accepts every frame as the reply: for a protocol whose one outstanding request is answered by
// whatever the framer cuts next (an HTTP response, a line of text).
class AnyFrameMatcher final : public Matcher {
 public:
  Verdict Judge(std::span<const std::uint8_t> /*frame*/) override { return Verdict::Accept; }
};

struct SequenceRules {
  NumberField field;
  // A number up to this many behind the expected one (modulo the field's range) is a late
  // answer to an earlier attempt: dropped. 0: none is.
  std::uint32_t staleWindow = 1;
  // What any other number gets: FailTry, FailNoRetry, FailClose or Drop.
  Matcher::Verdict mismatch = Matcher::Verdict::FailTry;
  // More frames dropped than this while one request waits fail it and close the link; 0: no
  // limit.
  std::size_t skipLimit = 0;
};

// Sequence numbers carried in a field of the request and of its reply, counted modulo the
// field's range (2^16 for two bytes). NewNumber gives each attempt a number of its own, which
// the driver writes into the request; OnRequest reads it back from there.
class SequenceMatcher final : public Matcher {
 public:
  explicit SequenceMatcher(const SequenceRules& rules, std::uint32_t first = 0);
  // The number of the next attempt, on the driver's thread (one after the last, wrapping).
  std::uint32_t NewNumber();
  std::uint32_t Expected() const { return m_expected; }
  void OnRequest(std::span<const std::uint8_t> request) override;
  Verdict Judge(std::span<const std::uint8_t> frame) override;

 private:
  SequenceRules m_rules;
  std::uint32_t m_mask;
  std::uint32_t m_next;  // the driver's
  bool m_haveExpected = false;
  std::uint32_t m_expected = 0;
  DropLimit m_drops;
};

// What a frame is to a request answered twice.
enum class ReplyKind : std::uint8_t {
  Acknowledgement,  // the request was taken; its response follows
  Refusal,          // the request was refused (a negative acknowledgement)
  Response,
};
using ClassifyReply = std::function<ReplyKind(std::span<const std::uint8_t> frame)>;

// A request answered by an acknowledgement and then its response: `numbers` judges whether a
// frame belongs to the request at all; of those that do, the acknowledgement is taken and
// waited on from, a repeated one dropped, a refusal fails with `refused`, and the response
// accepted (also when its acknowledgement was lost on the way).
class AcknowledgedMatcher final : public Matcher {
 public:
  AcknowledgedMatcher(Matcher& numbers, ClassifyReply classify, Verdict refused = Verdict::FailTry)
      : m_numbers(numbers), m_classify(std::move(classify)), m_refused(refused) {}
  // Whether the request in progress (or the last) was acknowledged.
  bool Acknowledged() const { return m_acknowledged; }
  void OnRequest(std::span<const std::uint8_t> request) override;
  Verdict Judge(std::span<const std::uint8_t> frame) override;

 private:
  Matcher& m_numbers;
  ClassifyReply m_classify;
  Verdict m_refused;
  bool m_acknowledged = false;
};

}  // namespace nx::kit
