// Every frame that went through a simulator, both ways, with the time it went (ms on the
// transport's clock: steady time for sockets and pseudo-terminals, the simulated tick for the
// test host's port). Tests assert on it and print Dump() when they fail:
//
//   EXPECT_EQ(sim.Record().Count(Direction::ToDevice), 3u) << sim.Record().Dump();
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "tests/sim/codec.h"

namespace nx::sim {

enum class Direction {
  ToDevice,    // a request from the driver
  FromDevice,  // a piece of an answer, as it went out
};

struct RecordedFrame {
  Direction direction = Direction::ToDevice;
  std::uint64_t ms = 0;
  Bytes bytes;
  std::string note;  // the faults that shaped an answer
};

class FrameRecorder {
 public:
  void Add(RecordedFrame frame);
  std::vector<RecordedFrame> Events() const;
  std::vector<Bytes> BytesOf(Direction direction) const;
  std::size_t Count(Direction direction) const;
  bool WaitForCount(Direction direction, std::size_t count,
                    std::chrono::milliseconds timeout = std::chrono::seconds(5)) const;
  void Clear();
  // One line a frame: "  1234 ms  -> 00 01 00 00 00 06 01 03 00 00 00 01", "<-" for answers,
  // with the faults behind.
  std::string Dump() const;
  // Every frame as text2pcap reads it, so that tshark decodes them with its dissectors: each
  // frame an "I" (to the device) or "O" (from it) with its time, then its bytes. A capture of a
  // TCP device on port 502:
  //
  //   text2pcap -D -t '%H:%M:%S.%f' -T 50000,502 frames.txt frames.pcapng   (UDP: -u)
  std::string Text2pcapInput() const;

 private:
  std::size_t CountLocked(Direction direction) const;

  mutable std::mutex m_mutex;
  mutable std::condition_variable m_changed;
  std::vector<RecordedFrame> m_frames;
};

}  // namespace nx::sim
