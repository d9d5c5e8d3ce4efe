// The tag registry shared by the threads that add and release tags and the channel threads
// that build and complete their requests: tags of two devices join and leave blocks and own
// paths while requests read blocks through handles that may be gone already.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "common/values/datatype.h"
#include "drivers/ab_pccc/cipnet/tags/logix_address.h"
#include "drivers/ab_pccc/cipnet/tags/tag_registry.h"

namespace nx::cipnet {
namespace {

TEST(TagRegistryThreads, TagsComeAndGoWhileRequestsReadTheirBlocks) {
  LogixTagRegistry registry;
  // The registry keeps a device only as the key of its blocks.
  const int devices[2] = {};
  const auto device = [&devices](int i) { return reinterpret_cast<const CDevice*>(&devices[i]); };
  LogixTagAddress address;
  int type = DATATYPE_LONG;
  ASSERT_EQ(ParseLogixTagAddress(u"Arr[5]", type, DATATYPE_LONG, address), 0);

  std::atomic<bool> stop{false};
  std::atomic<SlotHandle> lastBlock{SlotHandle{}};
  std::vector<std::thread> adders;
  for (int t = 0; t < 2; ++t) {
    adders.emplace_back([&, t] {
      for (int i = 0; i < 2000; ++i) {
        const SlotHandle owned = registry.Add({address.path, u"", nullptr, nullptr});
        const auto placement =
            registry.JoinBlock(device(t), address.path, address.lastElementIndex, address.lastElementOffset, 120);
        lastBlock.store(placement.block);
        registry.LeaveBlock(device(t), placement.block);
        registry.Take(owned);
      }
    });
  }
  std::thread reader([&] {
    while (!stop.load()) {
      for (int t = 0; t < 2; ++t) {
        registry.WithBlock(device(t), lastBlock.load(), [](ArrayBlock& block, std::uint32_t) { block.cipType = 0xC4; });
      }
    }
  });
  for (std::thread& adder : adders) adder.join();
  stop = true;
  reader.join();
  EXPECT_EQ(registry.Count(), 0u);
  EXPECT_EQ(registry.BlockCount(device(0)) + registry.BlockCount(device(1)), 0u);
}

}  // namespace
}  // namespace nx::cipnet
