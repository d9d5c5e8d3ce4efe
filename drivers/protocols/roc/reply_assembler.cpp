#include "drivers/protocols/roc/reply_assembler.h"

#include <algorithm>

#include "drivers/protocols/roc/roc_frames.h"

namespace nx::protocols::roc {

void ReplyAssembler::Listen(std::size_t capacity) {
  m_bytes.clear();
  m_capacity = std::clamp(capacity, kHeaderBytes + kCrcBytes, kLongestFrame);
  m_bytes.reserve(m_capacity);
  m_done = false;
}

ReplyAssembler::Result ReplyAssembler::Take(std::uint8_t byte) {
  // A byte behind a frame already whole (or refused) starts nothing: the caller listens again.
  if (m_done) return Result::Pending;
  m_bytes.push_back(byte);
  const std::size_t length = FrameLength(m_bytes);
  if (length == 0) return Result::Pending;
  if (length > m_capacity) {
    m_done = true;
    return Result::TooLong;
  }
  if (m_bytes.size() < length) return Result::Pending;
  m_done = true;
  return Result::Whole;
}

}  // namespace nx::protocols::roc
