#include "drivers/protocols/tsaa/update_frames.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace tsaa = nx::protocols::tsaa;
using tsaa::Bytes;
using tsaa::Family;
using tsaa::Fault;

namespace {

Bytes Words(std::initializer_list<std::uint32_t> words, Family family) {
  Bytes out;
  for (const std::uint32_t w : words) tsaa::AppendWord(out, w, family);
  return out;
}

// The same words from a Tricon and a Trident: an 8-byte block header and little-endian words,
// or a 16-byte one with the time stamp and big-endian words.
TEST(TsaaUpdates, WordBlockInEachFamilysLayout) {
  for (const Family family : {Family::Tricon, Family::Trident}) {
    const tsaa::BinImage bin{.bin = 10, .data = Words({0x01020304, 0xA0B0C0D0}, family), .stampMicros = 1234567};
    const auto frames = tsaa::UpdateFrames(3, family, 17, 0, {&bin, 1}, 2048);
    ASSERT_EQ(frames.size(), 1u);
    const Bytes& f = frames[0];
    EXPECT_EQ(f.size(), tsaa::UpdateHeadBytes(family) + tsaa::BlockHeadBytes(family) + 8 + 4);
    EXPECT_EQ(f[4], static_cast<std::uint8_t>(tsaa::FramePosition::Only));
    EXPECT_EQ(tsaa::CheckUpdateAddress(f, 3, family), Fault::None);
    std::vector<tsaa::Block> blocks;
    ASSERT_EQ(tsaa::DecodeUpdateBlocks(f, family, blocks), Fault::None);
    ASSERT_EQ(blocks.size(), 1u);
    EXPECT_EQ(blocks[0].bin, 10);
    EXPECT_TRUE(blocks[0].EndsBin());
    EXPECT_EQ(tsaa::WordAt(blocks[0].data.subspan(4, 4), family), 0xA0B0C0D0u);
    EXPECT_EQ(blocks[0].stampMicros, family == Family::Trident ? 1234567u : 0u);
    const std::size_t firstData = tsaa::UpdateHeadBytes(family) + tsaa::BlockHeadBytes(family);
    EXPECT_EQ(f[firstData], family == Family::Trident ? 0x01 : 0x04);
  }
}

TEST(TsaaUpdates, BitsInEachFamilysOrder) {
  const std::uint8_t bits[] = {1, 0, 0, 0, 0, 0, 0, 0, 0, 1};
  EXPECT_EQ(tsaa::PackBits(bits, Family::Tricon), (Bytes{0x01, 0x02}));
  EXPECT_EQ(tsaa::PackBits(bits, Family::Trident), (Bytes{0x80, 0x40}));
  for (const Family family : {Family::Tricon, Family::Trident}) {
    const Bytes packed = tsaa::PackBits(bits, family);
    for (std::size_t i = 0; i < std::size(bits); ++i) EXPECT_EQ(tsaa::BlockBit(packed, i, family), bits[i] != 0) << i;
  }
}

// All thirteen bins in frames of at most 1472 bytes: the frames are numbered on, first, middle
// and last, and every byte of every bin comes back from the blocks.
TEST(TsaaUpdates, MultiFrameUpdateCarriesEveryBin) {
  std::vector<tsaa::BinImage> bins;
  for (std::uint8_t b = 0; b < tsaa::kBinCount; ++b) {
    tsaa::BinImage bin{.bin = b, .data = Bytes(b < 4 ? 250 : 400)};
    for (std::size_t i = 0; i < bin.data.size(); ++i) bin.data[i] = static_cast<std::uint8_t>(i * 7 + b);
    bins.push_back(bin);
  }
  const auto frames = tsaa::UpdateFrames(1, Family::Tricon, 4, 250, bins, 1472);
  ASSERT_GT(frames.size(), 2u);
  std::vector<Bytes> rebuilt(tsaa::kBinCount);
  for (std::size_t i = 0; i < frames.size(); ++i) {
    EXPECT_LE(frames[i].size(), 1472u);
    const auto head = tsaa::UpdateHeadOf(frames[i]);
    EXPECT_EQ(head.frameNumber, static_cast<std::uint8_t>(250 + i));
    EXPECT_EQ(head.updateNumber, 4);
    const auto expected = i == 0                   ? tsaa::FramePosition::First
                          : i + 1 == frames.size() ? tsaa::FramePosition::Last
                                                   : tsaa::FramePosition::Middle;
    EXPECT_EQ(head.position, static_cast<std::uint8_t>(expected));
    std::vector<tsaa::Block> blocks;
    ASSERT_EQ(tsaa::DecodeUpdateBlocks(frames[i], Family::Tricon, blocks), Fault::None);
    for (const auto& block : blocks) {
      EXPECT_EQ(block.byteOffset, rebuilt[block.bin].size());
      rebuilt[block.bin].insert(rebuilt[block.bin].end(), block.data.begin(), block.data.end());
    }
  }
  for (const auto& bin : bins) EXPECT_EQ(rebuilt[bin.bin], bin.data) << int(bin.bin);
}

// Every header, count and length is checked against the datagram before anything is taken:
// a block count, a data count or a byte offset that reaches past the datagram or the bin is a
// format fault, as is a length that disagrees with the size; a changed byte is a CRC fault.
TEST(TsaaUpdates, MalformedUpdatesAreRefused) {
  const tsaa::BinImage bin{.bin = 5, .data = Words({1, 2, 3}, Family::Tricon)};
  const Bytes good = tsaa::UpdateFrames(3, Family::Tricon, 1, 0, {&bin, 1}, 2048)[0];
  std::vector<tsaa::Block> blocks;
  struct Case {
    const char* what;
    std::size_t at;
    std::uint8_t value;
    Fault fault;
  };
  const Case cases[] = {
      {"block count past the data", 9, 2, Fault::Format},
      {"no blocks, bytes left over", 9, 0, Fault::Format},
      {"data count past the datagram", 19, 40, Fault::Format},
      {"data count short of the end", 19, 8, Fault::Format},
      {"offset past the bin's size", 17, 4, Fault::Format},
      {"length", 7, 0xFF, Fault::Format},
      {"data byte", 22, 0x77, Fault::Crc},
  };
  for (const Case& c : cases) {
    Bytes bad = good;
    bad[c.at] = c.value;
    // A fault other than the CRC's is looked for behind a CRC that holds.
    if (c.fault != Fault::Crc && c.at != 7) {
      tsaa::ReplaceCrc(bad);
    }
    EXPECT_EQ(tsaa::DecodeUpdateBlocks(bad, Family::Tricon, blocks), c.fault) << c.what;
    EXPECT_TRUE(blocks.empty()) << c.what;
  }
  EXPECT_EQ(tsaa::DecodeUpdateBlocks({good.data(), 10}, Family::Tricon, blocks), Fault::Format);

  EXPECT_EQ(tsaa::CheckUpdateAddress(good, 4, Family::Tricon), Fault::NodeNumber);
  EXPECT_EQ(tsaa::CheckUpdateAddress(good, 3, Family::Trident), Fault::Model);
  Bytes notUpdate = good;
  notUpdate[0] = 4;
  EXPECT_EQ(tsaa::CheckUpdateAddress(notUpdate, 3, Family::Tricon), Fault::MessageType);
  EXPECT_EQ(tsaa::CheckUpdateAddress({good.data(), 7}, 3, Family::Tricon), Fault::Format);
}

}  // namespace
