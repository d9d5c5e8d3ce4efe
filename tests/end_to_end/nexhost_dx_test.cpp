// The OPC DX plug-in inside the application, on the default project with "OPC DX" enabled:
// its tags stand under "DX" and an OPC client reads the server status document there.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "platform/com/bstr.h"
#include "platform/paths/paths.h"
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

}  // namespace
}  // namespace nx::app::test
