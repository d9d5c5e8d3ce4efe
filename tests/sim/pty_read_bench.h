// What the serial drivers' read benchmarks share: the driver module as it ships, with the
// framework's serial port on a pseudo-terminal pair whose other end a simulator answers, one
// channel of scanned tags, and the measured run of their block reads: each iteration moves the
// simulated tick one scan period on and waits for every block to be read again.
//
// A pseudo-terminal does not pace bytes at the baud rate: the rate shows what the driver, the
// framework and the simulator cost, not what a line would carry.
#pragma once

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "drivers/test_host/driver_host.h"
#include "drivers/test_host/test_registry.h"
#include "platform/serial/port_names.h"
#include "tests/sim/pty.h"

namespace nx::sim {

class PtyBenchLine {
 public:
  explicit PtyBenchLine(Simulator& simulator) : m_pty(simulator) {}
  ~PtyBenchLine() {
    m_host.reset();
    if (m_port != 0) serial::SetPortPath(m_port, "");
  }
  PtyBenchLine(const PtyBenchLine&) = delete;
  PtyBenchLine& operator=(const PtyBenchLine&) = delete;

  // Starts the line and the module with a channel on it; false (the benchmark skipped) without a
  // pseudo-terminal pair.
  bool Start(benchmark::State& state, const WCHAR* module, LONG port, DWORD baud, char parity) {
    std::string why;
    if (!m_pty.Start(why)) {
      state.SkipWithError(("no pseudo-terminal pair: " + why).c_str());
      return false;
    }
    m_port = port;
    serial::SetPortPath(m_port, m_pty.DevicePath());
    m_host = std::make_unique<driver_test::DriverHost>(module);
    m_host->Start();
    m_channel = &m_host->AddChannel(u"Channel1");
    _tagCOMPARAMS params;
    params.nPort = m_port;
    params.dwBaudRate = baud;
    params.cParity = parity;
    m_channel->SetCommParams(params);
    return true;
  }

  // The line's channel, for the driver's own channel settings before the device starts.
  driver_test::FakeChannel& Channel() { return *m_channel; }

  // A device of one attempt and a one-second time-out, started with `addresses` scanned as
  // read-only words every `scanRateMs`.
  void StartDevice(const WCHAR* model, int id, const std::vector<std::string>& addresses, DWORD scanRateMs) {
    driver_test::FakeDevice& device = m_channel->AddDevice(u"Device1", model, id);
    device.requestTimeoutMs = 1000;
    device.attempts = 1;
    m_host->StartChannel(*m_channel);
    for (const std::string& text : addresses) {
      const std::u16string address(text.begin(), text.end());
      driver_test::FakeTag& tag = device.AddTag(address.c_str(), address.c_str(), DATATYPE_WORD, scanRateMs);
      tag.readWrite = 0;
      m_host->AddTag(tag);
      m_host->StartScan(tag);
    }
  }

  // Runs the driver in passes of `passMs` until its first `blocks` block reads are done.
  void AwaitFirstReads(int blocks, DWORD passMs) {
    while (m_channel->blockReads.Count() < static_cast<std::size_t>(blocks)) m_host->Advance(passMs);
  }

  // Each iteration moves the tick `scanRateMs` on and waits for `blocks` more block reads; the
  // reads done and the time they took, also as the counter "reads_per_s".
  struct Run {
    std::size_t reads = 0;
    double seconds = 0;
  };
  Run MeasureBlockReads(benchmark::State& state, int blocks, DWORD scanRateMs) {
    Run run;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
      const std::size_t target = m_channel->blockReads.Count() + static_cast<std::size_t>(blocks);
      m_host->Tick().Advance(scanRateMs);
      if (!m_channel->blockReads.WaitForCount(target)) {
        state.SkipWithError("the reads stalled");
        break;
      }
      run.reads += static_cast<std::size_t>(blocks);
    }
    run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state.counters["reads_per_s"] = static_cast<double>(run.reads) / run.seconds;
    return run;
  }

 private:
  driver_test::TestRegistry m_registry;
  PtyServer m_pty;
  std::unique_ptr<driver_test::DriverHost> m_host;
  driver_test::FakeChannel* m_channel = nullptr;
  LONG m_port = 0;
};

}  // namespace nx::sim
