#include "drivers/protocols/koyo/ebc_stream.h"

#include <gtest/gtest.h>

#include <vector>

namespace nx::koyo {
namespace {

using Bytes = std::vector<std::uint8_t>;

struct Seen {
  std::uint16_t base;
  std::uint16_t slot;
  std::uint8_t kind;
  Bytes bytes;
  bool operator==(const Seen&) const = default;
};

std::vector<Seen> Walk(const EbcStreamShape& shape, const Bytes& stream, EbcResult& result) {
  std::vector<Seen> seen;
  result = WalkEbcStream(shape, stream, [&](const EbcBlock& block) {
    seen.push_back({block.base, block.slot, block.kind, Bytes(block.bytes.begin(), block.bytes.end())});
  });
  return seen;
}

TEST(EbcStream, Walks) {
  const Bytes sixteen(16, 0xA5);
  Bytes read0{0x01, 0x30};
  read0.insert(read0.end(), sixteen.begin(), sixteen.end());
  read0.push_back(0xF0);
  struct Case {
    const char* name;
    EbcStreamShape shape;
    Bytes stream;
    EbcResult result;
    std::vector<Seen> blocks;
  };
  const Case cases[] = {
      {"header 0x30 in an image is 16 bytes", {0, false, false}, read0, EbcResult::Success, {{0, 1, 3, sixteen}}},
      {"header 0x30 in a base definition is none",
       {0, false, true},
       {0x01, 0x30, 0xAA, 0xBB, 0x11, 0x07, 0xCC, 0xDD, 0xF0},
       EbcResult::Success,
       {{0, 1, 3, {}}, {0, 1, 1, {0x07}}}},
      {"words count twice", {0, false, false}, {0x02, 0x52, 1, 2, 3, 4}, EbcResult::Success, {{0, 2, 5, {1, 2, 3, 4}}}},
      {"H4 bases",
       {0, true, false},
       {0x71, 0x03, 0x41, 0x0F, 0x72, 0x04, 0x41, 0x01, 0xFF},
       EbcResult::Success,
       {{1, 3, 4, {0x0F}}, {2, 4, 4, {0x01}}}},
      {"H4 stream must open with a base", {0, true, false}, {0x03, 0x41, 0x0F}, EbcResult::WrongLayout, {}},
      {"a base in an H2 stream", {0, false, false}, {0x71, 0x03}, EbcResult::WrongLayout, {}},
      {"block past the data", {0, false, false}, {0x01, 0x34, 1, 2, 3}, EbcResult::FrameError, {}},
      {"trailer past the data", {0, false, true}, {0x01, 0x11, 1, 2}, EbcResult::FrameError, {}},
      {"format 1",
       {1, false, false},
       {0xB1, 0x00, 0x00, 0x05, 0x14, 0x04, 0, 0, 0x80, 0x3F, 0xFF},
       EbcResult::Success,
       {{0, 5, 20, {0, 0, 0x80, 0x3F}}}},
      {"format 1 long numbers",
       {1, true, false},
       {0xB1, 0x00, 0x07, 0x02, 0x00, 0xFF, 0x2C, 0x01, 0x03, 0x01, 0x09},
       EbcResult::Success,
       {{2, 300, 3, {0x09}}}},
      {"format 1 H4 must open with a base", {1, true, false}, {0xB1, 0x00, 0x00, 0x01}, EbcResult::WrongLayout, {}},
      {"format 1 base in an H2 stream", {1, false, false}, {0xB1, 0x00, 0x07, 0x00}, EbcResult::WrongLayout, {}},
      {"format 1 without its marker", {1, false, false}, {0xB1, 0x01, 0xFF}, EbcResult::WrongLayout, {}},
      {"format 1 count past the data",
       {1, false, false},
       {0xB1, 0x00, 0x00, 0x01, 0x03, 0x05, 0x01},
       EbcResult::FrameError,
       {}},
      {"format 1 cut long number", {1, false, false}, {0xB1, 0x00, 0x00, 0xFF, 0x01}, EbcResult::FrameError, {}},
      {"format 1 base definition trailer",
       {1, false, true},
       {0xB1, 0x00, 0x00, 0x01, 0x01, 0x01, 0x05, 0xAA, 0xBB},
       EbcResult::Success,
       {{0, 1, 1, {0x05}}}},
      {"format 2", {2, false, false}, {0xB2, 0x00}, EbcResult::UnsupportedFormat, {}},
  };
  for (const auto& c : cases) {
    EbcResult result{};
    const auto blocks = Walk(c.shape, c.stream, result);
    EXPECT_EQ(result, c.result) << c.name;
    if (c.result == EbcResult::Success) {
      EXPECT_EQ(blocks, c.blocks) << c.name;
    }
  }
}

// What the writer builds, the walker reads back, and its length is what the size functions add up.
TEST(EbcStream, WriterAgreesWithWalkerAndSizes) {
  const Bytes eight(8, 0x11);
  const Bytes big(300, 0x22);
  for (const int format : {0, 1}) {
    const EbcStreamShape shape{format, true, false};
    EbcStreamWriter writer(shape, false);
    writer.Base(1);
    writer.Slot(3);
    writer.Block(3, Bytes{0x01, 0x02});
    writer.Block(6, eight);
    std::size_t expected = (format == 1 ? 2 : 0) + EbcBaseHeaderSize(format, 1) + EbcSlotHeaderSize(format, 3) +
                           EbcBlockSize(format, 2) + EbcBlockSize(format, 8) + 1;
    if (format == 1) {
      writer.Slot(254);
      writer.Block(17, big);
      expected += EbcSlotHeaderSize(1, 254) + EbcBlockSize(1, big.size());
    }
    const auto stream = writer.Finish();
    EXPECT_EQ(stream.size(), expected) << format;
    EbcResult result{};
    const auto blocks = Walk(shape, stream, result);
    ASSERT_EQ(result, EbcResult::Success) << format;
    ASSERT_EQ(blocks.size(), format == 1 ? 3u : 2u);
    EXPECT_EQ(blocks[1], (Seen{1, 3, 6, eight}));
    if (format == 1) {
      EXPECT_EQ(blocks[2], (Seen{1, 254, 17, big}));
    }
  }
  EXPECT_EQ(EbcBlockSize(1, 254), 256u);
  EXPECT_EQ(EbcBlockSize(1, 255), 259u);
}

TEST(EbcStream, OutputBlocks) {
  // H4 format 0: base byte, slot, 0x40 + byte count, data, 0xFF; 16 bytes take the count 0.
  EbcStreamWriter h4({0, true, false}, true);
  h4.Base(2);
  h4.Slot(5);
  h4.Block(4, Bytes{0x0F});
  EXPECT_EQ(h4.Finish(), (Bytes{0x72, 0x05, 0x41, 0x0F, 0xFF}));
  EbcStreamWriter words({0, false, false}, true);
  words.Slot(1);
  words.Block(6, Bytes(32, 0));
  const auto sixteenWords = words.Finish();
  ASSERT_EQ(sixteenWords.size(), 35u);
  EXPECT_EQ(sixteenWords[1], 0x60);
  EbcStreamWriter format1({1, true, false}, true);
  format1.Base(0);
  format1.Slot(3);
  format1.Block(6, Bytes{1, 2});
  EXPECT_EQ(format1.Finish(), (Bytes{0x07, 0x00, 0x00, 0x03, 0x06, 0x02, 1, 2, 0xFF}));

  struct Refused {
    const char* name;
    int format;
    std::size_t slot;
    std::uint8_t kind;
    std::size_t bytes;
  };
  const Refused refused[] = {
      {"format 0 slot above 15", 0, 16, 4, 1},   {"17 bytes in format 0", 0, 1, 4, 17},
      {"odd bytes of words", 0, 1, 6, 3},        {"no bytes in an image", 0, 1, 4, 0},
      {"kind 7 is a base", 0, 1, 7, 1},          {"format 1 kind 0 is a slot", 1, 1, 0, 1},
      {"format 1 beyond 65535", 1, 70000, 4, 1},
  };
  for (const auto& r : refused) {
    EbcStreamWriter writer({r.format, false, false}, true);
    writer.Slot(r.slot);
    writer.Block(r.kind, Bytes(r.bytes, 0));
    EXPECT_TRUE(writer.Finish().empty()) << r.name;
  }
}

}  // namespace
}  // namespace nx::koyo
