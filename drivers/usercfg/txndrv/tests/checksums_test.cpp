/*
 * Checks ComputeChecksum, whose kind number picks the algorithm, against fixed values for short
 * inputs, and five of its CRC-16 kinds against crcmod on random data. The peer test writes a
 * script and hex inputs to a temporary folder, runs the script and reads its words back in input
 * order. These CRCs come out with their two bytes swapped, so they are turned back before
 * comparing. It needs /usr/bin/python3 with crcmod; without them the status check fails.
 */
#include "drivers/usercfg/txndrv/checksums.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/command_run.h"
#include "tests/support/temp_folder.h"

namespace nx::txndrv {
namespace {

// The span points into `text`: a temporary string lasts just to the end of the full expression, so
// the call belongs inside the one that uses the bytes.
std::span<const std::uint8_t> BytesOf(const std::string& text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

TEST(Checksums, EveryKindOverAbc) {
  struct Case {
    int kind;
    std::uint32_t value;
  };
  // The bytes of "abc" add up to 0x61 + 0x62 + 0x63 = 0x126: kind 5 keeps 0x0126, kind 4 the low
  // byte 0x26, kind 3 its two's complement 0xDA. Kinds 7, 11, 13 and 18 are checked in the tests
  // below.
  const Case cases[] = {{0, 0x4957},  {1, 0xD69D},  {2, 0xEB34},  {3, 0xDA},        {4, 0x26},        {5, 0x0126},
                        {6, 0x60},    {8, 0xD1},    {9, 0xD9},    {10, 0x3897},     {12, 0xDA},       {14, 0x90B6},
                        {15, 0x3236}, {16, 0xA6},   {17, 0xFEDA}, {19, 0x31D25510}, {20, 0x11123B70}, {21, 0x26},
                        {22, 0xDA},   {23, 0xFEDA}, {24, 3},      {25, 4},          {26, 3},          {27, 5},
                        {28, 0x420F}, {29, 0x6957}, {30, 0xE958}, {31, 0x44},       {32, 0x4A51},     {33, 0xDA61}};
  for (const Case& c : cases) EXPECT_EQ(ComputeChecksum(c.kind, BytesOf("abc")), c.value) << "kind " << c.kind;
  EXPECT_EQ(ComputeChecksum(0, BytesOf("123456789")), 0x374Bu);
}

TEST(Checksums, HexTextKindsReadCharacterPairs) {
  // 0x12 + 0xAB = 0xBD: its two's complement for the upper-case kind, the sum for the
  // lower-case one; a last single character counts for nothing.
  EXPECT_EQ(ComputeChecksum(7, BytesOf("12AB")), 0x43u);
  EXPECT_EQ(ComputeChecksum(7, BytesOf("12ABF")), 0x43u);
  EXPECT_EQ(ComputeChecksum(13, BytesOf("12ab")), 0xBDu);
  // Words 0x0102 + 0x0304; the odd last byte is left out.
  EXPECT_EQ(ComputeChecksum(18, std::vector<std::uint8_t>{1, 2, 3, 4, 5}), 0x0406u);
  // Control characters are left out of Custom #5.
  EXPECT_EQ(ComputeChecksum(12, BytesOf("\x02"
                                        "abc\x03")),
            0xDAu);
}

TEST(Checksums, FramedCrcCoversTheFrameData) {
  const std::vector<std::uint8_t> frame{0x10, 0x02, 'a', 'b', 'c', 0x10, 0x03, 0x55};
  EXPECT_EQ(ComputeChecksum(11, frame), 0xD6D3u);
  // The first five bytes have no closing DLE ETX, and an unfinished frame gives 0.
  EXPECT_EQ(ComputeChecksum(11, std::span(frame).first(5)), 0u);
  // A DLE SYN inside the data is left out; bytes before the frame start do not count.
  const std::vector<std::uint8_t> padded{'x', 0x10, 0x02, 'a', 0x10, 0x16, 'b', 'c', 0x10, 0x03};
  EXPECT_EQ(ComputeChecksum(11, padded), 0xD6D3u);
}

TEST(Checksums, EmptyInputGivesTheInitialRegister) {
  EXPECT_EQ(ComputeChecksum(0, {}), 0xFFFFu);
  EXPECT_EQ(ComputeChecksum(29, {}), 0x0100u);
  EXPECT_EQ(ComputeChecksum(20, {}), 0xFFFFFFFFu);
  EXPECT_EQ(ComputeChecksum(34, BytesOf("abc")), 0u);
  EXPECT_EQ(ChecksumWidth(19), 32u);
  // A width of 0 tells an unknown kind from a checksum that happens to be 0.
  EXPECT_EQ(ChecksumWidth(34), 0u);
}

// The five standard CRC-16s, before the byte swap, against crcmod's predefined functions.
TEST(ChecksumsPeer, StandardCrcsAgreeWithCrcmod) {
  // Paired by position with the names in the script: kind 10 is compared with 'crc-16'.
  const int kinds[] = {0, 1, 10, 30, 32};
  const char* script =
      "import sys, crcmod.predefined as p\n"
      "fs = [p.mkCrcFun(n) for n in ('modbus', 'xmodem', 'crc-16', 'kermit', 'crc-ccitt-false')]\n"
      "for line in open(sys.argv[1]):\n"
      "    data = bytes.fromhex(line.strip())\n"
      "    print(' '.join('%04x' % f(data) for f in fs))\n";
  TempFolder folder;
  const std::string scriptPath = folder.Os("crcs.py").string();
  const std::string inputPath = folder.Os("inputs.txt").string();
  std::ofstream(scriptPath) << script;
  std::mt19937 random(20261228);
  std::vector<std::vector<std::uint8_t>> inputs(10000);
  {
    // The inner block closes the stream, so the inputs are flushed before the script reads them.
    std::ofstream out(inputPath);
    for (auto& input : inputs) {
      // Lengths run from 0 to 63; an empty input is a blank line and still gets its five words.
      input.resize(random() % 64);
      for (auto& b : input) b = static_cast<std::uint8_t>(random());
      for (const auto b : input) out << "0123456789abcdef"[b >> 4] << "0123456789abcdef"[b & 15];
      out << '\n';
    }
  }
  const test::CommandRun run = test::RunCommand("/usr/bin/python3 " + scriptPath + " " + inputPath);
  ASSERT_EQ(run.status, 0) << run.output;
  std::istringstream lines(run.output);
  for (const auto& input : inputs) {
    for (const int kind : kinds) {
      std::string word;
      ASSERT_TRUE(lines >> word);
      const std::uint32_t swapped = ComputeChecksum(kind, input);
      // For "abc", kind 0 gives 0x4957, turned back to 0x5749.
      const std::uint32_t ours = (swapped & 0xFF) << 8 | swapped >> 8;
      ASSERT_EQ(ours, std::stoul(word, nullptr, 16)) << "kind " << kind << " over " << input.size() << " bytes";
    }
  }
}

}  // namespace
}  // namespace nx::txndrv
