#include "drivers/protocols/koyo/directnet_frames.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace nx::koyo {
namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes AsBytes(const std::string& text) { return {text.begin(), text.end()}; }

TEST(DirectNetFrames, EnquiryAndHeaderOfAWordRead) {
  EXPECT_EQ(DirectNetEnquiry(10), (std::array<std::uint8_t, 3>{'N', 0x2A, 0x05}));
  const auto header = DirectNetHeader({.station = 10, .dataType = '1', .address = 0x0401, .byteCount = 2});
  Bytes expected{0x01};
  const Bytes fields = AsBytes("0A010401000200");
  expected.insert(expected.end(), fields.begin(), fields.end());
  expected.push_back(0x17);
  std::uint8_t check = 0;
  for (const std::uint8_t b : fields) check ^= b;
  expected.push_back(check);
  EXPECT_EQ(Bytes(header.begin(), header.end()), expected);
}

TEST(DirectNetFrames, HeaderRoundTripsAndRejectsDamage) {
  const DirectNetTransfer sent{.station = 90, .write = true, .dataType = '3', .address = 0xABCD, .byteCount = 256};
  auto header = DirectNetHeader(sent);
  EXPECT_EQ(header[9], '0');
  EXPECT_EQ(header[10], '1');  // one whole block of 256, nothing in the last
  DirectNetTransfer got;
  ASSERT_TRUE(ParseDirectNetHeader(header, got));
  EXPECT_EQ(got.station, 90);
  EXPECT_TRUE(got.write);
  EXPECT_EQ(got.dataType, '3');
  EXPECT_EQ(got.address, 0xABCD);
  EXPECT_EQ(got.byteCount, 256);

  auto badCheck = header;
  badCheck[16] ^= 1;
  EXPECT_FALSE(ParseDirectNetHeader(badCheck, got));
  auto lowerCase = DirectNetHeader({.address = 0x00AB, .byteCount = 2});
  lowerCase[8] = 'b';
  lowerCase[16] = lowerCase[16] ^ 'B' ^ 'b';  // a good check over a bad digit
  EXPECT_FALSE(ParseDirectNetHeader(lowerCase, got));
  auto tooLong = DirectNetHeader({.byteCount = 257});
  EXPECT_FALSE(ParseDirectNetHeader(tooLong, got));
  EXPECT_FALSE(ParseDirectNetHeader(std::span(header).first(16), got));
}

TEST(DirectNetFrames, DataBlockCarriesTheXorOfTheDataAlone) {
  const Bytes data{0x34, 0x12, 0x03};
  Bytes out(8);
  out.resize(DirectNetDataBlock(data, out));
  EXPECT_EQ(out, (Bytes{0x02, 0x34, 0x12, 0x03, 0x03, 0x34 ^ 0x12 ^ 0x03}));
  Bytes small(4);
  EXPECT_EQ(DirectNetDataBlock(data, small), 0u);
  EXPECT_EQ(DirectNetDataBlock({}, out), 0u);
}

struct AssemblyCase {
  const char* name;
  Bytes bytes;
  DirectNetDataAssembler::Feed last;
  bool checkGood;
  Bytes data;
};

TEST(DirectNetFrames, AssemblerTakesBlocksWithOrWithoutStxAndJudgesTheEnd) {
  using Feed = DirectNetDataAssembler::Feed;
  const std::vector<AssemblyCase> cases{
      {"with STX and ETX", {0x02, 0x11, 0x22, 0x03, 0x33}, Feed::Whole, true, {0x11, 0x22}},
      {"ended by ETB", {0x02, 0x11, 0x22, 0x17, 0x33}, Feed::Whole, true, {0x11, 0x22}},
      {"without STX", {0x11, 0x22, 0x03, 0x33}, Feed::Whole, true, {0x11, 0x22}},
      {"data that is STX after the first", {0x02, 0x02, 0x05, 0x03, 0x07}, Feed::Whole, true, {0x02, 0x05}},
      {"bad check", {0x02, 0x11, 0x22, 0x03, 0x34}, Feed::Whole, false, {0x11, 0x22}},
      {"wrong terminator", {0x02, 0x11, 0x22, 0x04}, Feed::BadTerminator, false, {0x11, 0x22}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    DirectNetDataAssembler assembler;
    assembler.Expect(2);
    for (std::size_t i = 0; i + 1 < c.bytes.size(); ++i) EXPECT_EQ(assembler.Take(c.bytes[i]), Feed::Pending);
    EXPECT_EQ(assembler.Take(c.bytes.back()), c.last);
    EXPECT_EQ(assembler.CheckGood(), c.checkGood);
    EXPECT_EQ(Bytes(assembler.Data().begin(), assembler.Data().end()), c.data);
    EXPECT_EQ(assembler.Take(0x03), Feed::Pending);  // nothing more after the end
  }
}

}  // namespace
}  // namespace nx::koyo
