/*
 * Checks how ArrayElements turns the raw bytes of a reply into the elements of an array tag. Each
 * case parses a 3964R address, passes device bytes in a given byte order, and compares the result
 * as typed elements.
 */
#include "drivers/siemens/s5_common/array_values.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "drivers/siemens/s5_common/tests/parsed_address.h"

namespace {

using namespace nx::s5;
using nx::protocols::s5::ByteOrder;
using Bytes = std::vector<std::uint8_t>;

// ArrayElements gives plain bytes; copying them into typed elements avoids reading them through a
// pointer of another type and uses the host's own byte order.
template <typename Element>
std::vector<Element> AsElements(const Bytes& bytes) {
  std::vector<Element> out(bytes.size() / sizeof(Element));
  std::memcpy(out.data(), bytes.data(), bytes.size());
  return out;
}

// The top digit of a timer word is the time base, 1 for 100 ms and 3 for 10 s, and the lower 12
// bits are the count. For T the count is binary: 0x1123 gives 0x123 = 291, times 100 = 29100 ms.
TEST(S5ArrayValues, TimerWordsBecomeMilliseconds) {
  const Bytes data{0x11, 0x23, 0x30, 0x05};
  EXPECT_EQ(AsElements<std::uint32_t>(ArrayElements(Parsed3964(u"T3[2]", DATATYPE_LONG_ARRAY), DATATYPE_LONG_ARRAY,
                                                    data, ByteOrder::HighFirst)),
            (std::vector<std::uint32_t>{0x123 * 100, 50000}));
  // For KT the same digits are BCD, so 0x1123 gives 123 * 100 = 12300. The second word, 0x3005,
  // gives 5 * 10000 = 50000 either way, because a single digit reads alike in both.
  EXPECT_EQ(AsElements<std::uint32_t>(ArrayElements(Parsed3964(u"DB1:KT0[2]", DATATYPE_LONG_ARRAY), DATATYPE_LONG_ARRAY,
                                                    data, ByteOrder::HighFirst)),
            (std::vector<std::uint32_t>{12300, 50000}));
}

TEST(S5ArrayValues, WordsDoubleWordsCountersAndFloats) {
  EXPECT_EQ(AsElements<std::uint16_t>(ArrayElements(Parsed3964(u"DB1:KC0[2]", DATATYPE_WORD_ARRAY), DATATYPE_WORD_ARRAY,
                                                    Bytes{0x01, 0x23, 0x09, 0x99}, ByteOrder::HighFirst)),
            (std::vector<std::uint16_t>{123, 999}));
  EXPECT_EQ(AsElements<std::uint16_t>(ArrayElements(Parsed3964(u"DB1:KH0[2]", DATATYPE_WORD_ARRAY), DATATYPE_WORD_ARRAY,
                                                    Bytes{0x12, 0x34, 0x56, 0x78}, ByteOrder::LowFirst)),
            (std::vector<std::uint16_t>{0x3412, 0x7856}));
  EXPECT_EQ(
      AsElements<std::uint32_t>(ArrayElements(Parsed3964(u"DB1:KD0[1]", DATATYPE_DWORD_ARRAY), DATATYPE_DWORD_ARRAY,
                                              Bytes{0x12, 0x34, 0x56, 0x78}, ByteOrder::HighFirst)),
      (std::vector<std::uint32_t>{0x12345678}));
  // The first byte is the exponent and the other three the mantissa: 0x400000 / 2^23 = 0.5, times
  // 2^1 = 1.0. The second element has exponent -128 and mantissa 0, which reads as zero.
  EXPECT_EQ(AsElements<float>(ArrayElements(Parsed3964(u"DB1:KG0[2]", DATATYPE_FLOAT_ARRAY), DATATYPE_FLOAT_ARRAY,
                                            Bytes{0x01, 0x40, 0, 0, 0x80, 0, 0, 0}, ByteOrder::HighFirst)),
            (std::vector<float>{1.0F, 0.0F}));
}

// Six bytes hold one double word and a half, and three bytes one word and a half. The result is
// empty in both cases, so the whole element at the front is not handed out either.
TEST(S5ArrayValues, DataOfNoWholeElementCountIsNotStored) {
  EXPECT_TRUE(ArrayElements(Parsed3964(u"DB1:KD0[2]", DATATYPE_DWORD_ARRAY), DATATYPE_DWORD_ARRAY,
                            Bytes{1, 2, 3, 4, 5, 6}, ByteOrder::HighFirst)
                  .empty());
  EXPECT_TRUE(ArrayElements(Parsed3964(u"DB1:KH0[2]", DATATYPE_WORD_ARRAY), DATATYPE_WORD_ARRAY, Bytes{1, 2, 3},
                            ByteOrder::HighFirst)
                  .empty());
}

}  // namespace
