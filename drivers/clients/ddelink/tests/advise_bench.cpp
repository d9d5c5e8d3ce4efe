// Advise updates per second delivered to 2,000 tags of the DDE client driver on one
// conversation, against the test DDE server of this process on the real clock: each iteration
// changes the server's value, posts it to every advise loop and waits until every tag has
// reported it. The platform's test client takes the same 2,000 items' updates in the same run,
// and its rate is the yardstick: the second benchmark reports the driver's share of it.
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "common/values/datatype.h"
#include "drivers/test_host/driver_host.h"
#include "platform/dde/tests/dde_peers.h"

namespace {

using namespace std::chrono_literals;
using nx::dde::testing::Client;
using nx::dde::testing::TextServer;
using nx::driver_test::DriverHost;
using nx::driver_test::FakeTag;
using nx::driver_test::TagReport;

constexpr int kItems = 2000;

std::u16string ItemName(int number) {
  const std::string name = "T" + std::to_string(number);
  return {name.begin(), name.end()};
}

// Updates per second of the driver's run, for the test client's run to compare with.
double g_driverRate = 0;

bool Reported(const FakeTag& tag, double value) {
  return tag.reports.CountIf([&](const TagReport& r) { return r.good && r.number == value; }) > 0;
}

double Rate(std::size_t items, std::chrono::steady_clock::duration elapsed) {
  const double seconds = std::chrono::duration<double>(elapsed).count();
  return seconds > 0 ? static_cast<double>(items) / seconds : 0;
}

void BM_DriverAdviseUpdatesTo2000Tags(benchmark::State& state) {
  TextServer server;
  DriverHost host(DRIVER_MODULE);
  auto& channel = host.AddChannel(u"Channel1");
  auto& device = channel.AddDevice(u"Device1", u"Default", 0);
  std::vector<FakeTag*> tags;
  for (int i = 0; i < kItems; ++i) {
    const std::u16string address = u"Server|Topic!" + ItemName(i);
    tags.push_back(&device.AddTag(ItemName(i).c_str(), address.c_str(), DATATYPE_DWORD, 10));
  }
  // The driver's tick follows the real clock.
  std::atomic<bool> pacing{true};
  std::thread pacer([&] {
    const auto start = std::chrono::steady_clock::now();
    while (pacing) {
      const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
      host.Tick().Set(1000 + static_cast<DWORD>(ms.count()));
      std::this_thread::sleep_for(1ms);
    }
  });
  host.Start();
  host.StartChannel(channel);
  host.ScanTags(tags);
  const auto waitForAll = [&](double value) {
    for (FakeTag* tag : tags) {
      while (!Reported(*tag, value)) std::this_thread::sleep_for(1ms);
    }
    for (FakeTag* tag : tags) tag->reports.Clear();
  };
  if (!server.calls.WaitForCount("AdviseStart", kItems, 60s)) state.SkipWithError("the advise loops did not start");
  double value = 1;
  server.SetValue("1");
  server.PostAdvise(u"Topic", nullptr);
  waitForAll(value);
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    value += 1;
    server.SetValue(std::to_string(static_cast<int>(value)));
    server.PostAdvise(u"Topic", nullptr);
    waitForAll(value);
  }
  state.SetItemsProcessed(state.iterations() * kItems);
  g_driverRate = Rate(state.iterations() * kItems, std::chrono::steady_clock::now() - start);
  host.Stop();
  pacing = false;
  pacer.join();
}

void BM_TestClientAdviseUpdatesTo2000Items(benchmark::State& state) {
  TextServer server;
  Client client;
  std::atomic<std::size_t> updates{0};
  client.during = [&](const nx::dde::testing::Transaction& t) {
    if (t.type == XTYP_ADVDATA) updates.fetch_add(1, std::memory_order_relaxed);
  };
  const HCONV conversation = client.Connect(u"Server", u"Topic");
  for (int i = 0; i < kItems; ++i) {
    if (!client.Transact(conversation, ItemName(i).c_str(), XTYP_ADVSTART)) {
      state.SkipWithError("advise start refused");
      return;
    }
  }
  int value = 1;
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    server.SetValue(std::to_string(++value));
    const std::size_t expected = updates.load() + kItems;
    server.PostAdvise(u"Topic", nullptr);
    nx::dde::testing::PumpUntil([&] { return updates.load() >= expected; }, 60s);
  }
  state.SetItemsProcessed(state.iterations() * kItems);
  const double rate = Rate(state.iterations() * kItems, std::chrono::steady_clock::now() - start);
  // The driver's updates per second as a share of the test client's.
  state.counters["driver_share"] = rate > 0 ? g_driverRate / rate : 0;
}

}  // namespace

BENCHMARK(BM_DriverAdviseUpdatesTo2000Tags)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_TestClientAdviseUpdatesTo2000Items)->Unit(benchmark::kMillisecond)->UseRealTime();
