// The OPC DX plug-in inside the application, on the default project with "OPC DX" enabled:
// its tags stand under "DX", an OPC client reads the server status document there, and a DX
// connection configured through the server's OPC object copies one tag into another.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "platform/com/bstr.h"
#include "platform/com/class_registry.h"
#include "platform/com/com_ptr.h"
#include "platform/com/guid.h"
#include "platform/com/task_memory.h"
#include "platform/opc/opc_dx.h"
#include "platform/paths/paths.h"
#include "tests/end_to_end/dx_configuration.h"
#include "tests/end_to_end/nexhost_fixture.h"
#include "tests/end_to_end/opc_group_client.h"

namespace nx::app::test {
namespace {

using namespace std::chrono_literals;

std::u16string ReadText(OpcGroupClient& client, OPCHANDLE item) {
  OPCITEMSTATE state{};
  if (client.Read(item, OPC_DS_DEVICE, &state) != S_OK) return {};
  std::u16string text;
  if (state.vDataValue.vt == VT_BSTR && state.vDataValue.bstrVal != nullptr) text = state.vDataValue.bstrVal;
  VariantClear(&state.vDataValue);
  return text;
}

TEST(NexhostDxTest, AnOpcClientReadsTheServerStatusDocument) {
  ProgramFolder folder(true, "[OPC DX]\nEnabled=1\n");
  paths::ScopedProgramFolder programFolder(paths::FromOs(folder.Path().string()));
  InProcessServer server;
  ASSERT_TRUE(server.started);
  ASSERT_TRUE(server.app.IsReady());
  {
    OpcGroupClient client(server.app.GetAppClsid());
    const std::vector<OPCHANDLE> items =
        client.AddItems({{u"DX.ServerStatus"}, {u"DX.ServerStatus.ServerState"}, {u"DX.ServerStatus.MaxQueueSize"}});
    ASSERT_EQ(items.size(), 3u) << "the plug-in's tags are items of the server";
    std::u16string document;
    const auto end = std::chrono::steady_clock::now() + 10s;
    while (std::chrono::steady_clock::now() < end) {
      document = ReadText(client, items[0]);
      if (document.find(u"<ServerState>") != std::u16string::npos) break;
      std::this_thread::sleep_for(20ms);
    }
    EXPECT_TRUE(document.starts_with(u"<?xml version=\"1.0\" encoding=\"utf-16\"?><DXServerStatus"))
        << std::string(document.begin(), document.end());
    EXPECT_NE(document.find(u"<ServerState>noConfig</ServerState>"), std::u16string::npos);
    EXPECT_EQ(ReadText(client, items[1]), u"noConfig");
    EXPECT_EQ(client.RemoveGroup(), S_OK);
  }
}

// A DX connection whose source server is this server copies a simulator tag into a memory
// tag, set up through the server's OPC object as a DX configuration client does, and runs
// again when the server starts again on the project.
TEST(NexhostDxTest, AConnectionFromThisServerCopiesASimulatorTagIntoAMemoryTag) {
  ProgramFolder folder(true, "[OPC DX]\nEnabled=1\n");
  paths::ScopedProgramFolder programFolder(paths::FromOs(folder.Path().string()));
  // A project of the test's own: the configuration file is saved beside it.
  const std::filesystem::path project = CopyDefaultProject(folder, "dx.opf");
  auto server = std::make_unique<InProcessServer>(std::vector<std::string>{project.string()});
  ASSERT_TRUE(server->started);
  ASSERT_TRUE(server->app.IsReady());
  const CLSID clsid = server->app.GetAppClsid();
  com::ComPtr<IOPCServer> opc;
  ASSERT_EQ(CoCreateInstance(clsid, nullptr, CLSCTX_ALL, IID_IOPCServer, opc.ReceiveVoid()), S_OK);
  com::ComPtr<IOPCConfiguration> config;
  ASSERT_EQ(opc->QueryInterface(IID_IOPCConfiguration, config.ReceiveVoid()), S_OK);

  std::u16string serverName = u"This";
  ASSERT_EQ(AddSourceServer(*config.Get(), serverName, LocalServerUrl(clsid)), S_OK);

  std::u16string name = u"Copy";
  std::u16string path = u"/Plant";
  LPWSTR paths[] = {path.data()};
  std::u16string target = u"Memory.Setpoints.Setpoint";
  std::u16string sourceItem = u"Simulator.Functions.Ramp";
  OpcDxConnection connection{};
  connection.dwMask = OpcDxMask_Name | OpcDxMask_BrowsePaths | OpcDxMask_TargetItemName | OpcDxMask_SourceServerName |
                      OpcDxMask_SourceItemName | OpcDxMask_UpdateRate | OpcDxMask_DefaultSourceItemConnected |
                      OpcDxMask_DefaultTargetItemConnected;
  connection.szName = name.data();
  connection.dwBrowsePathCount = 1;
  connection.pszBrowsePaths = paths;
  connection.szTargetItemName = target.data();
  connection.szSourceServerName = serverName.data();
  connection.szSourceItemName = sourceItem.data();
  connection.dwUpdateRate = 100;
  connection.bDefaultSourceItemConnected = TRUE;
  connection.bDefaultTargetItemConnected = TRUE;
  OpcDxGeneralResponse response{};
  const HRESULT added = config->AddDXConnections(1, &connection, &response);
  EXPECT_EQ(TakeEntry(added, response), S_OK);

  {
    OpcGroupClient client(clsid);
    const std::vector<OPCHANDLE> items = client.AddItems(
        {{u"Memory.Setpoints.Setpoint"}, {u"DX.DXConnectionsRoot.Plant.Copy.Status.DXConnectionState"}});
    ASSERT_EQ(items.size(), 2u);
    // The ramp rises in steps of 0.5: two different copies show values arriving.
    std::vector<double> seen;
    const auto end = std::chrono::steady_clock::now() + 20s;
    while (std::chrono::steady_clock::now() < end && seen.size() < 2) {
      OPCITEMSTATE state{};
      if (client.Read(items[0], OPC_DS_DEVICE, &state) == S_OK) {
        VARIANT number;
        VariantInit(&number);
        if (SUCCEEDED(VariantChangeType(&number, &state.vDataValue, 0, VT_R8)) && number.dblVal > 0 &&
            (seen.empty() || seen.back() != number.dblVal)) {
          seen.push_back(number.dblVal);
        }
        VariantClear(&state.vDataValue);
      }
      std::this_thread::sleep_for(50ms);
    }
    EXPECT_EQ(seen.size(), 2u) << "the memory tag follows the ramp";
    EXPECT_EQ(ReadText(client, items[1]), u"operational");
    EXPECT_EQ(client.RemoveGroup(), S_OK);
  }
  config.Reset();
  opc.Reset();
  server.reset();
  // The connection was saved with the project's configuration and runs again after a restart
  // (its tags come once the plug-in has read the file).
  server = std::make_unique<InProcessServer>(std::vector<std::string>{project.string()});
  ASSERT_TRUE(server->started);
  std::u16string state;
  const auto end = std::chrono::steady_clock::now() + 20s;
  while (std::chrono::steady_clock::now() < end && state != u"operational") {
    OpcGroupClient client(server->app.GetAppClsid());
    const std::vector<OPCHANDLE> items =
        client.AddItems({{u"DX.DXConnectionsRoot.Plant.Copy.Status.DXConnectionState"}});
    if (items.size() == 1) state = ReadText(client, items[0]);
    client.RemoveGroup();
    std::this_thread::sleep_for(100ms);
  }
  EXPECT_EQ(state, u"operational");
  server.reset();
}

}  // namespace
}  // namespace nx::app::test
