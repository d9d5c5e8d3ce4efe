// The shared property values from several threads at once, as tags are added and released on
// server threads while the engine thread reads and updates their properties.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "drivers/bacnet/drv_bacnet_ip/mem_map.h"

namespace nx::bacnet {
namespace {

TEST(BacnetMemMapThreads, AttachDetachBesideReads) {
  MemMap map;
  const std::uint64_t key = PropertyKey(0, 1, 111);
  ASSERT_TRUE(map.Attach(key, ValueKind::StatusFlags));  // the engine's own tag keeps the entry
  std::atomic<bool> stop{false};
  std::thread engine([&] {
    CVariantValue tag;
    while (!stop) {
      map.Update(key, Value::Bits({true, false, true, false}));
      map.Extract(key, {ValueKind::StatusFlags, 0, 2}, tag);
      map.BuildWriteValue(key, {ValueKind::StatusFlags, 0, 1}, tag);
    }
  });
  std::vector<std::thread> servers;
  for (int t = 0; t < 3; ++t) {
    servers.emplace_back([&] {
      for (int i = 0; i < 2000; ++i) {
        map.Attach(key, ValueKind::StatusFlags);
        map.Attach(PropertyKey(0, 2, 111), ValueKind::StatusFlags);
        map.Detach(PropertyKey(0, 2, 111));
        map.Detach(key);
      }
    });
  }
  for (std::thread& s : servers) s.join();
  stop = true;
  engine.join();
  EXPECT_EQ(map.Size(), 1u);
  EXPECT_TRUE(map.IsValid(key));
}

}  // namespace
}  // namespace nx::bacnet
