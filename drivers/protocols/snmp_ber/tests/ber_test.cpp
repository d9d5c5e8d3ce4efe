// The BER primitives: length forms, the fewest octets of signed and unsigned numbers, base-128
// sub-identifiers, and reads that stop at the end of what they were given.
#include "drivers/protocols/snmp_ber/ber.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

namespace nx::ber {
namespace {

using Bytes = std::vector<std::uint8_t>;

TEST(BerLength, ShortAnd81And82FormsBothWays) {
  const struct {
    std::size_t length;
    Bytes octets;
  } kCases[] = {
      {0, {0x00}},
      {127, {0x7F}},
      {128, {0x81, 0x80}},
      {255, {0x81, 0xFF}},
      {256, {0x82, 0x01, 0x00}},
      {0xFFFF, {0x82, 0xFF, 0xFF}},
  };
  for (const auto& c : kCases) {
    Bytes out;
    ASSERT_TRUE(AppendLength(out, c.length));
    EXPECT_EQ(out, c.octets) << c.length;
    EXPECT_EQ(LengthSize(c.length), c.octets.size());
    bytes::ByteReader in(c.octets);
    std::size_t read = 0;
    ASSERT_TRUE(ReadLength(in, read));
    EXPECT_EQ(read, c.length);
    EXPECT_TRUE(in.empty());
  }
  Bytes out;
  EXPECT_FALSE(AppendLength(out, 0x10000));
  EXPECT_TRUE(out.empty());
}

TEST(BerLength, IndefiniteOverlongAndCutFormsAreRefused) {
  for (const Bytes& octets : {Bytes{0x80}, Bytes{0x85, 1, 2, 3, 4, 5}, Bytes{0x82, 0x01}, Bytes{}}) {
    bytes::ByteReader in(octets);
    std::size_t length = 0;
    EXPECT_FALSE(ReadLength(in, length));
    EXPECT_EQ(in.position(), 0u) << "nothing consumed";
  }
  const Bytes four = {0x84, 0x00, 0x00, 0x01, 0x00};
  bytes::ByteReader in(four);
  std::size_t length = 0;
  EXPECT_TRUE(ReadLength(in, length));
  EXPECT_EQ(length, 256u);
}

TEST(BerNumbers, FewestOctetsWithTheSignKept) {
  const struct {
    std::int64_t value;
    Bytes signedOctets;
  } kSigned[] = {
      {0, {0x02, 0x01, 0x00}},
      {127, {0x02, 0x01, 0x7F}},
      {128, {0x02, 0x02, 0x00, 0x80}},
      {-1, {0x02, 0x01, 0xFF}},
      {-128, {0x02, 0x01, 0x80}},
      {-129, {0x02, 0x02, 0xFF, 0x7F}},
      {0x12345678, {0x02, 0x04, 0x12, 0x34, 0x56, 0x78}},
      {std::numeric_limits<std::int32_t>::min(), {0x02, 0x04, 0x80, 0x00, 0x00, 0x00}},
      {std::numeric_limits<std::int64_t>::min(), {0x02, 0x08, 0x80, 0, 0, 0, 0, 0, 0, 0}},
  };
  for (const auto& c : kSigned) {
    Bytes out;
    AppendSigned(out, kInteger, c.value);
    EXPECT_EQ(out, c.signedOctets) << c.value;
  }
  const struct {
    std::uint64_t value;
    Bytes unsignedOctets;
  } kUnsigned[] = {
      {0, {0x41, 0x01, 0x00}},
      {128, {0x41, 0x02, 0x00, 0x80}},
      {0xFFFFFFFF, {0x41, 0x05, 0x00, 0xFF, 0xFF, 0xFF, 0xFF}},
      {0x100000000, {0x41, 0x05, 0x01, 0x00, 0x00, 0x00, 0x00}},
      {~std::uint64_t{0}, {0x41, 0x09, 0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}},
  };
  for (const auto& c : kUnsigned) {
    Bytes out;
    AppendUnsigned(out, kCounter32, c.value);
    EXPECT_EQ(out, c.unsignedOctets) << c.value;
    bytes::ByteReader content(std::span<const std::uint8_t>(out).subspan(2));
    EXPECT_EQ(AccumulateUnsigned(content), c.value);
  }
}

TEST(BerNumbers, ThirtyTwoBitValuesStopAtFourOctetsAndSignedReadsExtend) {
  const struct {
    std::uint32_t value;
    Bytes octets;
  } kCases[] = {
      {100, {0x02, 0x01, 0x64}},
      {40000, {0x02, 0x03, 0x00, 0x9C, 0x40}},
      {0x7FFF, {0x02, 0x02, 0x7F, 0xFF}},
      {0x12345678, {0x02, 0x04, 0x12, 0x34, 0x56, 0x78}},
      {0x80000000, {0x02, 0x04, 0x80, 0x00, 0x00, 0x00}},
      {0xFFFFFFFF, {0x02, 0x04, 0xFF, 0xFF, 0xFF, 0xFF}},
  };
  for (const auto& c : kCases) {
    Bytes out;
    AppendUnsigned32Bits(out, kInteger, c.value);
    EXPECT_EQ(out, c.octets) << c.value;
  }
  const struct {
    Bytes content;
    std::int64_t value;
  } kReads[] = {{{}, 0},
                {{0xFF}, -1},
                {{0x01, 0x2C}, 300},
                {{0x80}, -128},
                {{0x00, 0x80}, 128},
                {{0xFF, 0x7F}, -129},
                {{0x80, 0x00, 0x00, 0x00}, std::numeric_limits<std::int32_t>::min()}};
  for (const auto& c : kReads) EXPECT_EQ(AccumulateSigned(bytes::ByteReader(c.content)), c.value);
}

TEST(BerObjectId, SubIdentifiersInBase128) {
  const std::uint32_t name[] = {1, 3, 6, 1, 4, 1, 318, 127, 128, 0xFFFFFFFF};
  Bytes out;
  ASSERT_TRUE(AppendObjectIdContent(out, name));
  EXPECT_EQ(out, (Bytes{0x2B, 6, 1, 4, 1, 0x82, 0x3E, 0x7F, 0x81, 0x00, 0x8F, 0xFF, 0xFF, 0xFF, 0x7F}));
  std::vector<std::uint32_t> arcs;
  ASSERT_TRUE(ReadArcs(bytes::ByteReader(std::span<const std::uint8_t>(out).subspan(1)), 128, arcs));
  EXPECT_EQ(arcs, (std::vector<std::uint32_t>{6, 1, 4, 1, 318, 127, 128, 0xFFFFFFFF}));

  const std::uint32_t wide[] = {1, 3, 16383, 16384, 2097152};
  Bytes wideOut;
  ASSERT_TRUE(AppendObjectIdContent(wideOut, wide));
  EXPECT_EQ(wideOut, (Bytes{0x2B, 0xFF, 0x7F, 0x81, 0x80, 0x00, 0x81, 0x80, 0x80, 0x00}));
  std::vector<std::uint32_t> wideArcs;
  ASSERT_TRUE(ReadArcs(bytes::ByteReader(std::span<const std::uint8_t>(wideOut).subspan(1)), 128, wideArcs));
  EXPECT_EQ(wideArcs, (std::vector<std::uint32_t>{16383, 16384, 2097152})) << "arcs of 16384 and up round-trip";

  for (const std::vector<std::uint32_t>& refused : {std::vector<std::uint32_t>{1}, {3, 1}, {1, 40}, {0, 40}}) {
    Bytes none;
    EXPECT_FALSE(AppendObjectIdContent(none, refused));
    EXPECT_TRUE(none.empty());
  }
  const Bytes unended = {0x2B, 0x86};
  std::vector<std::uint32_t> cut;
  EXPECT_FALSE(ReadArcs(bytes::ByteReader(unended), 128, cut)) << "a group with the top bit set ends nothing";
  const Bytes three = {1, 2, 3};
  std::vector<std::uint32_t> few;
  EXPECT_FALSE(ReadArcs(bytes::ByteReader(three), 2, few));
}

TEST(BerElement, ContentIsBoundedByTheGivenOctets) {
  const Bytes octets = {0x04, 0x03, 'a', 'b', 'c', 0x05, 0x00};
  bytes::ByteReader in(octets);
  std::uint8_t tag = 0;
  bytes::ByteReader content;
  ASSERT_TRUE(ReadElement(in, tag, content));
  EXPECT_EQ(tag, kOctetString);
  EXPECT_EQ(content.remaining(), 3u);
  ASSERT_TRUE(ReadElement(in, tag, content));
  EXPECT_EQ(tag, kNull);
  EXPECT_TRUE(in.empty());

  const Bytes longer = {0x04, 0x05, 'a', 'b'};
  bytes::ByteReader cut(longer);
  EXPECT_FALSE(ReadElement(cut, tag, content));
  EXPECT_EQ(cut.position(), 0u);
}

}  // namespace
}  // namespace nx::ber
