// The exchange and the fetch against the stub service on a loopback address of the test's own:
// kept and closed connections, responses split or cut, statuses without data, silent and
// closing peers, the attempts of a fetch and what its failure text shows, and stored values
// that must never reach the request's header lines.
#include "drivers/weather_host_tools/drv_weather_feed/feed_exchange.h"

#include <gtest/gtest.h>

#include "drivers/weather_host_tools/drv_weather_feed/feed_fetch.h"
#include "drivers/weather_host_tools/drv_weather_feed/tests/feed_test_support.h"
#include "drivers/weather_host_tools/tests/sim/weather_service_codec.h"
#include "platform/text/utf.h"
#include "tests/sim/fault_cases.h"
#include "tests/sim/sockets.h"

namespace nx::weather {
namespace {

using sim::FaultKind;
using test::Fixture;
using test::Text;
using test::TextOf;
using test::Weather;

constexpr int kLiveOb = 3;

const std::string kSmallOb = Weather("<aws:ob><aws:temp units='&amp;deg;F'>72.5</aws:temp></aws:ob>");

class Frames final : public ExchangeWatcher {
 public:
  void OnTxFrame(std::span<const std::uint8_t> frame) override { sent.emplace_back(frame.begin(), frame.end()); }
  void OnRxFrame(std::span<const std::uint8_t> frame) override { received += frame.size(); }
  void OnBindFailed() override { ++bindFailures; }
  std::vector<std::string> sent;
  std::size_t received = 0;
  int bindFailures = 0;
};

class FeedExchangeTest : public ::testing::Test {
 protected:
  FeedExchangeTest() {
    settings_.host = u"feed.example";
    settings_.namespaceUri = u"urn:weather-feed:aws";
    settings_.port = server_.Port();
    settings_.connectTimeoutS = 2;
    settings_.requestTimeoutMs = 400;
  }

  ExchangeResult Fetch(const std::string& path = "/getxml.aspx?PartnerId=ID&RequestType=3&StationID=S&UnitType=0") {
    CXmlFile xml;
    return exchange_.Exchange(path, path, settings_, xml);
  }

  FeedStatus FetchLiveOb(FeedItems& items, int attempts, CString& failure, const FeedQuery& query = {}) {
    CXmlFile xml;
    return ExecuteFetch(Feed::LiveOb, query, settings_, kit::RequestAttempts(attempts), exchange_, xml, items,
                        {CString(u"Weather"), CString(u"Springfield")}, failure);
  }

