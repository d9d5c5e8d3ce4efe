// The OPC DA client driver module as it ships, in the driver test host on a tick that follows
// real time, against the server's own OPC DA server (the application object in this process,
// its memory tags); beside it the end-to-end tests' OPC group client on the same items of the
// same server in the same run.
//
// Data changes: 10,000 byte items in a group of 50 ms, in the driver one tag each, scanned at
// 50 ms. Each iteration writes a new value to all of them in one synchronous write and waits
// until the group client's data callback has seen every new value and until every tag of the
// driver has reported it. Items per second of each is 10,000 over its time from the end of the
// write; the driver's time includes the hand-over at its tags' scan, as its users see it.
//
// Write round trip: one tag written through the driver (asynchronous write, completed on the
// driver's timer) and through the group client's synchronous write, one after the other in
// each iteration, so that each pair runs on the same state of the machine.
//
// The ratios are the medians of the iterations' ratios of the driver to the group client
// (above 1: the driver is faster).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "common/values/datatype.h"
#include "drivers/kit/settings/tests/settings_files.h"
#include "drivers/test_host/driver_host.h"
#include "drivers/test_host/tick_pacer.h"
#include "tests/end_to_end/opc_group_client.h"
#include "tests/end_to_end/registered_nexhost.h"
#include "tests/support/pump_until.h"

namespace {

using namespace std::chrono_literals;
using nx::app::test::OpcGroupClient;
using nx::app::test::RegisteredNexhost;
using nx::driver_test::DriverHost;
using nx::driver_test::FakeTag;
using nx::driver_test::TagReport;
using nx::driver_test::TickPacer;
using nx::sync::testing::PumpMessagesUntil;
using Clock = std::chrono::steady_clock;

constexpr int kItems = 10000;
constexpr DWORD kRateMs = 50;

double Median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

double Seconds(Clock::duration duration) { return std::chrono::duration<double>(duration).count(); }

VARIANT Byte(BYTE value) {
  VARIANT v{};
  v.vt = VT_UI1;
  v.bVal = value;
  return v;
}

// The server, the driver with its tags and the group client with its items, made once.
class Rig {
 public:
  Rig() {
    if (!m_server.Started()) {
      m_error = "the server did not start";
      return;
    }
    auto& channel = m_host.AddChannel(u"Plant");
    nx::kit::test::LoadDeviceXml(*channel.CustomProp(), (std::u16string(u"<OPCServer><ProgID>") +
                                                         nx::app::test::kTestNexhostProgId + u"</ProgID></OPCServer>")
                                                            .c_str());
    auto& device = channel.AddDevice(u"Memory", u"OPC DA", 0);
    nx::kit::test::LoadDeviceXml(*device.CustomProp(),
                                 u"<OPCGroup><UpdateRate>50</UpdateRate></OPCGroup>"
                                 u"<CommunicationsParameters><WriteTimeout>30000</WriteTimeout>"
                                 u"</CommunicationsParameters>");
    std::vector<OpcGroupClient::Item> items;
    for (int i = 0; i < kItems; ++i) {
      // Bytes, so that the last of them fits the memory device too.
      m_ids.push_back(u"Memory.Setpoints.D" + Text(std::to_string(i)) + u"@Byte");
      m_tags.push_back(
          &device.AddTag(Text("D" + std::to_string(i)).c_str(), m_ids.back().c_str(), DATATYPE_BYTE, kRateMs));
    }
    for (const std::u16string& id : m_ids) items.push_back({id.c_str()});
    m_handles = m_client.AddItems(items);
    m_seen = std::make_unique<std::atomic<int>[]>(kItems);
    if (m_handles.size() != static_cast<std::size_t>(kItems) ||
        !m_client.AdviseChanges([this](DWORD count, const OPCHANDLE* handles, const VARIANT* values) {
          Changed(count, handles, values);
        })) {
      m_error = "the group client has no items";
      return;
    }
    if (!m_host.Start()) {
      m_error = "the driver did not start";
      return;
    }
    m_host.StartChannel(channel);
    for (FakeTag* tag : m_tags) {
      m_host.AddTag(*tag);
      m_host.StartScan(*tag);
    }
    m_pacer = std::make_unique<TickPacer>(m_host);
    if (!Wave()) m_error = "the first values did not arrive";
  }
  ~Rig() {
    m_pacer.reset();
    m_host.Stop();
  }

  const std::string& Error() const { return m_error; }

