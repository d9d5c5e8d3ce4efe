#include "drivers/protocols/ge/srtp_symbols.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace nx::protocols::ge {
namespace {

using Bytes = std::vector<std::uint8_t>;

std::uint16_t Word(const Bytes& b, std::size_t at) { return static_cast<std::uint16_t>(b[at] | b[at + 1] << 8); }
std::uint32_t Long(const Bytes& b, std::size_t at) { return Word(b, at) | std::uint32_t{Word(b, at + 2)} << 16; }

TEST(SrtpSymbols, LocationRequestAndItsReply) {
  const SrtpFrame f = BuildSrtpLocationRequest();
  ASSERT_EQ(f.size(), 124u);
  EXPECT_EQ(Word(f, 4), 68);
  EXPECT_EQ(Word(f, 42), 68);
  EXPECT_EQ(f[31], 0x80);
  EXPECT_EQ(f[40], 0x00);
  EXPECT_EQ(f[50], 0x7E);
  EXPECT_EQ(f[58], 0x7E);
  EXPECT_EQ(Long(f, 64), 0xFFFFFFFFu);
  EXPECT_EQ(Word(f, 80), 10);
  EXPECT_EQ(Word(f, 92), 58);
  EXPECT_EQ(Bytes(f.begin() + 104, f.end()),
            (Bytes{1, 0, 6, 0, '/', 'r', 'a', 'm', '/', 0, 1, 0, 4, 0, 0, 0, 0, 0, 0, 0}));

  // The directory "/ram/<name>/" with its zero at byte 88 on, its length (with the zero) at 86.
  auto reply = [](std::string path, std::size_t extra = 0) {
    Bytes data(88, 0);
    data[86] = static_cast<std::uint8_t>(path.size() + 1);
    data.insert(data.end(), path.begin(), path.end());
    data.push_back(0);
    data.insert(data.end(), extra, 0);
    return data;
  };
  EXPECT_EQ(ParseSrtpLocationReply(reply("/ram/PLANT1/")), "PLANT1");
  EXPECT_EQ(ParseSrtpLocationReply(reply("/ram/PLANT1/", 3)), "PLANT1");
  EXPECT_FALSE(ParseSrtpLocationReply(reply("/ram+PLANT1/")));
  EXPECT_FALSE(ParseSrtpLocationReply(reply("/ram/PLANT1x")));
  EXPECT_FALSE(ParseSrtpLocationReply(reply("/ram//")));
  EXPECT_FALSE(ParseSrtpLocationReply(reply("/ram/" + std::string(65, 'D') + "/")));
  EXPECT_TRUE(ParseSrtpLocationReply(reply("/ram/" + std::string(64, 'D') + "/")));
  Bytes noZero = reply("/ram/PLANT1/");
  noZero.back() = 'x';
  EXPECT_FALSE(ParseSrtpLocationReply(noZero));
  Bytes beyond = reply("/ram/PLANT1/");
  beyond[86] = 200;  // the slash it names lies past the data
  EXPECT_FALSE(ParseSrtpLocationReply(beyond));
  EXPECT_FALSE(ParseSrtpLocationReply(Bytes(88, 0)));
}

TEST(SrtpSymbols, LookupRequestNamesAndItsRecords) {
  const std::vector<std::string> names{"Tank[3].Level", "", std::string(300, 'N'), "B"};
  const auto f = BuildSrtpLookupRequest("PLANT1", names);
  ASSERT_TRUE(f);
  const std::string path = "/ram/PLANT1/logic/PUBLISHED.PVT";
  EXPECT_EQ(Word(*f, 4), f->size() - 56);
  EXPECT_EQ(Word(*f, 84), f->size() - 56);
  EXPECT_EQ((*f)[50], 0x6E);
  EXPECT_EQ(Word(*f, 80), 4);
  EXPECT_EQ(Word(*f, 104), 1);
  EXPECT_EQ(Word(*f, 106), path.size() + 1);
  EXPECT_EQ(std::string(f->begin() + 108, f->begin() + 108 + static_cast<std::ptrdiff_t>(path.size())), path);
  const std::size_t count = 108 + path.size() + 1;
  EXPECT_EQ(Word(*f, 92), count - 56);
  EXPECT_EQ(Word(*f, count + 2), 4);
  std::size_t at = count + 4;
  for (const std::string expected : {"Tank[3].Level", "", "", "B"}) {
    ASSERT_EQ(Word(*f, at + 2), expected.size() + 1);
    EXPECT_EQ(std::string(f->begin() + static_cast<std::ptrdiff_t>(at + 4),
                          f->begin() + static_cast<std::ptrdiff_t>(at + 4 + expected.size())),
              expected);
    at += 4 + expected.size() + 1;
  }
  EXPECT_EQ(at, f->size());
  EXPECT_FALSE(BuildSrtpLookupRequest("D", std::vector<std::string>(20, std::string(200, 'x'))));

  // Two records: a bit variable with mask 0x08 and an unknown name.
  Bytes reply(56 + 2 * 24, 0);
  reply[50] = 0x78;
  reply[51] = 0x56;
  reply[54] = 2;
  Bytes& r = reply;
  r[56] = 0x19;
  r[57] = 0x1F;
  r[59] = 0x08;
  r[60] = 0x10;
  r[64] = 1;
  r[68] = kSymbolBool;
  r[72] = 2;
  r[74] = 3;
  r[80] = 0x00;
  r[81] = 0x21;
  const auto parsed = ParseSrtpLookupReply(reply, 2);
  ASSERT_TRUE(parsed);
  EXPECT_EQ(parsed->version, 0x5678u);
  ASSERT_EQ(parsed->records.size(), 2u);
  EXPECT_TRUE(parsed->records[0].known);
  EXPECT_TRUE(parsed->records[0].bitVariable);
  EXPECT_EQ(parsed->records[0].bitNumber, 3);
  EXPECT_EQ(parsed->records[0].address, 0x10u);
  EXPECT_EQ(parsed->records[0].length, 1);
  EXPECT_EQ(parsed->records[0].rows, 2);
  EXPECT_EQ(parsed->records[0].columns, 3);
  EXPECT_FALSE(parsed->records[1].known);
  // A count other than the names', records beyond the data, a reply below 80 bytes.
  EXPECT_FALSE(ParseSrtpLookupReply(reply, 3));
  reply[54] = 3;
  EXPECT_FALSE(ParseSrtpLookupReply(reply, 3));
  EXPECT_FALSE(ParseSrtpLookupReply(Bytes(79, 0), 0));
}

TEST(SrtpSymbols, DataReadsAndWrites) {
  const SrtpFrame read = BuildSrtpSymbolRead({0x01020304, true, 0x40, 24});
  ASSERT_EQ(read.size(), 130u);
  EXPECT_EQ(Word(read, 4), 74);
  EXPECT_EQ(read[50], 0x6B);
  EXPECT_EQ(read[58], 0x6B);
  EXPECT_EQ(Word(read, 80), 26);
  EXPECT_EQ(Word(read, 92), 48);
  EXPECT_EQ(Bytes(read.begin() + 104, read.end()),
            (Bytes{1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 4, 3, 2, 1, 0x19, 0x1F, 0, 1, 0x40, 0, 0, 0, 24, 0, 0, 0}));
  EXPECT_EQ(BuildSrtpSymbolRead({7, false, 0x40, 24})[119], 0x21);

  const std::vector<SrtpSymbolItem> items{{7, true, 5, 0x20, 1}, {7, false, 0, 0x30, 2}};
  const Bytes values{1, 0x34, 0x12};
  const auto write = BuildSrtpSymbolWrite(items, values);
  ASSERT_TRUE(write);
  ASSERT_EQ(write->size(), 112 + 32 + 2 + 3);
  EXPECT_EQ(Word(*write, 4), write->size() - 56);
  EXPECT_EQ((*write)[50], 0x6F);
  EXPECT_EQ((*write)[104], 1);
  EXPECT_EQ(Word(*write, 110), 2);
  EXPECT_EQ(Bytes(write->begin() + 112, write->begin() + 128),
            (Bytes{0, 0, 7, 0, 0, 0, 0x19, 0x1F, 0, 0x20, 0x20, 0, 0, 0, 1, 0}));
  EXPECT_EQ((*write)[128 + 7], 0x21);
  EXPECT_EQ((*write)[128 + 9], 0);
  EXPECT_EQ(Bytes(write->end() - 5, write->end()), (Bytes{0, 0, 1, 0x34, 0x12}));
}

}  // namespace
}  // namespace nx::protocols::ge
