#include "drivers/kit/transport/open_end_framers.h"

#include <algorithm>

namespace nx::kit {

StartMarkerFramer::StartMarkerFramer(std::span<const std::uint8_t> marker, const Framer* body, std::size_t maxFrame)
    : m_marker(marker.begin(), marker.end()), m_body(body), m_max(maxFrame) {}

bool StartMarkerFramer::AheadOfMarker(std::span<const std::uint8_t> bytes, Result& result) const {
  if (bytes.empty()) {
    result = {};
    return true;
  }
  const auto found = std::search(bytes.begin(), bytes.end(), m_marker.begin(), m_marker.end());
  if (found == bytes.begin()) return false;
  if (found != bytes.end()) {
    result = {.status = Status::Skip, .length = static_cast<std::size_t>(found - bytes.begin())};
    return true;
  }
  // What may be the beginning of a marker at the end is kept.
  std::size_t keep = std::min(m_marker.size() - 1, bytes.size());
  while (keep > 0 && !std::equal(bytes.end() - static_cast<std::ptrdiff_t>(keep), bytes.end(), m_marker.begin())) {
    --keep;
  }
  const std::size_t noise = bytes.size() - keep;
  result = noise != 0 ? Result{.status = Status::Skip, .length = noise} : Result{};
  return true;
}

Framer::Result StartMarkerFramer::WithMarker(Result body) const {
  switch (body.status) {
    case Status::NeedMore:
      return {};
    case Status::Frame: {
      const std::size_t length = m_marker.size() + body.length;
      if (body.length == 0 || (m_max != 0 && length > m_max)) return {.status = Status::Bad, .length = length};
      return {.status = Status::Frame, .length = length};
    }
    case Status::Bad:
      // A length it declared is counted from the marker on.
      return {.status = Status::Bad, .length = body.length != 0 ? m_marker.size() + body.length : 0};
    case Status::Skip:
      break;
  }
  return {.status = Status::Bad};
}

Framer::Result StartMarkerFramer::Scan(std::span<const std::uint8_t> bytes) const {
  if (m_marker.empty()) return {.status = Status::Bad};
  Result result;
  if (AheadOfMarker(bytes, result)) return result;
  const auto rest = bytes.subspan(m_marker.size());
  if (m_body != nullptr) {
    result = WithMarker(m_body->Scan(rest));
  } else {
    const auto next = std::search(rest.begin(), rest.end(), m_marker.begin(), m_marker.end());
    if (next != rest.end()) {
      result = {.status = Status::Frame, .length = m_marker.size() + static_cast<std::size_t>(next - rest.begin())};
      if (m_max != 0 && result.length > m_max) result = {.status = Status::Bad};
    }
  }
  if (result.status == Status::NeedMore && m_max != 0 && bytes.size() >= m_max) return {.status = Status::Bad};
  return result;
}

Framer::Result StartMarkerFramer::AtEnd(std::span<const std::uint8_t> bytes, End why) const {
  if (m_marker.empty()) return {.status = Status::Bad};
  Result result;
  if (AheadOfMarker(bytes, result)) return result;
  if (m_body != nullptr) return WithMarker(m_body->AtEnd(bytes.subspan(m_marker.size()), why));
  // Scan found no next marker: the frame runs to the end of the input.
  if (m_max != 0 && bytes.size() > m_max) return {.status = Status::Bad};
  return {.status = Status::Frame, .length = bytes.size()};
}

Framer::Result InputEndFramer::Scan(std::span<const std::uint8_t> bytes) const {
  if (m_end.cap != 0 && bytes.size() >= m_end.cap) return {.status = Status::Frame, .length = m_end.cap};
  if (!m_end.endMarker.empty()) {
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    if (text.find(m_end.endMarker) != std::string_view::npos) return {.status = Status::Frame, .length = bytes.size()};
  }
  return {};
}

Framer::Result InputEndFramer::AtEnd(std::span<const std::uint8_t> bytes, End why) const {
  if (bytes.empty() || (why == End::QuietGap && m_end.quietGapMs == 0)) return {};
  if (m_end.lineEnd && bytes.back() != '\r' && bytes.back() != '\n') return {};
  return {.status = Status::Frame, .length = m_end.cap != 0 ? std::min(bytes.size(), m_end.cap) : bytes.size()};
}

}  // namespace nx::kit
