#include "drivers/ab_pccc/cipnet/tags/bool_arrays.h"

#include <gtest/gtest.h>

#include "common/values/datatype.h"

namespace nx::cipnet {
namespace {

using Bytes = std::vector<std::uint8_t>;

TEST(BoolArrays, Layouts) {
  const struct {
    std::uint32_t dataSize;
    std::uint32_t bitNumber;
    bool boolArray;
    std::uint32_t start, padding, bytes, words;
  } cases[] = {
      {128, 32, true, 0, 0, 8, 2},  // Bools[32]{64}
      {16, 37, true, 5, 19, 4, 1},  // 8 elements from bit 37
      {64, 0, false, 0, 0, 4, 1},   // Dint.0{32}
      {16, 0, false, 0, 0, 1, 1},   // Dint.0{8}
      {48, 0, false, 0, 8, 4, 1},   // 24 bits go as 4 bytes
  };
  for (const auto& c : cases) {
    const BoolArrayLayout layout = BoolArrayLayoutOf(DATATYPE_BOOLEAN_ARRAY, c.dataSize, c.bitNumber, c.boolArray);
    EXPECT_TRUE(layout.valid);
    EXPECT_EQ(layout.count, c.dataSize / 2);
    EXPECT_EQ(layout.start, c.start);
    EXPECT_EQ(layout.padding, c.padding);
    EXPECT_EQ(layout.Bytes(), c.bytes);
    EXPECT_EQ(layout.WordCount(), c.words);
  }
  EXPECT_FALSE(BoolArrayLayoutOf(DATATYPE_BOOLEAN, 2, 0, false).valid);
  EXPECT_FALSE(BoolArrayLayoutOf(DATATYPE_BOOLEAN_ARRAY, 0, 0, true).valid);
}

TEST(BoolArrays, PacksWordsAndReadModifyWriteMasks) {
  const BoolArrayLayout eight = BoolArrayLayoutOf(DATATYPE_BOOLEAN_ARRAY, 16, 0, false);
  const std::vector<bool> values{true, false, true, true, false, false, false, false};
  EXPECT_EQ(PackBoolArray(eight, values), Bytes{0x0D});
  const BoolMasks masks = PackBoolMasks(eight, values);
  EXPECT_EQ(masks.orMask, Bytes{0x0D});
  EXPECT_EQ(masks.andMask, Bytes{0x0D});

  const BoolArrayLayout twentyFour = BoolArrayLayoutOf(DATATYPE_BOOLEAN_ARRAY, 48, 0, false);
  const BoolMasks cleared = PackBoolMasks(twentyFour, std::vector<bool>(24, false));
  EXPECT_EQ(cleared.orMask, (Bytes{0, 0, 0, 0}));
  EXPECT_EQ(cleared.andMask, (Bytes{0, 0, 0, 0xFF}));

  const BoolArrayLayout fromBit37 = BoolArrayLayoutOf(DATATYPE_BOOLEAN_ARRAY, 4, 37, true);
  EXPECT_EQ(PackBoolArray(fromBit37, {true, true}), (Bytes{0x60, 0, 0, 0}));
  const BoolArrayLayout wide = BoolArrayLayoutOf(DATATYPE_BOOLEAN_ARRAY, 128, 0, true);
  EXPECT_TRUE(PackBoolMasks(wide, std::vector<bool>(64, true)).orMask.empty()) << "more than 4 bytes";
}

}  // namespace
}  // namespace nx::cipnet
