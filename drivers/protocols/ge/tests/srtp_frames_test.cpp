#include "drivers/protocols/ge/srtp_frames.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace nx::protocols::ge {
namespace {

using Bytes = std::vector<std::uint8_t>;
using Set = std::map<std::size_t, std::uint8_t>;

// Every byte of `frame` is 0 except those of `set`.
void ExpectOnly(std::span<const std::uint8_t> frame, const Set& set) {
  for (std::size_t i = 0; i < frame.size(); ++i) {
    const auto it = set.find(i);
    EXPECT_EQ(frame[i], it == set.end() ? 0 : it->second) << "byte " << i;
  }
}

SrtpName Name(std::string_view text) {
  SrtpName name{};
  std::copy(text.begin(), text.end(), name.begin());
  return name;
}

TEST(SrtpFrames, StartUpExchange) {
  ExpectOnly(BuildSrtpHello(), {});
  for (const std::uint8_t type : {kSrtpStartUpClassic, kSrtpStartUpNew}) {
    ExpectOnly(BuildSrtpStartUp(type), {{0, type},
                                        {2, 0x01},
                                        {9, 0x01},
                                        {17, 0x01},
                                        {30, 0x01},
                                        {31, 0xC0},
                                        {36, 0x10},
                                        {37, 0x0E},
                                        {40, 0x01},
                                        {41, 0x01},
                                        {42, 0x4F},
                                        {43, 0x01}});
  }
  Bytes reply(kSrtpHeaderBytes, 0);
  reply[0] = 0x01;
  EXPECT_TRUE(IsSrtpHelloReply(reply));
  EXPECT_FALSE(IsSrtpStartUpReply(reply));
  reply[0] = 0x03;
  EXPECT_TRUE(IsSrtpStartUpReply(reply));
  EXPECT_FALSE(IsSrtpStartUpReply(std::span(reply).first(55)));
}

TEST(SrtpFrames, ReadsOfMemoryTaskMemoryBlocksAndSystemVariables) {
  const SrtpNames names{Name("PROG1"), Name("ABCDEFGH")};
  const Set common{{0, 0x02}, {36, 0x10}, {37, 0x0E}, {40, 0x01}, {41, 0x01}};
  auto with = [&](Set more) {
    more.insert(common.begin(), common.end());
    return more;
  };
  // R100 to R109: registers 99, 10 of them (selector 0x08).
  SrtpFrame r = BuildSrtpRead({SrtpMemory::Plain, 0x08, 99, 10}, names);
  SetSrtpSequence(r, 0x1234);
  ExpectOnly(
      r,
      with(
          {{2, 0x34}, {3, 0x12}, {9, 1}, {17, 1}, {30, 0x06}, {31, 0xC0}, {42, 0x04}, {43, 0x08}, {44, 99}, {46, 10}}));
  EXPECT_EQ(SrtpSequence(r), 0x1234);

  const SrtpFrame p = BuildSrtpRead({SrtpMemory::Program, 0x08, 0x0102, 4}, names);
  ExpectOnly(p, with({{9, 1},
                      {17, 1},
                      {30, 0x0C},
                      {31, 0xC0},
                      {42, 0x05},
                      {43, 0x08},
                      {44, 2},
                      {45, 1},
                      {46, 4},
                      {48, 'P'},
                      {49, 'R'},
                      {50, 'O'},
                      {51, 'G'},
                      {52, '1'}}));

  // L100 with its 16-byte block of the program and program-block names behind the header.
  const SrtpFrame l = BuildSrtpRead({SrtpMemory::Block, 0x08, 99, 8}, names);
  ASSERT_EQ(l.size(), kSrtpHeaderBytes + 16);
  ExpectOnly(std::span(l).first(kSrtpHeaderBytes), with({{4, 16},
                                                         {9, 2},
                                                         {17, 2},
                                                         {30, 0x0E},
                                                         {31, 0x80},
                                                         {42, 0x08},
                                                         {48, 1},
                                                         {49, 1},
                                                         {50, 0x06},
                                                         {51, 0x08},
                                                         {52, 99},
                                                         {54, 8}}));
  EXPECT_EQ(Bytes(l.begin() + 56, l.end()),
            (Bytes{'P', 'R', 'O', 'G', '1', 0, 0, 0, 'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H'}));

  ExpectOnly(BuildSrtpSystemRead(kSrtpTimeAndDate),
             with({{9, 1}, {17, 1}, {30, 0x06}, {31, 0xC0}, {42, 0x25}, {46, 0x02}}));
}

TEST(SrtpFrames, WritesCarryTheirDataAndNames) {
  const SrtpNames names{Name("PROGRAM"), Name("BLK")};
  const Bytes data{0x11, 0x22, 0x33, 0x44};
  const Set common{{0, 0x02}, {9, 2}, {17, 2}, {31, 0x80}, {36, 0x10}, {37, 0x0E}, {40, 1}, {41, 1}, {48, 1}, {49, 1}};
  auto with = [&](Set more) {
    more.insert(common.begin(), common.end());
    return more;
  };
  const auto r = BuildSrtpWrite({SrtpMemory::Plain, 0x08, 99, 2, data}, names);
  ASSERT_TRUE(r && r->size() == 60);
  ExpectOnly(std::span(*r).first(56), with({{4, 4}, {30, 0x09}, {42, 4}, {50, 0x07}, {51, 0x08}, {52, 99}, {54, 2}}));
  EXPECT_EQ(Bytes(r->begin() + 56, r->end()), data);

  const auto p = BuildSrtpWrite({SrtpMemory::Program, 0x08, 0, 2, data}, names);
  ASSERT_TRUE(p && p->size() == 56 + 8 + 4);
  ExpectOnly(std::span(*p).first(56), with({{4, 12}, {30, 0x0F}, {42, 12}, {50, 0x08}, {51, 0x08}, {54, 2}}));
  EXPECT_EQ((*p)[56], 'P');
  EXPECT_EQ(Bytes(p->begin() + 64, p->end()), data);

  const auto l = BuildSrtpWrite({SrtpMemory::Block, 0x08, 0, 2, data}, names);
  ASSERT_TRUE(l && l->size() == 56 + 16 + 4);
  ExpectOnly(std::span(*l).first(56), with({{4, 20}, {30, 0x0F}, {42, 20}, {50, 0x09}, {51, 0x08}, {54, 2}}));
  EXPECT_EQ((*l)[64], 'B');
  EXPECT_EQ(Bytes(l->begin() + 72, l->end()), data);

  const Bytes tooLong(kSrtpMaxRequestBytes, 0);
  EXPECT_FALSE(BuildSrtpWrite({SrtpMemory::Plain, 0x08, 0, 1, tooLong}, names));
}

TEST(SrtpFrames, DiscreteWriteOfADeviceWithTheAFlagKeepsItsDataInTheHeader) {
  // I17 set: bit 16 of %I (bit selector 0x46), one bit.
  const Bytes on{0x01};
  const auto w = BuildSrtpWrite({SrtpMemory::Plain, 0x46, 16, 1, on, true}, {});
  ASSERT_TRUE(w);
  ExpectOnly(*w, {{0, 0x02},
                  {9, 1},
                  {17, 1},
                  {30, 0x08},
                  {31, 0xC0},
                  {36, 0x10},
                  {37, 0x0E},
                  {40, 1},
                  {41, 1},
                  {42, 0x07},
                  {43, 0x46},
                  {44, 16},
                  {46, 1},
                  {48, 0x01},
                  {50, 0x02},
                  {52, 0x03},
                  {54, 0x04}});
  // Data the header cannot hold goes behind it.
  const Bytes nine(9, 0xAA);
  const auto longer = BuildSrtpWrite({SrtpMemory::Plain, 0x46, 0, 72, nine, true}, {});
  ASSERT_TRUE(longer && longer->size() == 56 + 9);
  EXPECT_EQ((*longer)[31], 0x80);
}

Bytes Reply(std::uint8_t type, std::uint16_t sequence, Bytes following = {}) {
  Bytes r(kSrtpHeaderBytes, 0);
  r[0] = 0x03;
  r[2] = sequence & 0xFF;
  r[3] = sequence >> 8;
  r[31] = type;
  if (type == 0x94) {
    r[4] = following.size() & 0xFF;
    r[5] = following.size() >> 8;
  }
  r.insert(r.end(), following.begin(), following.end());
  return r;
}

TEST(SrtpFrames, RepliesAreMeasuredAndParsedAgainstTheirBuffer) {
  const Bytes data{1, 2, 3, 4};
  Bytes follows = Reply(0x94, 7, data);
  EXPECT_EQ(MeasureSrtpReply(std::span(follows).first(55)).status, SrtpLength::NeedMore);
  const SrtpFrameLength whole = MeasureSrtpReply(follows);
  EXPECT_EQ(whole.status, SrtpLength::Whole);
  EXPECT_EQ(whole.length, 60u);
  EXPECT_EQ(MeasureSrtpReply(follows, 3).status, SrtpLength::TooLong);
  SrtpReply reply = ParseSrtpReply(follows);
  ASSERT_EQ(reply.kind, SrtpReplyKind::DataFollows);
  EXPECT_EQ(reply.sequence, 7);
  EXPECT_EQ(SrtpReplyData(reply, false), data);
  // A data length beyond the frame, a frame longer than its length, and a wrong type byte.
  EXPECT_EQ(ParseSrtpReply(std::span(follows).first(59)).kind, SrtpReplyKind::NotAReply);
  follows.push_back(0);
  EXPECT_EQ(ParseSrtpReply(follows).kind, SrtpReplyKind::NotAReply);
  Bytes request = Reply(0xD4, 7);
  request[0] = 0x02;
  EXPECT_EQ(ParseSrtpReply(request).kind, SrtpReplyKind::NotAReply);

  // The short status keeps 6 bytes in the header, ahead of the data behind it.
  Bytes status = Reply(0x94, 1, {0xAA, 0xBB});
  for (std::size_t i = 0; i < 6; ++i) status[50 + i] = static_cast<std::uint8_t>(0x10 + i);
  EXPECT_EQ(SrtpReplyData(ParseSrtpReply(status), true), (Bytes{0x10, 0x11, 0x12, 0x13, 0x14, 0x15, 0xAA, 0xBB}));

  Bytes inHeader = Reply(0xD4, 2);
  inHeader[44] = 0x5A;
  reply = ParseSrtpReply(inHeader);
  ASSERT_EQ(reply.kind, SrtpReplyKind::InHeader);
  const Bytes fromHeader = SrtpReplyData(reply, false);
  ASSERT_EQ(fromHeader.size(), kSrtpHeaderDataBytes);
  EXPECT_EQ(fromHeader[0], 0x5A);
}

TEST(SrtpFrames, ErrorRepliesTellWhatFollows) {
  struct Case {
    std::uint8_t type, major, minor;
    SrtpErrorAction action;
  };
  for (const Case& c :
       {Case{0xD1, 0x05, 0x6F, SrtpErrorAction::StaleTable}, Case{0xD1, 0x05, 0x71, SrtpErrorAction::StaleTable},
        Case{0xD1, 0x07, 0x00, SrtpErrorAction::Retry}, Case{0xD1, 0x05, 0xF4, SrtpErrorAction::Status},
        Case{0x55, 0x05, 0xF4, SrtpErrorAction::Status}}) {
    Bytes r = Reply(c.type, 3);
    r[42] = c.major;
    r[43] = c.minor;
    const SrtpReply reply = ParseSrtpReply(r);
    ASSERT_EQ(reply.kind, SrtpReplyKind::Error);
    EXPECT_EQ(reply.ErrorAction(), c.action);
    EXPECT_EQ(reply.Status(), c.major << 8 | c.minor);
    EXPECT_TRUE(SrtpReplyData(reply, false).empty());
  }
}

}  // namespace
}  // namespace nx::protocols::ge
