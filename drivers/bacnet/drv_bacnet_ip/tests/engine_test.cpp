// A channel engine's thread: none before the channel's first tick, one from then on, and gone
// at once when the engine goes.
#include "drivers/bacnet/drv_bacnet_ip/engine.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>

namespace nx::bacnet {
namespace {

TEST(BacnetEngine, StartsItsThreadOnTheFirstTickAndStopsAtOnce) {
  auto engine = std::make_unique<CBacnetEngine>(kit::ChannelSlot{});
  EXPECT_FALSE(engine->ThreadStarted());
  engine->Tick(10);
  EXPECT_TRUE(engine->ThreadStarted());
  engine->Tick(10);  // later ticks start nothing more
  const auto start = std::chrono::steady_clock::now();
  engine.reset();
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
}

}  // namespace
}  // namespace nx::bacnet
