#include "drivers/protocols/omron/fins_frames.h"

#include <gtest/gtest.h>

#include <vector>

namespace nx::omron {
namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr FinsRoute kRoute{.destinationNetwork = 1,
                           .destinationNode = 10,
                           .destinationUnit = 0,
                           .sourceNetwork = 1,
                           .sourceNode = 20,
                           .sourceUnit = 0};

Bytes ReadOfTenWords() { return FinsCommand(kRoute, 3, kMemoryAreaRead, MemoryAreaReadParameters(0x82, 100, 0, 10)); }

// The response a controller gives to `request`, with its end codes and data.
Bytes ResponseTo(const Bytes& request, std::uint8_t main, std::uint8_t sub, const Bytes& data) {
  Bytes response{0xC0,       0x00,       0x02,       request[6],  request[7],  request[8], request[3],
                 request[4], request[5], request[9], request[10], request[11], main,       sub};
  response.insert(response.end(), data.begin(), data.end());
  return response;
}

TEST(FinsFrames, ReadOfTenWordsFromDm100) {
  EXPECT_EQ(ReadOfTenWords(), (Bytes{0x80, 0x00, 0x02, 0x01, 0x0A, 0x00, 0x01, 0x14, 0x00, 0x03, 0x01, 0x01, 0x82, 0x00,
                                     0x64, 0x00, 0x00, 0x0A}));
}

TEST(FinsFrames, CommandParameters) {
  EXPECT_EQ(SingleItemReadParameters(0x9C, 3), (Bytes{0x9C, 0x00, 0x03, 0x00}));
  EXPECT_EQ(MemoryAreaWriteParameters(0x02, 100, 5, 1, Bytes{0x01}), (Bytes{0x02, 0x00, 0x64, 0x05, 0x00, 0x01, 0x01}));
  EXPECT_EQ(ForcedSetResetParameters(true, 0x09, 7), (Bytes{0x00, 0x01, 0x80, 0x01, 0x09, 0x00, 0x07, 0x00}));
  EXPECT_EQ(ForcedSetResetParameters(false, 0x09, 7), (Bytes{0x00, 0x01, 0x80, 0x00, 0x09, 0x00, 0x07, 0x00}));
  EXPECT_EQ(MonitorModeParameters(0xFFFF), (Bytes{0xFF, 0xFF, 0x02}));
}

TEST(FinsFrames, ResponseCheckGivesTheCause) {
  const Bytes request = ReadOfTenWords();
  const Bytes data(20, 0x11);
  const Bytes good = ResponseTo(request, 0, 0, data);
  auto changed = [&](std::size_t at, std::uint8_t value) {
    Bytes frame = good;
    frame[at] = value;
    return frame;
  };
  struct Case {
    const char* name;
    Bytes response;
    FinsCause want;
  };
  const Case cases[] = {
      {"good", good, FinsCause::Ok},
      {"short", Bytes(good.begin(), good.begin() + 13), FinsCause::Short},
      {"a command", changed(0, 0x80), FinsCause::NotResponse},
      {"other node", changed(4, 21), FinsCause::WrongRoute},
      {"other source", changed(7, 11), FinsCause::WrongRoute},
      {"other service ID", changed(9, 2), FinsCause::WrongServiceId},
      {"other command", changed(11, 0x02), FinsCause::WrongCommand},
      {"end code", ResponseTo(request, 0x11, 0x03, {}), FinsCause::EndCode},
      {"relay bit only", changed(12, 0x80), FinsCause::Ok},
      {"a word short", Bytes(good.begin(), good.end() - 2), FinsCause::WrongLength},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CheckFinsResponse(request, c.response, 14 + data.size()).cause, c.want) << c.name;
  }
  const FinsResponse ok = CheckFinsResponse(request, good, 34);
  EXPECT_EQ(Bytes(ok.data.begin(), ok.data.end()), data);
  const FinsResponse refused = CheckFinsResponse(request, ResponseTo(request, 0xA2, 0x46, {}), 34);
  EXPECT_TRUE(refused.RunMode());
}

TEST(FinsFrames, SingleItemDataFollowsTheAreaCode) {
  const Bytes request = FinsCommand(kRoute, 1, kMultipleMemoryAreaRead, SingleItemReadParameters(0x9C, 0));
  const Bytes answer = ResponseTo(request, 0, 0, {0x9C, 0x12, 0x34});
  const FinsResponse response = CheckFinsResponse(request, answer, 17);
  ASSERT_EQ(response.cause, FinsCause::Ok);
  EXPECT_EQ(Bytes(response.data.begin(), response.data.end()), (Bytes{0x12, 0x34}));
}

}  // namespace
}  // namespace nx::omron
