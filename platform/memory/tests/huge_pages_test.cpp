#include "platform/memory/huge_pages.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>

namespace {

using nx::memory::kHugePageBytes;

// Blocks are found by masking an address inside them: every mapping must start on a huge page.
TEST(HugePagesTest, MappingsStartOnAHugePageAndAreZeroedAndWritable) {
  for (const std::size_t pages : {1, 3}) {
    const std::size_t bytes = pages * kHugePageBytes;
    void* first = nx::memory::MapHugePages(bytes);
    void* second = nx::memory::MapHugePages(bytes);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    for (void* memory : {first, second}) {
      EXPECT_EQ(reinterpret_cast<std::uintptr_t>(memory) % kHugePageBytes, 0u);
      auto* bytesOf = static_cast<unsigned char*>(memory);
      EXPECT_TRUE(std::all_of(bytesOf, bytesOf + bytes, [](unsigned char b) { return b == 0; }));
      std::fill_n(bytesOf, bytes, 0x5A);
    }
    EXPECT_EQ(static_cast<unsigned char*>(first)[bytes - 1], 0x5A);
    nx::memory::UnmapHugePages(first, bytes);
    // The other mapping is untouched by the first one's going.
    const auto* rest = static_cast<const unsigned char*>(second);
    EXPECT_TRUE(std::all_of(rest, rest + bytes, [](unsigned char b) { return b == 0x5A; }));
    nx::memory::UnmapHugePages(second, bytes);
  }
}

}  // namespace
