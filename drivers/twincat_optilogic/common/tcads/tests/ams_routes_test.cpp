// The ADS library's routes: Net ID and route texts, and which computer serves a Net ID.
#include "drivers/twincat_optilogic/common/tcads/ams_routes.h"

#include <gtest/gtest.h>

namespace nx::tcads {
namespace {

using nx::ads::NetId;

// The failing texts each break one rule: a number above 255, too few or too many numbers, a
// trailing dot, a leading space, four digits in one number, an empty number, and no text.
TEST(AmsRoutes, NetIdTextsAreSixNumbersUpTo255) {
  const struct {
    const char16_t* text;
    std::optional<NetId> netId;
  } cases[] = {
      {u"5.12.34.56.1.1", NetId{5, 12, 34, 56, 1, 1}},
      {u"255.255.255.255.255.255", NetId{255, 255, 255, 255, 255, 255}},
      {u"5.12.34.256.1.1", std::nullopt},
      {u"5.12.34.56.1", std::nullopt},
      {u"5.12.34.56.1.1.", std::nullopt},
      {u"5.12.34.56.1.1.1", std::nullopt},
      {u" 5.12.34.56.1.1", std::nullopt},
      {u"0005.12.34.56.1.1", std::nullopt},
      {u"5..34.56.1.1", std::nullopt},
      {u"", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(ParseNetIdText(c.text), c.netId) << std::string(c.text, c.text + 4);
}

TEST(AmsRoutes, TheTableTakesGoodEntriesAndSkipsTheOthers) {
  // Only the first two entries are good. The others are empty, lack '=', have an address number
  // above 255, or name port 0, port 65536 or no port after the colon.
  const auto table = ParseRouteTable(
      u"5.12.34.56.1.1=192.168.0.10;10.0.0.1.1.1=127.0.0.1:40000;;bad;1.2.3.4.5.6=300.1.1.1;"
      u"1.2.3.4.5.7=1.2.3.4:0;1.2.3.4.5.8=1.2.3.4:65536;1.2.3.4.5.9=1.2.3.4:");
  ASSERT_EQ(table.size(), 2u);
  EXPECT_EQ(table.at({5, 12, 34, 56, 1, 1}), (net::Endpoint{0xC0A8000A, 48898}));
  EXPECT_EQ(table.at({10, 0, 0, 1, 1, 1}), (net::Endpoint{0x7F000001, 40000}));
}

TEST(AmsRoutes, ANetIdWithoutARouteIsReachedAtItsFirstFourNumbers) {
  AmsRoutes routes;
  routes.table[{5, 12, 34, 56, 1, 1}] = {0x7F000001, 40000};
  EXPECT_EQ(RouteTo(routes, {5, 12, 34, 56, 1, 1}), (net::Endpoint{0x7F000001, 40000}));
  EXPECT_EQ(RouteTo(routes, {192, 168, 0, 7, 1, 1}), (net::Endpoint{0xC0A80007, 48898}));
  EXPECT_EQ(RouteTo(routes, {0, 0, 0, 0, 1, 1}), std::nullopt);
  EXPECT_EQ(RouteTo(routes, {255, 255, 255, 255, 1, 1}), std::nullopt);
  // The same Net ID that had no computer above gets one once the table names it.
  routes.table[{0, 0, 0, 0, 1, 1}] = {0x7F000001, 40001};
  EXPECT_EQ(RouteTo(routes, {0, 0, 0, 0, 1, 1}), (net::Endpoint{0x7F000001, 40001})) << "a route serves any Net ID";
}

}  // namespace
}  // namespace nx::tcads