  sim::WeatherServiceCodec codec_;
  sim::Simulator simulator_{codec_};
  sim::TcpServer server_{simulator_, sim::TestLoopbackAddress()};
  Frames frames_;
  FeedExchange exchange_{[](const std::u16string&, DWORD, std::vector<std::uint32_t>& addresses) {
                           addresses.push_back(sim::TestLoopbackAddress());
                           return true;
                         },
                         &frames_};
  ExchangeSettings settings_;
};

TEST_F(FeedExchangeTest, AKeptConnectionIsReusedAndACloseLeadsToANewOne) {
  codec_.Serve(kLiveOb, kSmallOb);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(Fetch().status, FeedStatus::Ok);
  EXPECT_EQ(server_.connections.load(), 1);
  EXPECT_TRUE(exchange_.IsConnected());

  codec_.Serve(kLiveOb, kSmallOb, "200 OK", true);
  simulator_.SetPlan(sim::FaultPlan().From(4, sim::CloseAfterAnswer()));
  for (int i = 0; i < 2; ++i) EXPECT_EQ(Fetch().status, FeedStatus::Ok);
  EXPECT_FALSE(exchange_.IsConnected()) << "\"Connection: close\" closes after the response";
  EXPECT_EQ(Fetch().status, FeedStatus::Ok);
  EXPECT_EQ(server_.connections.load(), 3);
  EXPECT_EQ(frames_.sent.size(), 6u);
}

TEST_F(FeedExchangeTest, AnotherPortClosesTheKeptConnection) {
  codec_.Serve(kLiveOb, kSmallOb);
  sim::WeatherServiceCodec otherCodec;
  otherCodec.Serve(kLiveOb, kSmallOb);
  sim::Simulator otherSimulator(otherCodec);
  sim::TcpServer other(otherSimulator, sim::TestLoopbackAddress());
  EXPECT_EQ(Fetch().status, FeedStatus::Ok);
  settings_.port = other.Port();
  EXPECT_EQ(Fetch().status, FeedStatus::Ok);
  EXPECT_EQ(other.connections.load(), 1);
  EXPECT_TRUE(sim::WaitOnTick([&] { return server_.closes.load() == 1; }, std::chrono::seconds(2)))
      << "the connection to the former port is closed";
}

TEST_F(FeedExchangeTest, AResponseSplitOverManyWritesIsCollectedUntilItsEnd) {
  codec_.Serve(kLiveOb, kSmallOb);
  simulator_.SetPlan(sim::FaultPlan()
                         .On(1, {.kind = FaultKind::ByteByByte, .ms = 1})
                         .On(2, {.kind = FaultKind::Split, .at = -5, .ms = 50}));
  settings_.requestTimeoutMs = 3000;
  FeedItems items;
  items.Add(u"ob.temp.units");
  CString failure;
  EXPECT_EQ(FetchLiveOb(items, 1, failure), FeedStatus::Ok) << nx::text::Utf16ToUtf8(Text(failure));
  EXPECT_EQ(TextOf(items, u"ob.temp.units"), u"\u00B0F");
  EXPECT_EQ(FetchLiveOb(items, 1, failure), FeedStatus::Ok) << "the end tag split too";
  EXPECT_EQ(server_.connections.load(), 1);
}

TEST_F(FeedExchangeTest, ResponsesWithoutDataTellTheirStatus) {
  codec_.Serve(kLiveOb, "<html><body>Not here</body></html>", "404 Not Found", true);
  simulator_.SetPlan(sim::FaultPlan().From(1, sim::CloseAfterAnswer()));
  ExchangeResult result = Fetch();
  EXPECT_EQ(result.status, FeedStatus::NoData);
  EXPECT_EQ(Text(result.detail).rfind(u"HTTP Status = '404 Not Found'.  No data in response.", 0), 0u);

  codec_.ServeRaw(kLiveOb, "garbage without a status\r\n");
  result = Fetch();
  EXPECT_EQ(result.status, FeedStatus::NoData);
  EXPECT_EQ(Text(result.detail).rfind(u"HTTP Status = '<Unavailable>'.", 0), 0u);

  codec_.Serve(kLiveOb, "<?xml version='1.0'?><aws:weather xmlns:aws='urn:weather-feed:aws'><aws:ob>", "200 OK", true);
  result = Fetch();
  EXPECT_EQ(result.status, FeedStatus::NotXml) << "cut short and closed";
  EXPECT_EQ(Text(result.detail).rfind(u"XML parse error occurred.  Description = '", 0), 0u);

  // A response that never ends on a kept connection is cut at 64 KiB; what came after it is
  // dropped before the next request.
  simulator_.SetPlan(sim::FaultPlan());
  codec_.Serve(kLiveOb, "<?xml version='1.0'?><a>" + std::string(70000, 'x'));
  settings_.requestTimeoutMs = 2000;
  EXPECT_EQ(Fetch().status, FeedStatus::NotXml);
  codec_.Serve(kLiveOb, kSmallOb);
  EXPECT_EQ(Fetch().status, FeedStatus::Ok);
}

TEST_F(FeedExchangeTest, SilentLateAndClosingPeersEndAtTheRequestTimeOut) {
  codec_.Serve(kLiveOb, kSmallOb);
  simulator_.SetPlan(sim::FaultPlan()
                         .On(2, {.kind = FaultKind::Silent})
                         .On(3, {.kind = FaultKind::Late, .ms = 900})
                         .On(5, {.kind = FaultKind::HangUp, .at = 0}));
  EXPECT_EQ(Fetch().status, FeedStatus::Ok);
  for (int request = 2; request <= 3; ++request) {
    const ExchangeResult result = Fetch();
    EXPECT_EQ(result.status, FeedStatus::NotResponding) << request;
    EXPECT_EQ(Text(result.detail), u"Data provider not responding.");
    EXPECT_FALSE(exchange_.IsConnected()) << "a time-out closes";
  }
  // The stub sends the late answer to the closed connection before it serves the next.
  settings_.requestTimeoutMs = 3000;
  EXPECT_EQ(Fetch().status, FeedStatus::Ok);
  settings_.requestTimeoutMs = 400;
  // The service closes the kept connection without a byte: waited out, then a new connection.
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(Fetch().status, FeedStatus::NotResponding);
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(350));
  const int before = server_.connections.load();
  EXPECT_EQ(Fetch().status, FeedStatus::Ok);
  EXPECT_EQ(server_.connections.load(), before + 1);
}

TEST_F(FeedExchangeTest, AFetchMakesItsAttemptsAndNamesWhatFailed) {
  simulator_.SetPlan(sim::FaultPlan().From(1, {.kind = FaultKind::Silent}));
  settings_.requestTimeoutMs = 150;
  FeedItems items;
  CString failure;
  FeedQuery query{.serviceId = u"SECRET+ID", .stationId = u"SPRFD"};
  EXPECT_EQ(FetchLiveOb(items, 0, failure, query), FeedStatus::NotResponding);
  EXPECT_EQ(codec_.Requests().size(), 1u) << "attempts 0 still makes one exchange";
  EXPECT_EQ(FetchLiveOb(items, 3, failure, query), FeedStatus::NotResponding);
  EXPECT_EQ(codec_.Requests().size(), 4u);
  EXPECT_EQ(Text(failure),
            u"Service 'LiveOb' [Path=/getxml.aspx?PartnerId=****&RequestType=3&StationID=SPRFD&UnitType=0] failed on "
            u"Device 'Weather.Springfield'.\n\nData provider not responding.");
  for (const std::string& frame : frames_.sent) {
    EXPECT_EQ(frame.find("SECRET"), std::string::npos) << "the diagnostics show the ID masked";
  }
  EXPECT_NE(codec_.QueryValue(0, "PartnerId"), std::nullopt);
  EXPECT_EQ(*codec_.QueryValue(0, "PartnerId"), "SECRET+ID") << "the service gets it whole";

  // A parse failure costs an attempt too.
  codec_.Serve(kLiveOb, Weather("<aws:forecasts/>"));
  simulator_.SetPlan(sim::FaultPlan());
  EXPECT_EQ(FetchLiveOb(items, 2, failure, query), FeedStatus::MissingElement);
  EXPECT_EQ(codec_.Requests().size(), 6u);
  EXPECT_NE(Text(failure).find(u"Missing expected XML Element 'ob'."), std::u16string::npos);
}

TEST_F(FeedExchangeTest, StoredValuesNeverReachTheHeaderLines) {
  codec_.Serve(kLiveOb, kSmallOb);
  codec_.Serve(6, Weather("<aws:alerts count='0'/>"));
  FeedQuery query{
      .serviceId = u"ID", .zipCode = u"62701\r\nX-Injected: yes\r\n\r\nGET /evil HTTP/1.1", .stationId = u"S\nT"};
  FeedItems items;
  CString failure;
  CXmlFile xml;
  EXPECT_EQ(ExecuteFetch(Feed::Alerts, query, settings_, kit::RequestAttempts(1), exchange_, xml, items, {}, failure),
            FeedStatus::Ok);
  EXPECT_EQ(FetchLiveOb(items, 1, failure, query), FeedStatus::Ok);
  const std::vector<std::string> requests = codec_.Requests();
  ASSERT_EQ(requests.size(), 2u) << "one request each, none smuggled";
  for (const std::string& request : requests) {
    EXPECT_EQ(request.find("\r\nX-Injected"), std::string::npos);
    EXPECT_EQ(request.find("GET /evil"), std::string::npos);
    std::size_t lines = 0;
    for (std::size_t at = request.find("\r\n"); at != std::string::npos; at = request.find("\r\n", at + 2)) ++lines;
    EXPECT_EQ(lines, 4u) << "GET, Host, Connection and the empty line: " << request;
    EXPECT_NE(request.find("\r\nHost: feed.example\r\nConnection: Keep-Alive\r\n\r\n"), std::string::npos);
  }
  EXPECT_EQ(codec_.QueryValue(0, "ZipCode"), std::string("62701\r\nX-Injected: yes\r\n\r\nGET /evil HTTP/1.1"));
  EXPECT_EQ(codec_.QueryValue(1, "StationID"), std::string("S\nT"));
  settings_.host = u"feed.example\r\nX-Injected: yes";
  EXPECT_EQ(Fetch().status, FeedStatus::NoConnection) << "a host setting that would split the Host line";
  EXPECT_EQ(codec_.Requests().size(), 2u);
}

// Each fault of the stub on one fetch: the status it gives, never a success with a wrong value,
// and the next fetch on a service that behaves again reads the new value.
TEST_F(FeedExchangeTest, EveryFaultEndsInItsStatusAndTheNextFetchReadsAgain) {
  struct Case {
    const char* name;
    sim::Fault fault;
    FeedStatus status;
    sim::ConnectFault connect = sim::ConnectFault::None;
  };
  const Case cases[] = {
      {"silent", {.kind = FaultKind::Silent}, FeedStatus::NotResponding},
      {"late within the time-out", {.kind = FaultKind::Late, .ms = 100}, FeedStatus::Ok},
      {"late past the time-out", {.kind = FaultKind::Late, .ms = 700}, FeedStatus::NotResponding},
      {"in two pieces", {.kind = FaultKind::Split, .ms = 50}, FeedStatus::Ok},
      {"byte by byte", {.kind = FaultKind::ByteByByte, .ms = 1}, FeedStatus::Ok},
      {"noise before", {.kind = FaultKind::NoiseBefore}, FeedStatus::Ok},
      {"noise after the document", {.kind = FaultKind::NoiseAfter, .noise = {'x', 'y'}}, FeedStatus::NotXml},
      {"hung up mid-frame", {.kind = FaultKind::HangUp}, FeedStatus::NotXml},
      {"hung up before a byte", {.kind = FaultKind::HangUp, .at = 0}, FeedStatus::NotResponding},
      {"the end tag garbled", {.kind = FaultKind::Garble, .at = -3, .value = 0x20}, FeedStatus::NotResponding},
      {"refused", {.kind = FaultKind::Silent}, FeedStatus::NoConnection, sim::ConnectFault::Refuse},
      {"never accepted", {.kind = FaultKind::Silent}, FeedStatus::ConnectTimedOut, sim::ConnectFault::NeverAccept},
  };
  settings_.connectTimeoutS = 1;
  settings_.requestTimeoutMs = 300;
  FeedItems items;
  items.Add(u"ob.temp");
  CString failure;
  int value = 10;
  const auto serve = [&] {
    ++value;
    codec_.Serve(kLiveOb, Weather("<aws:ob><aws:temp>" + std::to_string(value) + "</aws:temp></aws:ob>"));
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    serve();
    exchange_.Close();
    const std::uint64_t next = simulator_.Requests() + 1;
    simulator_.SetPlan(sim::FaultPlan().On(next, c.fault).Connect(c.connect));
    if (c.connect != sim::ConnectFault::None) {
      ASSERT_TRUE(sim::WaitOnTick([&] { return server_.Arranged() == c.connect; }, std::chrono::seconds(2)));
    }
    const FeedStatus status = FetchLiveOb(items, 1, failure);
    EXPECT_EQ(status, c.status) << nx::text::Utf16ToUtf8(Text(failure));
    if (status == FeedStatus::Ok) {
      EXPECT_EQ(TextOf(items, u"ob.temp"), nx::text::Utf8ToUtf16(std::to_string(value))) << "a success reads the value";
    }
    serve();
    simulator_.SetPlan(sim::FaultPlan());
    if (c.connect != sim::ConnectFault::None) {
      ASSERT_TRUE(
          sim::WaitOnTick([&] { return server_.Arranged() == sim::ConnectFault::None; }, std::chrono::seconds(2)));
    }
    // The late answer of a closed connection goes out before the stub serves the next.
    settings_.requestTimeoutMs = 2000;
    EXPECT_EQ(FetchLiveOb(items, 2, failure), FeedStatus::Ok) << nx::text::Utf16ToUtf8(Text(failure));
    settings_.requestTimeoutMs = 300;
    EXPECT_EQ(TextOf(items, u"ob.temp"), nx::text::Utf8ToUtf16(std::to_string(value)));
  }
}

TEST(FeedExchange, AnUnresolvableHostOrARefusedConnectGivesNoConnection) {
  ExchangeSettings settings{.host = u"nowhere.example", .port = sim::FreePort(net::Protocol::Tcp)};
  FeedExchange unresolved([](const std::u16string&, DWORD, std::vector<std::uint32_t>&) { return false; }, nullptr);
  CXmlFile xml;
  ExchangeResult result = unresolved.Exchange("/", "/", settings, xml);
  EXPECT_EQ(result.status, FeedStatus::NoConnection);
  EXPECT_EQ(Text(result.detail), u"Unable to connect to data provider.");
  FeedExchange refused(
      [](const std::u16string&, DWORD, std::vector<std::uint32_t>& a) {
        a.push_back(net::kLoopbackAddress);
        return true;
      },
      nullptr);
  EXPECT_EQ(refused.Exchange("/", "/", settings, xml).status, FeedStatus::NoConnection);
}

TEST(MaskedPath, HidesTheServiceIdAndNothingElse) {
  EXPECT_EQ(MaskedPath("/getxml.aspx?PartnerId=ID&RequestType=3&StationID=ID7"),
            "/getxml.aspx?PartnerId=****&RequestType=3&StationID=ID7");
  EXPECT_EQ(MaskedPath("/getxml.aspx?PartnerId=X%2BY"), "/getxml.aspx?PartnerId=****");
  EXPECT_EQ(MaskedPath("/getxml.aspx?PartnerId=&RequestType=1"), "/getxml.aspx?PartnerId=&RequestType=1");
}

}  // namespace
}  // namespace nx::weather
