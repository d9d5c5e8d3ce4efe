// A byte stream cut by a framer as the stream client cuts it, for the framers' tables: the
// bytes arrive in chunks, whole frames are taken from the front after each, noise the framer
// skips is dropped and a bad frame drops what is kept; a quiet gap may follow each chunk and
// the peer may close after the last.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "drivers/kit/transport/framing.h"

namespace nx::kit::test {

using Bytes = std::vector<std::uint8_t>;

struct Cut {
  std::vector<Bytes> frames;
  std::size_t skipped = 0;       // bytes of noise
  std::vector<std::size_t> bad;  // the lengths bad frames declared (0: none)
  Bytes kept;                    // not yet a frame
  bool broken = false;           // the framer claimed no bytes, or more than were kept
  bool operator==(const Cut&) const = default;
};

struct Feed {
  std::size_t chunk = 0;  // 0: all at once
  bool quietAfterChunks = false;
  bool closeAtEnd = false;
  // More bytes kept than this with no frame in them are dropped; 0: no bound.
  std::size_t capacity = 0;
};

inline void CutKept(const Framer& framer, Cut& cut, std::optional<Framer::End> end) {
  while (!cut.kept.empty()) {
    Framer::Result result = framer.Scan(cut.kept);
    if (result.status == Framer::Status::NeedMore && end) result = framer.AtEnd(cut.kept, *end);
    if ((result.status == Framer::Status::Skip || result.status == Framer::Status::Frame) &&
        (result.length == 0 || result.length > cut.kept.size())) {
      cut.broken = true;
      return;
    }
    const auto taken = cut.kept.begin() + static_cast<std::ptrdiff_t>(result.length);
    switch (result.status) {
      case Framer::Status::NeedMore:
        return;
      case Framer::Status::Skip:
        cut.skipped += result.length;
        break;
      case Framer::Status::Bad:
        cut.bad.push_back(result.length);
        cut.kept.clear();
        return;
      case Framer::Status::Frame:
        cut.frames.emplace_back(cut.kept.begin(), taken);
        break;
    }
    cut.kept.erase(cut.kept.begin(), taken);
  }
}

inline Cut CutStream(const Framer& framer, const Bytes& bytes, const Feed& feed = {}) {
  Cut cut;
  const std::size_t chunk = feed.chunk == 0 ? std::max<std::size_t>(bytes.size(), 1) : feed.chunk;
  for (std::size_t at = 0; at < bytes.size() && !cut.broken;) {
    std::size_t n = std::min(chunk, bytes.size() - at);
    if (feed.capacity != 0) n = std::min(n, feed.capacity - cut.kept.size());
    const auto from = bytes.begin() + static_cast<std::ptrdiff_t>(at);
    cut.kept.insert(cut.kept.end(), from, from + static_cast<std::ptrdiff_t>(n));
    at += n;
    CutKept(framer, cut, std::nullopt);
    if (feed.quietAfterChunks) CutKept(framer, cut, Framer::End::QuietGap);
    if (cut.kept.size() == feed.capacity) cut.kept.clear();  // more than any reply may take
  }
  if (feed.closeAtEnd && !cut.broken) CutKept(framer, cut, Framer::End::PeerClosed);
  return cut;
}

inline Bytes Text(const char* text) { return Bytes(text, text + std::char_traits<char>::length(text)); }

inline Bytes Concat(std::initializer_list<Bytes> parts) {
  Bytes all;
  for (const Bytes& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

}  // namespace nx::kit::test
