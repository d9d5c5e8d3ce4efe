// The measure beside a Modbus TCP driver's read benchmark: libmodbus's own client reading
// `registers` holding registers at a time, one read after the other, from the server at
// `address` and `port` over a run of `runMs`, the reads starting at registers 0 to `starts` - 1
// in turn; reported as `counter` per second. For benchmark
// programs only (Google Benchmark); include it after the project's headers (libmodbus defines
// TRUE and FALSE as macros).
#pragma once

#include <benchmark/benchmark.h>
#include <modbus.h>

#include <chrono>
#include <cstdint>
#include <vector>

namespace nx::modbus::test {

inline void MeasureLibmodbusClientReads(benchmark::State& state, const char* address, int port, int registers,
                                        int starts, const char* counter, int runMs = 3000) {
  modbus_t* client = modbus_new_tcp(address, port);
  if (client == nullptr || modbus_connect(client) != 0) {
    if (client != nullptr) modbus_free(client);
    state.SkipWithError("libmodbus's client cannot connect");
    return;
  }
  double reads = 0;
  double seconds = 0;
  std::vector<std::uint16_t> values(static_cast<std::size_t>(registers));
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    const auto end = start + std::chrono::milliseconds(runMs);
    while (std::chrono::steady_clock::now() < end) {
      const int first = static_cast<int>(static_cast<long long>(reads) % starts);
      if (modbus_read_registers(client, first, registers, values.data()) != registers) {
        state.SkipWithError("a read failed");
        break;
      }
      ++reads;
    }
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state.SetIterationTime(seconds);
  }
  benchmark::DoNotOptimize(values.data());
  modbus_close(client);
  modbus_free(client);
  state.counters[counter] = seconds > 0 ? reads / seconds : 0;
}

}  // namespace nx::modbus::test
