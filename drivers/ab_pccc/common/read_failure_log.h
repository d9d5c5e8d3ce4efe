// The rule by which the Allen-Bradley drivers log a tag's (or block's) failed reads: a failure
// is logged once and then not again until the tag has read again, so that a bad address polled
// every 50 ms leaves one line in the event log. A driver that tells its failures apart (by reason
// and status bytes) logs a failure that differs from the one before anew; one that does not
// gives every failure the same key.
//
// The record lives in the tag's driver area, so it is plain data that a copy of the area takes
// along.
#pragma once

#include <cstdint>

namespace nx::ab_pccc {

// A read failure as far as logging it once goes: the driver's reason and its status bytes.
struct ReadFailureKey {
  std::uint8_t reason = 0;
  std::uint8_t status = 0;
  std::uint8_t extendedStatus = 0;
  bool operator==(const ReadFailureKey&) const = default;
};

class ReadFailureLog {
 public:
  // Whether to log `failure`: true for the first since the last good read and for one that
  // differs from the one logged last; it is then the one logged last.
  bool IsNew(const ReadFailureKey& failure = {}) {
    if (m_logged && failure == m_last) return false;
    m_logged = true;
    m_last = failure;
    return true;
  }
  // The tag read: its next failure is logged.
  void Clear() { m_logged = false; }

 private:
  bool m_logged = false;
  ReadFailureKey m_last;
};

}  // namespace nx::ab_pccc
