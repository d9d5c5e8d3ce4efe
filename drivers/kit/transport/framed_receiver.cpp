/*
 * Rescans everything gathered with the framer after each byte, so a frame is handed on at the byte
 * that completes it.
 */
#include "drivers/kit/transport/framed_receiver.h"

#include <algorithm>

namespace nx::kit {

void FramedReceiver::Clear() {
  m_bytes.clear();
  m_frameLength = 0;
}

SerialReceiver::Result FramedReceiver::Feed(std::uint8_t byte, std::size_t) {
  // A non-zero length means a frame was handed on; its bytes stay readable through Frame() until
  // this next byte clears them.
  if (m_frameLength != 0) Clear();
  m_bytes.push_back(byte);
  const Framer::Result scan = m_framer.Scan(m_bytes);
  switch (scan.status) {
    case Framer::Status::Frame:
      m_frameLength = std::min(scan.length, m_bytes.size());
      return Result::Frame;
    case Framer::Status::Skip:
      m_bytes.erase(m_bytes.begin(),
                    m_bytes.begin() + static_cast<std::ptrdiff_t>(std::min(scan.length, m_bytes.size())));
      return Result::Pending;
    case Framer::Status::Bad:
      m_frameLength = m_bytes.size();
      return Result::Frame;
    case Framer::Status::NeedMore:
      break;
  }
  if (m_bytes.size() >= m_max) {
    m_frameLength = m_bytes.size();
    return Result::Frame;
  }
  return Result::Progress;
}

}  // namespace nx::kit
