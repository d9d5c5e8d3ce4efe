// The module loaded by the server's OPC DX host from a program folder: started with the
// project's ".dxconfig" file, it publishes its status tags in the host's tag tree, answers
// the configuration interface through the host and withdraws its tags when stopped.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "platform/opc/opc_dx.h"
#include "platform/paths/paths.h"
#include "server/model/tags/internal_tag.h"
#include "server/model/tags/value.h"
#include "server/runtime/plugin_hosts/dx_host.h"
#include "server/runtime/plugin_hosts/plugin_tag_tree.h"
#include "server/runtime/plugin_hosts/tests/plugin_test_support.h"

namespace nx::plugins::test {
namespace {

// Tests the condition before the deadline, so it runs at least once and a condition that already
// holds costs no wait.
template <typename Condition>
bool WaitFor(Condition condition) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!condition()) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return true;
}

// A missing tree or tag reads as empty text, which lets callers poll before the plug-in has made
// its tags. The cast requires that the path names an internal tag.
std::u16string TextOf(PlugInTagTree* tree, const WCHAR* path) {
  auto* tag = tree != nullptr ? static_cast<CInternalTag*>(tree->FindTag(path)) : nullptr;
  if (tag == nullptr) return {};
  CString text;
  CValue::ValueToText(tag->GetValue(), text);
  return std::u16string(static_cast<const WCHAR*>(text));
}

class DxModuleTest : public PlugInHostTest {
 protected:
  // Lays out the program folder before a test creates its host: the module linked under "plugins",
  // the settings that enable it, and the project path. The configuration file's name is that path
  // with ".dxconfig" added, so plant.opf gives plant.opf.dxconfig.
  DxModuleTest() : programFolder(nx::paths::FromOs(TempFolder().string() + "/")) {
    std::filesystem::create_directories(TempFolder() / "plugins");
    std::filesystem::create_symlink(NX_DXBRIDGE_MODULE_DIR "/dxbridge.dll", TempFolder() / "plugins" / "dxbridge.dll");
    WriteIni("[OPC DX]\nEnabled=1\n");
    project = (TempFolder() / "plant.opf").string();
    server.projectPath = nx::paths::FromOs(project).c_str();
  }
  ScopedFolder programFolder;
  std::string project;
  const CLSID clsid{0x12345678, 1, 2, {1, 2, 3, 4, 5, 6, 7, 8}};
};

TEST_F(DxModuleTest, TheHostRunsThePlugInAndSeesItsStatus) {
  CDXHost host(server, clsid);
  void* object = nullptr;
  // Before the start there is no engine to answer, so the host refuses the interface.
  EXPECT_EQ(host.QueryInterface(IID_IOPCConfiguration, &object), E_NOINTERFACE);
  host.Start();
  ASSERT_TRUE(host.IsStarted());
  PlugInTagTree* tree = host.GetRunningTagTree();
  // IsStarted does not mean that the status is out: the worker publishes it later, from its own
  // thread, so the document is awaited first.
  ASSERT_TRUE(WaitFor([&] {
    return TextOf(tree, u"DX.ServerStatus").find(u"<ServerState>noConfig</ServerState>") != std::u16string::npos;
  }));
  EXPECT_EQ(TextOf(tree, u"DX.ServerStatus.ServerState"), u"noConfig");
  EXPECT_TRUE(std::filesystem::exists(project + ".dxconfig"));
  ASSERT_EQ(host.QueryInterface(IID_IOPCConfiguration, &object), S_OK);
  static_cast<IOPCConfiguration*>(object)->Release();

  // Saved under a new name: the configuration follows.
  const std::string renamed = (TempFolder() / "renamed.opf").string();
  host.OnProjectRenamed(nx::paths::FromOs(renamed).c_str());
  EXPECT_TRUE(WaitFor([&] { return std::filesystem::exists(renamed + ".dxconfig"); }));

  host.Stop(false);
  EXPECT_FALSE(host.IsStarted());
  EXPECT_EQ(host.QueryInterface(IID_IOPCConfiguration, &object), E_NOINTERFACE);
  host.Start();
  ASSERT_TRUE(host.IsStarted()) << "started again with the same callbacks";
  // Asks the host for its tree again on each poll instead of using the pointer from the first run.
  EXPECT_TRUE(WaitFor([&] { return !TextOf(host.GetRunningTagTree(), u"DX.ServerStatus.ServerState").empty(); }));
  host.Stop(true);
}

}  // namespace
}  // namespace nx::plugins::test
