// Synchronous read round trips through a group's IOPCSyncIO against an instant device: the tag
// database answers every device read at once with a new value. Reports calls and items read
// per second, from the cache and from the device, for 1 and 100 items per call.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/com/apartment.h"
#include "platform/com/class_registry.h"
#include "platform/com/com_ptr.h"
#include "platform/com/task_memory.h"
#include "platform/opc/opc_da.h"
#include "platform/registry/registry_store.h"
#include "server/opc/runtime_opc_module.h"
#include "server/opc/tests/changing_tag_database.h"
#include "server/opc/tests/fake_tag_database.h"

namespace {

using nx::com::ComPtr;

constexpr CLSID kServer{0x5C1D0A7A, 0x1234, 0x4F00, {0x9A, 0x10, 0x00, 0x11, 0x22, 0x33, 0x44, 0x58}};

struct Server {
  explicit Server(int items) {
    file = std::filesystem::temp_directory_path() / "opc_sync_read_bench.reg";
    std::filesystem::remove(file);
    const std::string narrow = file.string();
    nx::registry::UseStoreFile(std::u16string(narrow.begin(), narrow.end()));
    CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    module = std::make_unique<nx::opc::CRuntimeOpcModule>(kServer, false, tags, app, u"/opt/nexhost/nexhost",
                                                          nx::opc::ProgramVersion{1, 0, 0});
    module->Start();
    CoCreateInstance(kServer, nullptr, CLSCTX_SERVER, IID_IOPCServer, server.ReceiveVoid());
    tags.AddTags(u"T", items);
    tags.onRead = [this](const std::u16string& id) {
      tags.PublishLong(id, ++counter);
      return true;
    };
    std::vector<std::u16string> ids;
    std::vector<OPCITEMDEF> definitions;
    for (int i = 0; i < items; ++i) ids.push_back(nx::opc::testing::ChangingTagDatabase::Name(u"T", i));
    for (int i = 0; i < items; ++i)
      definitions.push_back(
          OPCITEMDEF{nullptr, ids[i].data(), TRUE, static_cast<OPCHANDLE>(i), 0, nullptr, VT_EMPTY, 0});
    OPCHANDLE groupHandle = 0;
    DWORD revised = 0;
    ComPtr<IOPCItemMgt> group;
    server->AddGroup(nullptr, TRUE, 1000, 1, nullptr, nullptr, 0, &groupHandle, &revised, IID_IOPCItemMgt,
                     reinterpret_cast<LPUNKNOWN*>(group.Receive()));
    OPCITEMRESULT* results = nullptr;
    HRESULT* errors = nullptr;
    group->AddItems(static_cast<DWORD>(items), definitions.data(), &results, &errors);
    for (int i = 0; i < items; ++i) handles.push_back(results[i].hServer);
    CoTaskMemFree(results);
    CoTaskMemFree(errors);
    group->QueryInterface(IID_IOPCSyncIO, io.ReceiveVoid());
    itemMgt = std::move(group);
  }
  ~Server() {
    io.Reset();
    itemMgt.Reset();
    server.Reset();
    module.reset();
    CoUninitialize();
    std::filesystem::remove(file);
  }

  void Read(OPCDATASOURCE source) {
    OPCITEMSTATE* states = nullptr;
    HRESULT* errors = nullptr;
    io->Read(source, static_cast<DWORD>(handles.size()), handles.data(), &states, &errors);
    for (std::size_t i = 0; i < handles.size(); ++i) VariantClear(&states[i].vDataValue);
    CoTaskMemFree(states);
    CoTaskMemFree(errors);
  }

  std::filesystem::path file;
  nx::opc::testing::ChangingTagDatabase tags;
  nx::opc::testing::FakeApplication app;
  std::unique_ptr<nx::opc::CRuntimeOpcModule> module;
  ComPtr<IOPCServer> server;
  ComPtr<IOPCItemMgt> itemMgt;
  ComPtr<IOPCSyncIO> io;
  std::vector<OPCHANDLE> handles;
  LONG counter = 0;
};

void BM_SyncRead(benchmark::State& state) {
  const auto source = static_cast<OPCDATASOURCE>(state.range(0));
  const int items = static_cast<int>(state.range(1));
  Server server(items);
  server.Read(OPC_DS_DEVICE);  // first values
  for (auto _ : state) server.Read(source);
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
