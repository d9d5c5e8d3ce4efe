// The received-byte ring between a port's thread and a driver's worker: bytes in order across
// the wrap, a full ring dropping and counting what comes, reads bounded on the tick (a
// simulated one here, moved by the test), and a stop that wakes a waiting reader.
#include "drivers/kit/transport/serial_byte_ring.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <thread>

#include "platform/sync/tick_wait.h"
#include "platform/win/clock.h"

namespace nx::kit {
namespace {

TEST(SerialByteRingTest, BytesComeInOrderAcrossTheWrapAndAFullRingCountsWhatItDrops) {
  SerialByteRing ring(4);
  std::uint8_t out[4] = {};
  for (std::uint8_t b : {1, 2, 3}) ring.Push(b);
  ASSERT_EQ(ring.Read(std::span(out, 2), 0), 2u);
  for (std::uint8_t b : {4, 5, 6, 7}) ring.Push(b);  // 7 finds the ring full
  EXPECT_EQ(ring.Overruns(), 1u);
  ASSERT_EQ(ring.Read(out, 0), 4u);
  EXPECT_EQ((std::vector<std::uint8_t>(out, out + 4)), (std::vector<std::uint8_t>{3, 4, 5, 6}));
  ring.Push(8);
  ring.Clear();
  EXPECT_EQ(ring.Held(), 0u);
}

TEST(SerialByteRingTest, ReadsWaitOnTheTickAndAStopWakesTheReader) {
  win::SimulatedTick tick(0xFFFFFFF0u);  // just before the tick wraps
  const win::ScopedTickSource scope(tick);
  SerialByteRing ring;
  std::uint8_t out[3] = {};

  auto partial = std::async(std::launch::async, [&] { return ring.ReadAll(out, 100); });
  ring.Push(1);
  ring.Push(2);
  EXPECT_EQ(partial.wait_for(std::chrono::milliseconds(50)), std::future_status::timeout)
      << "the tick stands: the time-out has not passed";
  tick.Advance(101);
  EXPECT_EQ(partial.get(), 2u) << "two of three came in time";

  auto waiting = std::async(std::launch::async, [&] { return ring.Read(out, nx::sync::TickDeadline::kTickInfinite); });
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  ring.Stop();
  EXPECT_EQ(waiting.get(), 0u);
  ring.Push(3);
  EXPECT_EQ(ring.Read(out, 1000), 0u) << "stopped for good";
}

}  // namespace
}  // namespace nx::kit
