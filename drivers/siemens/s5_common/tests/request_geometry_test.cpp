#include "drivers/siemens/s5_common/request_geometry.h"

#include <gtest/gtest.h>

#include <string>

#include "drivers/siemens/s5_common/tests/parsed_address.h"

namespace {

using namespace nx::s5;

TEST(S5RequestGeometry, StartLengthAndReplyDataByArea) {
  struct Case {
    std::u16string_view text;
    bool ownNumber;
    std::uint32_t dataSize;
    std::uint8_t start;
    std::uint16_t length;
    std::size_t replyBytes;
  };
  const Case kCases[] = {
      {u"DB10:KH70", false, 128, 70, 64, 128},  // block 1 of data words, words counted
      {u"DX12:KF3", false, 6, 3, 3, 6},         // block 0
      {u"T40", false, 64, 40, 32, 64},          // block 1 of timers
      {u"C33", false, 2, 33, 1, 2},             // block 1 of counters
      {u"MB200", false, 128, 200, 128, 128},    // block 1 of flag bytes, bytes counted
      {u"IB7", false, 1, 7, 1, 1},              // inputs in bytes
      {u"DB3:KT5[4]", true, 16, 5, 4, 8},       // timer words as 32-bit elements
      {u"T9[3]", true, 12, 9, 3, 6},            // timers likewise
      {u"DB3:KF5[4]", true, 8, 5, 4, 8},        // other arrays as their words
      {u"DB3:KS8.20", true, 20, 8, 10, 20},     // a string on its own word
  };
  for (const Case& c : kCases) {
    const S5Address address = Parsed3964(c.text);
    const std::string name(c.text.begin(), c.text.end());
    EXPECT_EQ(RequestStart(address, c.ownNumber), c.start) << name;
    EXPECT_EQ(RequestLength(address, c.dataSize), c.length) << name;
    EXPECT_EQ(ReplyDataBytes(address, c.dataSize), c.replyBytes) << name;
  }
}

}  // namespace
