// The layouts inside ADS commands: sum requests and replies with their lengths checked, symbol
// entries, data-type entries and the upload information.
#include "drivers/protocols/ads/ads_layouts.h"

#include <gtest/gtest.h>

namespace nx::ads {
namespace {

using Bytes = std::vector<std::uint8_t>;

TEST(AdsLayouts, SumRequestsRoundTripAndRefuseLengthsThatDoNotAddUp) {
  const SumSubRequest subs[] = {{0xF005, 0x1000, 2, 3}, {0x4020, 8, 4, 1}};
  const Bytes data{1, 2, 3, 4};
  for (const std::uint32_t group : {kGroupSumRead, kGroupSumWrite, kGroupSumReadWrite}) {
    SCOPED_TRACE(group);
    const Bytes written = group == kGroupSumRead ? Bytes{} : data;
    const AmsBytes request = SumRequestData(group, subs, written);
    const auto parsed = ParseSumRequest(group, 2, request);
    ASSERT_TRUE(parsed);
    for (std::size_t i = 0; i < 2; ++i) {
      EXPECT_EQ(parsed->subs[i].group, subs[i].group);
      EXPECT_EQ(parsed->subs[i].offset, subs[i].offset);
    }
    if (group == kGroupSumReadWrite) {
      EXPECT_EQ(parsed->subs, (std::vector<SumSubRequest>(subs, subs + 2)));
    }
    if (group != kGroupSumRead) {
      EXPECT_EQ(Bytes(parsed->data[1].begin(), parsed->data[1].end()), Bytes{4});
    }
    EXPECT_FALSE(ParseSumRequest(group, 3, request)) << "more sub-requests than headers";
    if (group != kGroupSumRead) {
      EXPECT_FALSE(ParseSumRequest(group, 2, std::span(request).first(request.size() - 1))) << "data cut short";
    }
    AmsBytes longer = request;
    longer.push_back(0);
    EXPECT_FALSE(ParseSumRequest(group, 2, longer)) << "bytes beyond the data";
  }
  EXPECT_FALSE(ParseSumRequest(kGroupSumRead, 0x40000000, Bytes(12))) << "a count far beyond the bytes";
}

TEST(AdsLayouts, SumRepliesAreCheckedAgainstTheirSubRequests) {
  const SumSubRequest subs[] = {{0xF005, 1, 2, 0}, {0xF005, 2, 4, 0}};
  const SumResult results[] = {{0, {0x34, 0x12}}, {0x710, {}}};
  const AmsBytes read = SumReplyData(kGroupSumRead, subs, results);
  EXPECT_EQ(read.size(), SumReplyLength(kGroupSumRead, subs));
  const auto parsed = ParseSumReply(kGroupSumRead, subs, read);
  ASSERT_TRUE(parsed);
  EXPECT_EQ((*parsed)[0].data, (Bytes{0x34, 0x12}));
  EXPECT_EQ((*parsed)[1].error, 0x710u);
  EXPECT_EQ((*parsed)[1].data, Bytes(4)) << "a failed read keeps its place";
  EXPECT_FALSE(ParseSumReply(kGroupSumRead, subs, std::span(read).first(read.size() - 1)));

  const SumSubRequest handles[] = {{kGroupSymbolHandleByName, 0, 4, 5}, {kGroupSymbolHandleByName, 0, 4, 5}};
  const SumResult got[] = {{0, {1, 0, 0, 0}}, {0x710, {}}};
  AmsBytes readWrite = SumReplyData(kGroupSumReadWrite, handles, got);
  EXPECT_LE(readWrite.size(), SumReplyLength(kGroupSumReadWrite, handles));
  ASSERT_TRUE(ParseSumReply(kGroupSumReadWrite, handles, readWrite));
  EXPECT_EQ((*ParseSumReply(kGroupSumReadWrite, handles, readWrite))[0].data, (Bytes{1, 0, 0, 0}));
  readWrite[4] = 5;  // a returned length beyond the read length
  EXPECT_FALSE(ParseSumReply(kGroupSumReadWrite, handles, readWrite));
  readWrite[4] = 4;
  readWrite[12] = 4;  // the second claims bytes the reply does not hold
  EXPECT_FALSE(ParseSumReply(kGroupSumReadWrite, handles, readWrite));
  EXPECT_FALSE(ParseSumReply(kGroupSumWrite, handles, Bytes(7)));
  EXPECT_TRUE(ParseSumReply(kGroupSumWrite, handles, Bytes(8)));
}

TEST(AdsLayouts, SymbolEntriesRoundTripAndRefuseTextsBeyondTheirLength) {
  const SymbolEntry symbol{0x4020, 100, 2, 2, 8, "MAIN.COUNTER", "INT", "a counter"};
  AmsBytes entry = SymbolEntryBytes(symbol);
  EXPECT_EQ(entry.size(), 30u + 13 + 4 + 10);
  EXPECT_EQ(ParseSymbolEntry(entry), symbol);
  AmsBytes followed = entry;
  followed.insert(followed.end(), {9, 9, 9});
  EXPECT_EQ(ParseSymbolEntry(followed), symbol) << "the next entry behind it";
  EXPECT_FALSE(ParseSymbolEntry(std::span(entry).first(entry.size() - 1)));
  AmsBytes noZero = entry;
  noZero[30 + 12] = 'X';
  EXPECT_FALSE(ParseSymbolEntry(noZero)) << "a name without its zero";
  AmsBytes shortLength = entry;
  shortLength[0] = 20;
  EXPECT_FALSE(ParseSymbolEntry(shortLength)) << "texts beyond the entry length";
  EXPECT_FALSE(ParseSymbolEntry(Bytes{2, 0, 0, 0}));
}

TEST(AdsLayouts, DataTypeEntriesHoldTheirDimensionsAndMembers) {
  DataTypeEntry structure{.size = 6, .dataType = 65, .name = "ST_A", .type = ""};
  structure.members.push_back({.size = 2, .offset = 0, .dataType = 2, .name = "X", .type = "INT"});
  structure.members.push_back({.size = 4, .offset = 2, .dataType = 19, .name = "Y", .type = "UDINT"});
  const AmsBytes entry = DataTypeEntryBytes(structure);
  const std::size_t memberBytes = 42 + 2 + 4 + 1;  // fields, "X", "INT", comment
  EXPECT_EQ(entry.size(), 42u + 5 + 1 + 1 + memberBytes + (memberBytes + 2));
  EXPECT_EQ(entry[0], entry.size());
  EXPECT_EQ(entry[40], 2) << "two members";
  EXPECT_EQ(entry[42 + 5 + 1 + 1], memberBytes) << "the first member's own length, behind the texts";

  const DataTypeEntry array{
      .size = 8, .dataType = 2, .name = "ARRAY [1..2,0..1] OF INT", .type = "INT", .dimensions = {{1, 2}, {0, 2}}};
  const AmsBytes arrayEntry = DataTypeEntryBytes(array);
  EXPECT_EQ(arrayEntry.size(), 42u + array.name.size() + 1 + 4 + 1 + 16);
  EXPECT_EQ(arrayEntry[38], 2) << "two dimensions";
}

TEST(AdsLayouts, DataTypeEntriesParseBackAndRefuseWhatLiesBeyondThem) {
  DataTypeEntry structure{.size = 6, .dataType = 65, .name = "ST_A", .type = "", .comment = "two"};
  structure.members.push_back({.size = 2, .offset = 0, .dataType = 2, .name = "X", .type = "INT"});
  structure.members.push_back(
      {.size = 4, .offset = 2, .dataType = 19, .name = "Y", .type = "ARRAY [0..1] OF INT", .dimensions = {{0, 2}}});
  const AmsBytes entry = DataTypeEntryBytes(structure);
  EXPECT_EQ(ParseDataTypeEntry(entry), structure);

  struct Case {
    const char* name;
    std::size_t at;
    std::uint8_t value;
  };
  const std::size_t firstMember = 42 + 5 + 1 + 4;
  const Case cases[] = {
      {"an entry length past the bytes", 0, static_cast<std::uint8_t>(entry.size() + 1)},
      {"a name length past the entry", 34, 200},
      {"a comment without its zero", 42 + 5 + 1 + 3, 'x'},
      {"more sub-items than there are", 40, 3},
      {"a member's length past its parent", firstMember, 250},
      {"the second member's dimension count past it", firstMember + 49 + 38, 9},
  };
  for (const Case& c : cases) {
    AmsBytes damaged = entry;
    damaged[c.at] = c.value;
    EXPECT_FALSE(ParseDataTypeEntry(damaged)) << c.name;
  }
  EXPECT_FALSE(ParseDataTypeEntry(std::span(entry).first(41)));

  DataTypeEntry nested{.name = "N"};
  for (int i = 0; i <= kMaxDataTypeNesting; ++i) nested = DataTypeEntry{.name = "N", .members = {nested}};
  EXPECT_FALSE(ParseDataTypeEntry(DataTypeEntryBytes(nested))) << "sub-items nested without end";
}

TEST(AdsLayouts, UploadBlocksSplitByTheirEntryLengths) {
  const AmsBytes a = SymbolEntryBytes({.name = "A", .type = "INT", .comment = ""});
  const AmsBytes b = SymbolEntryBytes({.name = "BB", .type = "DINT", .comment = ""});
  AmsBytes block = a;
  block.insert(block.end(), b.begin(), b.end());
  const auto both = SplitUploadBlock(block);
  ASSERT_TRUE(both);
  ASSERT_EQ(both->size(), 2U) << "a block without its end entry still ends";
  EXPECT_EQ((*both)[1].size(), b.size());

  AmsBytes ended = a;
  ended.insert(ended.end(), {0, 0, 0, 0, 9, 9});
  ASSERT_TRUE(SplitUploadBlock(ended));
  EXPECT_EQ(SplitUploadBlock(ended)->size(), 1U) << "a zero length ends the walk";

  AmsBytes longer = block;
  longer[a.size()] = static_cast<std::uint8_t>(b.size() + 1);
  EXPECT_FALSE(SplitUploadBlock(longer)) << "an entry length past the block";
  AmsBytes shorter = block;
  shorter[0] = 3;
  EXPECT_FALSE(SplitUploadBlock(shorter)) << "an entry length inside its own length field";
  EXPECT_TRUE(SplitUploadBlock({}));
}

TEST(AdsLayouts, UploadInformationIsSixCounts) {
  const UploadInfo info{3, 200, 2, 150, 0, 0};
  const AmsBytes bytes = UploadInfoBytes(info);
  EXPECT_EQ(bytes.size(), kUploadInfoBytes);
  EXPECT_EQ(ParseUploadInfo(bytes), info);
  EXPECT_FALSE(ParseUploadInfo(std::span(bytes).first(20)));
}

}  // namespace
}  // namespace nx::ads
