/*
 * Collects frames under one mutex and lets a test count them, wait for them or print them. Add
 * wakes the waiters; the readers that format or filter take a copy through Events first, so they
 * hold no lock while they work and frames added meanwhile don't disturb them.
 */
#include "tests/sim/frame_recorder.h"

#include <algorithm>
#include <cstdio>

#include "tests/support/hex.h"

namespace nx::sim {

void FrameRecorder::Add(RecordedFrame frame) {
  {
    std::lock_guard lock(m_mutex);
    m_frames.push_back(std::move(frame));
  }
  // Notified after the lock is released, so that a woken waiter can take it at once.
  m_changed.notify_all();
}

std::vector<RecordedFrame> FrameRecorder::Events() const {
  std::lock_guard lock(m_mutex);
  return m_frames;
}

void FrameRecorder::Clear() {
  std::lock_guard lock(m_mutex);
  m_frames.clear();
}

std::vector<Bytes> FrameRecorder::BytesOf(Direction direction) const {
  std::vector<Bytes> frames;
  for (const RecordedFrame& frame : Events()) {
    if (frame.direction == direction) frames.push_back(frame.bytes);
  }
  return frames;
}

// The caller must hold m_mutex; it isn't recursive, so locking here would block Count and
// WaitForCount on themselves.
std::size_t FrameRecorder::CountLocked(Direction direction) const {
  return static_cast<std::size_t>(std::count_if(
      m_frames.begin(), m_frames.end(), [direction](const RecordedFrame& f) { return f.direction == direction; }));
}

std::size_t FrameRecorder::Count(Direction direction) const {
  std::lock_guard lock(m_mutex);
  return CountLocked(direction);
}

bool FrameRecorder::WaitForCount(Direction direction, std::size_t count, std::chrono::milliseconds timeout) const {
  std::unique_lock lock(m_mutex);
  // The count is tested before any waiting, so frames already recorded satisfy it; after Clear it
  // starts from zero again.
  return m_changed.wait_for(lock, timeout, [&] { return CountLocked(direction) >= count; });
}

std::string FrameRecorder::Dump() const {
  std::string text = "frames (-> to the device, <- from it):\n";
  char head[40];
  for (const RecordedFrame& frame : Events()) {
    std::snprintf(head, sizeof head, "%8llu ms  %s ", static_cast<unsigned long long>(frame.ms),
                  frame.direction == Direction::ToDevice ? "->" : "<-");
    text += head;
    text += test::ToHex(frame.bytes);
    if (!frame.note.empty()) text += "  [" + frame.note + "]";
    text += '\n';
  }
  return text;
}

std::string FrameRecorder::Text2pcapInput() const {
  std::string text;
  char line[64];
  for (const RecordedFrame& frame : Events()) {
    if (frame.bytes.empty()) continue;
    const std::uint64_t seconds = frame.ms / 1000;
    // The time of day wraps after 24 hours: 3723004 ms becomes 01:02:03.004.
    std::snprintf(
        line, sizeof line, "%c %02llu:%02llu:%02llu.%03llu\n", frame.direction == Direction::ToDevice ? 'I' : 'O',
        static_cast<unsigned long long>(seconds / 3600 % 24), static_cast<unsigned long long>(seconds / 60 % 60),
        static_cast<unsigned long long>(seconds % 60), static_cast<unsigned long long>(frame.ms % 1000));
    text += line;
    for (std::size_t at = 0; at < frame.bytes.size(); at += 16) {
      // The hexadecimal offset restarts at 000000 for each frame, which is how text2pcap tells
      // where a new packet begins; a 20-byte frame takes two lines, 000000 and 000010.
      std::snprintf(line, sizeof line, "%06zx", at);
      text += line;
      for (std::size_t i = at; i < std::min(at + 16, frame.bytes.size()); ++i) {
        std::snprintf(line, sizeof line, " %02x", frame.bytes[i]);
        text += line;
      }
      text += '\n';
    }
  }
  return text;
}

}  // namespace nx::sim
