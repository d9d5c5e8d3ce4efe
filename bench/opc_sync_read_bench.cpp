// Synchronous read round trips through a group's IOPCSyncIO against an instant device: the tag
// database answers every device read at once with a new value. Reports calls and items read
// per second, from the cache and from the device, for 1 and 100 items per call.
#include <benchmark/benchmark.h>

#include "bench/opc_bench_server.h"

namespace {

void Read(IOPCSyncIO& io, const std::vector<OPCHANDLE>& handles, OPCDATASOURCE source) {
  OPCITEMSTATE* states = nullptr;
  HRESULT* errors = nullptr;
  io.Read(source, static_cast<DWORD>(handles.size()), const_cast<OPCHANDLE*>(handles.data()), &states, &errors);
  for (std::size_t i = 0; i < handles.size(); ++i) VariantClear(&states[i].vDataValue);
  CoTaskMemFree(states);
  CoTaskMemFree(errors);
}

void BM_SyncRead(benchmark::State& state) {
  const auto source = static_cast<OPCDATASOURCE>(state.range(0));
  const int items = static_cast<int>(state.range(1));
  nx::bench::OpcBenchServer server("opc_sync_read_bench", items);
  const auto io = server.Get<IOPCSyncIO>(IID_IOPCSyncIO);
  Read(*io.Get(), server.handles, OPC_DS_DEVICE);  // first values
  for (auto _ : state) Read(*io.Get(), server.handles, source);
  state.counters["calls/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["items/s"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * items, benchmark::Counter::kIsRate);
}

BENCHMARK(BM_SyncRead)
    ->ArgNames({"source", "items"})
    ->Args({OPC_DS_CACHE, 1})
    ->Args({OPC_DS_CACHE, 100})
    ->Args({OPC_DS_DEVICE, 1})
    ->Args({OPC_DS_DEVICE, 100})
    ->UseRealTime();

}  // namespace
