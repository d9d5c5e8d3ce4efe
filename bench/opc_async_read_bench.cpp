// Asynchronous read round trips through a group's IOPCAsyncIO2 against an instant device: each
// read is answered during the call, and the group's request queue completes it on its next
// pass with OnReadComplete. Reports round trips and items per second for 1 and 100 items per
// read, with one read at a time (latency bound by the queue's 10 ms pass) and with 100 reads
// outstanding (throughput).
#include <benchmark/benchmark.h>

#include <condition_variable>
#include <mutex>

#include "bench/opc_bench_server.h"
#include "platform/com/connection_points.h"
#include "server/opc/tests/data_callback_stub.h"

namespace {

class CompletionCounter final : public nx::opc::testing::DataCallbackStub {
 public:
  HRESULT OnReadComplete(DWORD, OPCHANDLE, HRESULT, HRESULT, DWORD, OPCHANDLE*, VARIANT*, WORD*, FILETIME*,
                         HRESULT*) override {
    std::lock_guard lock(m_lock);
    ++m_completed;
    m_changed.notify_all();
    return S_OK;
  }
  HRESULT OnDataChange(DWORD, OPCHANDLE, HRESULT, HRESULT, DWORD, OPCHANDLE*, VARIANT*, WORD*, FILETIME*,
                       HRESULT*) override {
    return S_OK;
  }
  void WaitFor(std::size_t completed) {
    std::unique_lock lock(m_lock);
    m_changed.wait(lock, [&] { return m_completed >= completed; });
  }

 private:
  std::mutex m_lock;
  std::condition_variable m_changed;
  std::size_t m_completed = 0;
};

void BM_AsyncRead(benchmark::State& state) {
  const int items = static_cast<int>(state.range(0));
  const int outstanding = static_cast<int>(state.range(1));
  CompletionCounter counter;
  nx::bench::OpcBenchServer server("opc_async_read_bench", items);
  {
    const auto container = server.Get<IConnectionPointContainer>(IID_IConnectionPointContainer);
    nx::com::ComPtr<IConnectionPoint> point;
    container->FindConnectionPoint(IID_IOPCDataCallback, point.Receive());
    DWORD cookie = 0;
    point->Advise(&counter, &cookie);
  }
  const auto io = server.Get<IOPCAsyncIO2>(IID_IOPCAsyncIO2);
  std::size_t issued = 0;
  for (auto _ : state) {
    for (int i = 0; i < outstanding; ++i) {
      DWORD cancelId = 0;
      HRESULT* errors = nullptr;
      io->Read(static_cast<DWORD>(items), server.handles.data(), static_cast<DWORD>(++issued), &cancelId, &errors);
      CoTaskMemFree(errors);
    }
    counter.WaitFor(issued);
  }
  const double reads = static_cast<double>(state.iterations()) * outstanding;
  state.counters["reads/s"] = benchmark::Counter(reads, benchmark::Counter::kIsRate);
  state.counters["items/s"] = benchmark::Counter(reads * items, benchmark::Counter::kIsRate);
}

BENCHMARK(BM_AsyncRead)
    ->ArgNames({"items", "outstanding"})
    ->Args({1, 1})
    ->Args({100, 1})
    ->Args({1, 100})
    ->Args({100, 100})
    ->UseRealTime();

}  // namespace
