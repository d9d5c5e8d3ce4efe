// The data of symbols read whole: served while no older than the asking tag's scan rate, and
// forgotten once a symbol of a newer upload of the device is stored.
#include "drivers/ab_pccc/cipnet/upload/symbol_cache.h"

#include <gtest/gtest.h>

namespace nx::cipnet {
namespace {

const CDevice* const kDevice = reinterpret_cast<const CDevice*>(0x1000);
const CDevice* const kOtherDevice = reinterpret_cast<const CDevice*>(0x2000);

TEST(SymbolDataCacheTest, DataIsServedWithinTheScanRateOfTheTag) {
  SymbolDataCache cache;
  const SymbolRef arr{1, 0, 3};
  cache.Store(kDevice, arr, 1000, std::vector<std::uint8_t>(44, 7));
  EXPECT_EQ(cache.Fresh(kDevice, arr, 1250, 250).size(), 44u);
  EXPECT_TRUE(cache.Fresh(kDevice, arr, 1300, 250).empty()) << "300 ms old for a 250 ms tag";
  EXPECT_EQ(cache.Fresh(kDevice, arr, 1300, 500).size(), 44u);
  EXPECT_TRUE(cache.Fresh(kOtherDevice, arr, 1000, 250).empty());
  EXPECT_TRUE(cache.Fresh(kDevice, SymbolRef{1, 0, 4}, 1000, 250).empty());
  // Across the wrap of the tick.
  cache.Store(kDevice, arr, 0xFFFFFF00u, {1, 2, 3, 4});
  EXPECT_EQ(cache.Fresh(kDevice, arr, 0x40, 0x200).size(), 4u);
}

TEST(SymbolDataCacheTest, ANewerUploadForgetsTheSymbolsOfTheOlderOne) {
  SymbolDataCache cache;
  cache.Store(kDevice, SymbolRef{1, 0, 3}, 0, {1, 2, 3, 4});
  cache.Store(kOtherDevice, SymbolRef{1, 0, 3}, 0, {1, 2, 3, 4});
  cache.Store(kDevice, SymbolRef{2, 0, 5}, 0, {5, 6, 7, 8});
  EXPECT_TRUE(cache.Fresh(kDevice, SymbolRef{1, 0, 3}, 0, 100).empty());
  EXPECT_FALSE(cache.Fresh(kOtherDevice, SymbolRef{1, 0, 3}, 0, 100).empty()) << "another device keeps its own";
  EXPECT_EQ(cache.Count(), 2u);
  cache.Forget(kDevice, SymbolRef{2, 0, 5});
  EXPECT_EQ(cache.Count(), 1u);
}

}  // namespace
}  // namespace nx::cipnet
