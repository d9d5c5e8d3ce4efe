#include "drivers/ab_pccc/cipnet/upload/member_resolution.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace nx::cipnet {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Tank_T { BOOL Run (bit 5 of the word at 0); BOOL[64] Flags at 4; DINT[10] Counts at 12;
// REAL[4,5] Grid at 52; INT[6] Small at 132; Motor_T Motor at 144 } with Motor_T { REAL Speed at 0 }.
class MemberResolutionTest : public ::testing::Test {
 protected:
  MemberResolutionTest() {
    motor_.SetSize(4);
    Add(motor_, *FindAtomicType(u"REAL"), u"Speed", 0xCA, 0, {});
    tank_.SetSize(148);
    Add(tank_, *FindAtomicType(u"BOOL"), u"Run", 0xC1, 0, {}).bitNumber = 5;
    Add(tank_, *FindAtomicType(u"DINT"), u"Flags", 0xD3, 4, {64});
    Add(tank_, *FindAtomicType(u"DINT"), u"Counts", 0xC4, 12, {10});
    Add(tank_, *FindAtomicType(u"REAL"), u"Grid", 0xCA, 52, {4, 5});
    Add(tank_, *FindAtomicType(u"INT"), u"Small", 0xC3, 132, {6});
    Add(tank_, motor_, u"Motor", 0x8FFF, 144, {});
    holder_.SetSize(148);
    Add(holder_, tank_, u"Tank", 0x8FFE, 0, {});
  }

  static LogixTypeMember& Add(LogixDataType& owner, const LogixDataType& type, std::u16string_view name,
                              std::uint16_t code, std::uint32_t offset, std::vector<std::uint32_t> dimensions) {
    dimensions.resize(3);
    LogixTypeMember& member = owner.AddMember(type, name, dimensions[0], dimensions[1], dimensions[2]);
    member.cipType = code;
    member.byteOffset = offset;
    member.dimensionCount = static_cast<std::uint8_t>(
        std::count_if(dimensions.begin(), dimensions.end(), [](std::uint32_t d) { return d != 0; }));
    return member;
  }

  // The offset of "Tank.<path>" in the holder's data.
  std::optional<std::uint32_t> Resolve(std::u16string_view path) {
    resolution_ = MemberResolution();
    resolution_.wordAligned = wordAligned_;
    return ResolveMemberPath(*holder_.FindMember(u"Tank"), path, std::nullopt, resolution_);
  }

  LogixDataType motor_{u"Motor_T"};
  LogixDataType tank_{u"Tank_T"};
  LogixDataType holder_{u"Holder"};
  MemberResolution resolution_;
  bool wordAligned_ = false;
};

TEST_F(MemberResolutionTest, SegmentsAndOffsetsOfEachKindOfMember) {
  EXPECT_EQ(Resolve(u"Run"), 0u);
  EXPECT_EQ(resolution_.bitMask, 0x20u);
  EXPECT_EQ(resolution_.cipType, 0xC1);
  EXPECT_EQ(MemberSize(*tank_.FindMember(u"Run")), 4u);

  EXPECT_EQ(Resolve(u"Flags[40]"), 4u + 4u);
  EXPECT_EQ(resolution_.segments, (Bytes{0x28, 0, 0x28, 1, 0x28, 1})) << "Tank, Flags, word 1";
  EXPECT_EQ(Resolve(u"Counts[9]"), 12u + 36u);
  EXPECT_EQ(resolution_.segments, (Bytes{0x28, 0, 0x28, 2, 0x28, 9}));
  EXPECT_EQ(Resolve(u"Counts[10]"), std::nullopt);
  EXPECT_EQ(Resolve(u"Grid[2,3]"), 52u + 52u);
  EXPECT_EQ(resolution_.segments, (Bytes{0x28, 0, 0x28, 3, 0x28, 2, 0x28, 3}));
  EXPECT_EQ(Resolve(u"Motor.Speed"), 144u);
  EXPECT_EQ(resolution_.cipType, 0xCA);
  EXPECT_EQ(Resolve(u"MOTOR.speed"), 144u) << "names in any case";
  EXPECT_EQ(Resolve(u"Counts[9].3"), 48u) << "a bit after the last member is the caller's";
  EXPECT_EQ(Resolve(u"Motor"), std::nullopt) << "a structure does not end a path";
  EXPECT_EQ(Resolve(u"Nothing"), std::nullopt);

  wordAligned_ = true;
  EXPECT_EQ(Resolve(u"Small[1]"), 132u);
  EXPECT_EQ(resolution_.offsetRemainder, 2u);
}

TEST_F(MemberResolutionTest, PositionsPast255TakeTheLongSegment) {
  LogixDataType wide{u"Wide"};
  wide.SetSize(4);
  const auto name = [](int i) {
    const std::string digits = std::to_string(i);
    return u"M" + std::u16string(digits.begin(), digits.end());
  };
  for (int i = 0; i <= 300; ++i) Add(wide, *FindAtomicType(u"SINT"), name(i), 0xC2, 0, {});
  const LogixTypeMember& last = *wide.FindMember(name(300));
  MemberResolution resolution;
  ASSERT_TRUE(ResolveMemberPath(last, u"", std::nullopt, resolution));
  EXPECT_EQ(resolution.segments, (Bytes{0x29, 0x00, 0x2C, 0x01}));
}

TEST(TemplateWorkList, OneEntryPerTemplateNewestFirst) {
  TemplateWorkList list;
  list.Add(0x8123);
  list.Add(0xC123);
  EXPECT_EQ(list.Count(), 1u);
  list.Add(0x8200);
  EXPECT_EQ(list.Next(), 0x8200);
  EXPECT_TRUE(list.Contains(0x123));
  list.Remove(0x8999);
  EXPECT_EQ(list.Count(), 2u);
  list.Remove(0x8200);
  EXPECT_EQ(list.Next(), 0x8123);
  list.Clear();
  EXPECT_EQ(list.Next(), std::nullopt);
}

}  // namespace
}  // namespace nx::cipnet
