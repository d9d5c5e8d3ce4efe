// Reads per second of the Modbus Plus network layer's netlib kind, through the netlib stand-in
// (drivers/modbus/tests/sim/mbplus) bridged to pymodbus's TCP server on loopback, beside libmodbus's own client
// reading the same ten registers from the same server in the same run. The channel is ticked
// as fast as it goes, so a read takes what the transport and the peer take.
//
// The machine's speed drifts, so the two clients run in pairs of short windows, one after the
// other on the same state of the machine; the counters give each one's reads per second and
// the median ratio of the pairs (the layer's reads over libmodbus's).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <memory>
#include <vector>

#include "common/contract/device.h"
#include "drivers/modbus/common/mbplus/layer.h"
#include "drivers/modbus/tests/sim/mbplus/master_network.h"
#include "platform/resources/library.h"
#include "tests/peers/pymodbus_server.h"

// Last: it defines TRUE and FALSE as macros.
#include <modbus.h>

namespace {

using Clock = std::chrono::steady_clock;
constexpr auto kWindow = std::chrono::milliseconds(200);
constexpr int kPairs = 5;
constexpr std::uint8_t kRegisters = 10;

// One read of ten holding registers at a time, as long as the benchmark asks.
class Reads final : public nx::mbplus::MbpRequestHandler {
 public:
  explicit Reads(CDevice& device) : m_device(device) {}
  bool Dispatch(nx::mbplus::CMbpChannel&, nx::mbplus::MbpTransaction& tx) override {
    if (!m_wanted.exchange(false)) return false;
    tx.device = &m_device;
    tx.request = {0, 3, 0, 0, 0, kRegisters};
    tx.length = 6;
    return true;
  }
  void PathNotOpen(nx::mbplus::CMbpChannel&, nx::mbplus::MbpTransaction&) override { ++failed; }
  nx::mbplus::ReplyStep OnReply(nx::mbplus::CMbpChannel&, nx::mbplus::MbpTransaction& tx) override {
    if (tx.replyLength == 2u + 2 * kRegisters) ++done;
    return nx::mbplus::ReplyStep::Done;
  }
  void FailRequest(nx::mbplus::CMbpChannel&, nx::mbplus::MbpTransaction&) override { ++failed; }

  void Want() { m_wanted = true; }
  std::atomic<long> done{0};
  std::atomic<long> failed{0};

 private:
  CDevice& m_device;
  std::atomic<bool> m_wanted{false};
};

class Device final : public CDevice {
 public:
  Device() : CDevice(false, kDeviceRecordVersion) {}
  const WCHAR* GetStringId() override { return u"DM.1.0.0.0.0"; }
  int GetAttempts() override { return 1; }
  int GetRequestTimeout() override { return 1000; }
  int GetDriverNum() override { return 0; }
};

double Median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

void NetlibReadsBesideLibmodbus(benchmark::State& state) {
  nx::modbus::test::PymodbusServer server(NX_PYMODBUS_SERVER_SCRIPT, nx::net::Protocol::Tcp);
  HMODULE standIn = LoadLibrary((std::u16string(NX_MBPLUS_BENCH_FOLDER) + u"peernetx.edl").c_str());
  MbplusMasterControls controls;
  if (!server.Started() || standIn == nullptr || !controls.Bind(standIn, GetProcAddress)) {
    state.SkipWithError("no pymodbus server or netlib stand-in");
    return;
  }
  const std::array<unsigned char, 5> node{1, 0, 0, 0, 0};
  controls.route(node.data(), server.Port());
  {
    Device device;
    Reads reads(device);
    nx::mbplus::CMbpLayer layer(nx::mbplus::LayerProfile{.slavePaths = 0});
    layer.SetRequestHandler(&reads);
    std::unique_ptr<modbus_t, void (*)(modbus_t*)> client(modbus_new_tcp("127.0.0.1", server.Port()), modbus_free);
    if (!layer.Start(NX_MBPLUS_BENCH_FOLDER, {}) || layer.CreateChannel(nullptr, nullptr) != 0 || client == nullptr ||
        modbus_connect(client.get()) != 0) {
      state.SkipWithError("the layer or libmodbus's client did not start");
      return;
    }
    modbus_set_slave(client.get(), 1);
    std::vector<double> layerRates;
    std::vector<double> clientRates;
    std::vector<double> ratios;
    for (auto _ : state) {
      for (int pair = 0; pair < kPairs; ++pair) {
        long before = reads.done.load();
        auto start = Clock::now();
        while (Clock::now() - start < kWindow) {
          const long at = reads.done.load();
          reads.Want();
          // Ticks of no elapsed time: the channel polls its reply as fast as it can.
          while (reads.done.load() == at && reads.failed.load() == 0) layer.Tick(0, 0);
        }
        const double layerRate = static_cast<double>(reads.done.load() - before) /
                                 std::chrono::duration<double>(Clock::now() - start).count();
        std::array<std::uint16_t, kRegisters> values{};
        long clientReads = 0;
        start = Clock::now();
        while (Clock::now() - start < kWindow) {
          if (modbus_read_registers(client.get(), 0, kRegisters, values.data()) == kRegisters) ++clientReads;
        }
        const double clientRate =
            static_cast<double>(clientReads) / std::chrono::duration<double>(Clock::now() - start).count();
        layerRates.push_back(layerRate);
        clientRates.push_back(clientRate);
        if (clientRate > 0) ratios.push_back(layerRate / clientRate);
      }
    }
    state.counters["layer_reads_per_s"] = Median(layerRates);
    state.counters["libmodbus_reads_per_s"] = Median(clientRates);
    state.counters["ratio"] = Median(ratios);
    state.counters["failed"] = static_cast<double>(reads.failed.load());
    modbus_close(client.get());
    layer.Stop();
  }
  controls.route(node.data(), 0);
  FreeLibrary(standIn);
}
BENCHMARK(NetlibReadsBesideLibmodbus)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
