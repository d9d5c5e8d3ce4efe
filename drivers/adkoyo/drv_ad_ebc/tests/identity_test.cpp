/*
 * Checks how a device ID is brought to its normal form and how the list of filtered error codes is
 * parsed, written and applied. The ID and parser tests are tables over pure functions. The file
 * test works in a temporary directory and depends on its order: each step starts from the file
 * that the step before it left behind, and the same ErrorFilter object serves throughout.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "drivers/adkoyo/common/ethernet_device_id.h"
#include "drivers/adkoyo/drv_ad_ebc/error_filter.h"

namespace nx::ebc {
namespace {

using Codes = std::vector<std::uint32_t>;

// A space is accepted at either end or after a dot, but not before one. Leading zeros are dropped
// and the digits read as decimal, so 010 gives 10 and not the octal 8. A fourth digit is refused
// even where the value would be small, as in 0010.
TEST(EbcIdentity, DeviceIds) {
  struct Case {
    const char16_t* text;
    const char16_t* normal;  // nullptr: rejected
  };
  const Case cases[] = {
      {u"192.168.0.10 ", u"192.168.0.10"},
      {u"192. 168.0.10", u"192.168.0.10"},
      {u" 192.168.0.10", u"192.168.0.10"},
      {u"192 .168.0.10", nullptr},
      {u"192.168.0.256", nullptr},
      {u"1.2.3", nullptr},
      {u"1.2.3.4.5", nullptr},
      {u"0.0.0.0", nullptr},
      {u"010.001.000.005", u"10.1.0.5"},
      {u"0010.1.1.1", nullptr},
      {adkoyo::kDefaultEthernetDeviceId, nullptr},
      {u"", nullptr},
  };
  for (const auto& c : cases) {
    const auto normal = adkoyo::NormalEthernetDeviceId(c.text);
    if (c.normal == nullptr) {
      EXPECT_FALSE(normal) << std::string(c.text, c.text + std::char_traits<char16_t>::length(c.text));
    } else {
      ASSERT_TRUE(normal);
      EXPECT_EQ(*normal, c.normal);
    }
  }
}

TEST(EbcIdentity, FilterListContents) {
  // The last two characters of the empty list's text are cut off, so that the codes of the first
  // case can be appended to it with a line end of their own.
  const std::string header = FilterListText({}).substr(0, FilterListText({}).size() - 2);
  struct Case {
    const char* name;
    std::string contents;
    Codes codes;
  };
  const Case cases[] = {
      {"header and codes", header + "5,142\r\n", {5, 142}},
      {"blank and comment lines first", "\r\n  \r\n ; x\r\n 7 , 8\r\n", {7, 8}},
      {"quoted", "\"5\",\"1,2\",6\r\n", {5, 6}},
      {"not a number or 0 skipped", "x,0,9,5x, 12 \r\n", {9, 12}},
      {"several lines", "1,2\r\n3\n", {1, 2, 3}},
      {"a field of 16 characters empties the list", "1,1234567890123456\r\n", {}},
      {"15 characters are a field", "2,123456789012345\r\n", {2}},
      {"a long comment after the codes empties it", "4\r\n;a comment longer than fifteen\r\n", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(ParseFilterCodes(c.contents), c.codes) << c.name;
  std::string many;
  // The 300 numbers are distinct and not 0, so nothing but the limit can shorten the result.
  for (int i = 1; i <= 300; ++i) many += std::to_string(i) + ",";
  EXPECT_EQ(ParseFilterCodes(many).size(), kMaxFilterCodes);
}

class EbcFilterFile : public ::testing::Test {
 protected:
  void SetUp() override {
    // The running test's name is part of the directory, which keeps tests of this fixture out of
    // each other's files. Clearing it first removes what an interrupted run may have left.
    m_dir = std::filesystem::temp_directory_path() /
            ("ebc_filter_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::filesystem::remove_all(m_dir);
    std::filesystem::create_directories(m_dir);
  }
  void TearDown() override { std::filesystem::remove_all(m_dir); }

  std::string Contents(const std::filesystem::path& file) {
    // Binary mode keeps CR LF as it is stored, since the tests compare line ends too.
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }

  std::filesystem::path m_dir;
};

TEST_F(EbcFilterFile, PreparedBesideTheModule) {
  const auto file = FilterListPath(m_dir / "drv_ad_ebc.so");
  EXPECT_EQ(file.filename(), "drv_ad_ebc_efl.txt");
  ErrorFilter filter(file);
  EXPECT_TRUE(filter.IsReported(142)) << "no file reports every code";
  filter.Prepare();
  // With no file present, Prepare writes one holding the default codes 142 and 121, and a listed
  // code is then no longer reported.
  EXPECT_EQ(Contents(file), FilterListText({142, 121}));
  EXPECT_FALSE(filter.IsReported(142));
  EXPECT_TRUE(filter.IsReported(5));

  // A list holding 5 and 142 gains 121; the longer old text is cut off.
  std::ofstream(file, std::ios::binary) << ";old\r\n5,142" << std::string(200, ',') << "\r\n";
  filter.Prepare();
  const std::string rewritten = Contents(file);
  // Codes already in the file keep their order and the absent default is appended: 5,142 becomes
  // 5,142,121.
  EXPECT_EQ(rewritten, FilterListText({5, 142, 121}));
  EXPECT_NE(rewritten.find("\r\n\r\n5,142,121\r\n"), std::string::npos);
  EXPECT_FALSE(filter.IsReported(5));

  // Edits take effect at the next check.
  std::ofstream(file, std::ios::binary) << "154\r\n";
  EXPECT_FALSE(filter.IsReported(154));
  // Code 5 is reported again because the edited file lists 154 alone; Prepare has not run since,
  // so its defaults were not added back.
  EXPECT_TRUE(filter.IsReported(5));
}

}  // namespace
}  // namespace nx::ebc
