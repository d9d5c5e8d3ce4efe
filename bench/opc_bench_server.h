// An OPC server module over a tag database whose devices answer at once, with one active
// group of n items, for the benchmarks of a group's I/O interfaces: every device read is
// answered during the call with a new value, every write completes successfully.
#pragma once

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

namespace nx::bench {

class OpcBenchServer {
 public:
  // `name` names the registry file of the run.
  OpcBenchServer(const char* name, int items) {
    m_file = std::filesystem::temp_directory_path() / (std::string(name) + ".reg");
    std::filesystem::remove(m_file);
    const std::string narrow = m_file.string();
    registry::UseStoreFile(std::u16string(narrow.begin(), narrow.end()));
    CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    m_module = std::make_unique<opc::CRuntimeOpcModule>(kServer, false, m_tags, m_app, u"/opt/nexhost/nexhost",
                                                        opc::ProgramVersion{1, 0, 0});
    m_module->Start();
    CoCreateInstance(kServer, nullptr, CLSCTX_SERVER, IID_IOPCServer, m_server.ReceiveVoid());
    m_tags.AddTags(u"T", items);
    m_tags.onRead = [this](const std::u16string& id) {
      m_tags.PublishLong(id, ++m_counter);
      return true;
    };
    m_tags.CompleteWrites();
    std::vector<std::u16string> ids;
    std::vector<OPCITEMDEF> definitions;
    for (int i = 0; i < items; ++i) ids.push_back(opc::testing::ChangingTagDatabase::Name(u"T", i));
    for (int i = 0; i < items; ++i)
      definitions.push_back(
          OPCITEMDEF{nullptr, ids[i].data(), TRUE, static_cast<OPCHANDLE>(i), 0, nullptr, VT_EMPTY, 0});
    OPCHANDLE groupHandle = 0;
    DWORD revised = 0;
    m_server->AddGroup(nullptr, TRUE, 1000, 1, nullptr, nullptr, 0, &groupHandle, &revised, IID_IOPCItemMgt,
                       reinterpret_cast<LPUNKNOWN*>(m_group.Receive()));
    OPCITEMRESULT* results = nullptr;
    HRESULT* errors = nullptr;
    m_group->AddItems(static_cast<DWORD>(items), definitions.data(), &results, &errors);
    for (int i = 0; i < items; ++i) handles.push_back(results[i].hServer);
    CoTaskMemFree(results);
    CoTaskMemFree(errors);
  }
  ~OpcBenchServer() {
    m_group.Reset();
    m_server.Reset();
    m_module.reset();
    CoUninitialize();
    std::filesystem::remove(m_file);
  }
  OpcBenchServer(const OpcBenchServer&) = delete;
  OpcBenchServer& operator=(const OpcBenchServer&) = delete;

  // One of the group's interfaces; the caller releases it before the server goes.
  template <typename Interface>
  com::ComPtr<Interface> Get(REFIID iid) {
    com::ComPtr<Interface> result;
    m_group->QueryInterface(iid, result.ReceiveVoid());
    return result;
  }

  std::vector<OPCHANDLE> handles;

 private:
  static constexpr CLSID kServer{0x5C1D0A7A, 0x1234, 0x4F00, {0x9A, 0x10, 0x00, 0x11, 0x22, 0x33, 0x44, 0x58}};

  std::filesystem::path m_file;
  opc::testing::ChangingTagDatabase m_tags;
  opc::testing::FakeApplication m_app;
  std::unique_ptr<opc::CRuntimeOpcModule> m_module;
  com::ComPtr<IOPCServer> m_server;
  com::ComPtr<IOPCItemMgt> m_group;
  LONG m_counter = 0;
};

}  // namespace nx::bench