  // Writes the next value to every item; false when it did not reach both clients in time.
  bool Wave(Clock::duration* client = nullptr, Clock::duration* driver = nullptr) {
    const int value = m_value = m_value % 250 + 1;
    for (FakeTag* tag : m_tags) tag->reports.Clear();
    m_matched = 0;
    const std::vector<VARIANT> values(kItems, Byte(static_cast<BYTE>(value)));
    if (FAILED(m_client.Write(m_handles, values))) return false;
    const Clock::time_point written = Clock::now();
    std::size_t confirmed = 0;
    const bool arrived = PumpMessagesUntil(
        [&] {
          while (confirmed < m_tags.size() && m_tags[confirmed]->reports.CountIf([&](const TagReport& r) {
            return r.good && r.number == value;
          }) > 0) {
            ++confirmed;
          }
          return confirmed == m_tags.size();
        },
        30s);
    const Clock::time_point tagsDone = Clock::now();
    if (!arrived || !PumpMessagesUntil([&] { return m_matched.load() == kItems; }, 30s)) return false;
    if (client != nullptr) *client = m_clientDone.load() - written;
    if (driver != nullptr) *driver = tagsDone - written;
    return true;
  }

  // One write through the driver, then one through the group client; false when one failed.
  bool Writes(Clock::duration& client, Clock::duration& driver) {
    const VARIANT value = Byte(static_cast<BYTE>(m_value = m_value % 250 + 1));
    FakeTag& tag = *m_tags.front();
    const std::size_t before = tag.writes.Count();
    Clock::time_point start = Clock::now();
    if (!m_host.WriteValue(tag, value, static_cast<DWORD>(before + 1)) ||
        !PumpMessagesUntil([&] { return tag.writes.Count() > before; }, 30s) ||
        tag.writes.Events().back().result != 1) {
      return false;
    }
    driver = Clock::now() - start;
    start = Clock::now();
    if (m_client.Write(m_handles.front(), value) != S_OK) return false;
    client = Clock::now() - start;
    return true;
  }

 private:
  static std::u16string Text(const std::string& text) { return std::u16string(text.begin(), text.end()); }

  // The group client's data changes: each item counts once when it brings the value waited for.
  void Changed(DWORD count, const OPCHANDLE* handles, const VARIANT* values) {
    const int value = m_value.load();
    for (DWORD i = 0; i < count; ++i) {
      const OPCHANDLE place = handles[i] - 1;
      if (place >= static_cast<OPCHANDLE>(kItems) || values[i].vt != VT_UI1 || values[i].bVal != value) continue;
      if (m_seen[place].exchange(value) != value && ++m_matched == kItems) m_clientDone = Clock::now();
    }
  }

  RegisteredNexhost m_server;
  OpcGroupClient m_client{nx::app::test::kTestNexhostClsid, kRateMs};
  DriverHost m_host{OPCLINK_MODULE};
  std::unique_ptr<TickPacer> m_pacer;
  std::vector<std::u16string> m_ids;
  std::vector<FakeTag*> m_tags;
  std::vector<OPCHANDLE> m_handles;
  std::unique_ptr<std::atomic<int>[]> m_seen;
  std::atomic<int> m_value{0};
  std::atomic<int> m_matched{0};
  std::atomic<Clock::time_point> m_clientDone{};
  std::string m_error;
};

Rig* g_rig = nullptr;

// Runs `measure` (the group client's time, then the driver's; false on a failure) once per
// iteration; the counters "driver_<unit>_per_s" and "client_<unit>_per_s" give `count` per
// second of each, "ratio" the median of the iterations' ratios.
template <typename Measure>
void Compare(benchmark::State& state, const char* unit, double count, Measure measure) {
  if (!g_rig->Error().empty()) return state.SkipWithError(g_rig->Error().c_str());
  Clock::duration client{};
  Clock::duration driver{};
  double clientSeconds = 0;
  double driverSeconds = 0;
  std::vector<double> ratios;
  for (auto _ : state) {
    if (!measure(client, driver)) return state.SkipWithError("a measurement failed");
    clientSeconds += Seconds(client);
    driverSeconds += Seconds(driver);
    ratios.push_back(Seconds(client) / Seconds(driver));
  }
  const double total = count * static_cast<double>(ratios.size());
  state.counters[std::string("driver_") + unit + "_per_s"] = total / driverSeconds;
  state.counters[std::string("client_") + unit + "_per_s"] = total / clientSeconds;
  state.counters["ratio"] = Median(ratios);
}

void BM_DataChangeItems(benchmark::State& state) {
  Compare(state, "items", kItems,
          [](Clock::duration& client, Clock::duration& driver) { return g_rig->Wave(&client, &driver); });
}

void BM_WriteRoundTrip(benchmark::State& state) {
  Compare(state, "writes", 1,
          [](Clock::duration& client, Clock::duration& driver) { return g_rig->Writes(client, driver); });
}

BENCHMARK(BM_DataChangeItems)->Iterations(20)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteRoundTrip)->Iterations(200)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace

// The rig lives across both benchmarks and goes before the process ends, the server last.
int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  {
    Rig rig;
    g_rig = &rig;
    benchmark::RunSpecifiedBenchmarks();
    g_rig = nullptr;
  }
  benchmark::Shutdown();
  return 0;
}
