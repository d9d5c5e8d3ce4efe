// A full live observation (every one of its 125 items) and a forecast of 15 periods (its 187
// items), each as the exchange takes it: the header scan, the document loaded from the body,
// and the parse into the feed's items.
#include <benchmark/benchmark.h>

#include "drivers/protocols/weather_feed/response_scan.h"
#include "drivers/weather_host_tools/drv_weather_feed/tests/feed_test_support.h"

namespace nx::weather {
namespace {

void ParseResponse(benchmark::State& state, Feed feed, const char* fixture) {
  const std::string response = "HTTP/1.1 200 OK\r\nConnection: Keep-Alive\r\n\r\n" + test::Fixture(fixture);
  FeedItems items;
  test::RegisterCatalog(feed, items);
  for (auto _ : state) {
    const ResponseScan scan =
        ScanResponse(std::span(reinterpret_cast<const std::uint8_t*>(response.data()), response.size()));
    CXmlFile xml;
    xml.AddNamespace(test::kNamespace);
    if (!scan.body || !xml.OpenBytes(*scan.body, nullptr)) state.SkipWithError("the fixture does not load");
    CString detail;
    if (ParseFeedResponse(feed, xml, items, detail) != FeedStatus::Ok) state.SkipWithError("the fixture fails");
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * response.size()));
}

void BM_LiveObservation(benchmark::State& state) { ParseResponse(state, Feed::LiveOb, "live_ob.xml"); }
void BM_Forecast15Periods(benchmark::State& state) { ParseResponse(state, Feed::Forecast, "forecast.xml"); }

BENCHMARK(BM_LiveObservation);
BENCHMARK(BM_Forecast15Periods);

}  // namespace
}  // namespace nx::weather
