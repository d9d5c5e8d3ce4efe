// Two resolved addresses in a private network of the test's own: the first, on an adapter's
// subnet where no host answers, times out (1508) and is dropped; the next fetch connects to the
// second, where the stub service listens.
#include <gtest/gtest.h>

#include "drivers/weather_host_tools/drv_weather_feed/feed_exchange.h"
#include "drivers/weather_host_tools/drv_weather_feed/tests/feed_test_support.h"
#include "drivers/weather_host_tools/tests/sim/weather_service_codec.h"
#include "tests/peers/net_namespace.h"
#include "tests/sim/sockets.h"

namespace nx::weather {
namespace {

constexpr std::uint32_t kNobody = 0xC0A80163;  // 192.168.1.99: on the subnet, no host there
constexpr std::uint16_t kPort = 18080;

class TwoAddresses : public ::testing::Test {
 protected:
  void SetUp() override {
    static const std::string failure = [] {
      std::string reason;
      if (!modbus_tcp::test::EnterPrivateNetwork(reason)) return reason;
      if (!modbus_tcp::test::AddVethPair("wx0", "192.168.1.20/24", reason)) return reason;
      return std::string();
    }();
    if (!failure.empty()) GTEST_SKIP() << failure;
  }
};

TEST_F(TwoAddresses, AnUnreachableFirstAddressTimesOutAndTheNextFetchUsesTheSecond) {
  sim::WeatherServiceCodec codec;
  codec.Serve(3, test::Weather("<aws:ob/>"));
  sim::Simulator simulator(codec);
  sim::TcpServer server(simulator, modbus_tcp::test::kPeerAddress, kPort);
  ASSERT_TRUE(server.Listening());
  int resolved = 0;
  FeedExchange exchange(
      [&resolved](const std::u16string&, DWORD, std::vector<std::uint32_t>& addresses) {
        ++resolved;
        addresses = {kNobody, modbus_tcp::test::kPeerAddress};
        return true;
      },
      nullptr);
  const ExchangeSettings settings{.host = u"feed.example",
                                  .namespaceUri = u"urn:weather-feed:aws",
                                  .port = kPort,
                                  .connectTimeoutS = 1,
                                  .requestTimeoutMs = 2000};
  CXmlFile xml;
  const std::string path = "/getxml.aspx?PartnerId=ID&RequestType=3&StationID=S&UnitType=0";
  const ExchangeResult first = exchange.Exchange(path, path, settings, xml);
  EXPECT_EQ(first.status, FeedStatus::ConnectTimedOut);
  EXPECT_EQ(test::Text(first.detail), u"Timed out connecting to data provider.");
  EXPECT_EQ(exchange.Exchange(path, path, settings, xml).status, FeedStatus::Ok);
  EXPECT_EQ(server.connections.load(), 1);
  EXPECT_EQ(resolved, 1) << "the second address came from the first resolution";
}

}  // namespace
}  // namespace nx::weather
