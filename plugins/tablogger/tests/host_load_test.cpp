// The plug-in module loaded by the server's data logger host from a program folder: both
// halves connect, the runtime publishes its "_Tablogger" counters at 0 in the host's tag
// tree, and a stop withdraws them.
#include <gtest/gtest.h>

#include "plugins/tablogger/tests/fake_log_group.h"
#include "server/model/tags/internal_tag.h"
#include "server/runtime/plugin_hosts/plugin_tag_tree.h"
#include "server/runtime/plugin_hosts/tablogger_host.h"
#include "server/runtime/plugin_hosts/tests/plugin_test_support.h"

namespace nx::plugins::test {
namespace {

using nx::tablogger::test::WaitFor;

class TabloggerModuleTest : public PlugInHostTest {
 protected:
  TabloggerModuleTest() : programFolder(nx::paths::FromOs(TempFolder().string() + "/")) {
    std::filesystem::create_directories(TempFolder() / "plugins");
    std::filesystem::create_symlink(NX_TABLOGGER_MODULE_DIR "/tablogger.dll",
                                    TempFolder() / "plugins" / "tablogger.dll");
  }
  ScopedFolder programFolder;
  CLSID clsid{};
};

TEST_F(TabloggerModuleTest, TheHostRunsThePlugInAndSeesItsCounters) {
  CTabloggerHost host(server, clsid);
  host.Start();
  ASSERT_TRUE(host.IsConnected());
  PlugInTagTree* tree = host.GetRunningTagTree();
  ASSERT_NE(tree, nullptr);
  const WCHAR* counters[] = {u"_Tablogger._TriggeredGroupCount", u"_Tablogger._NonTriggeredGroupCount",
                             u"_Tablogger._EnabledGroupCount", u"_Tablogger._DisabledGroupCount"};
  ASSERT_TRUE(WaitFor([&] { return tree->FindTag(counters[3]) != nullptr; })) << "the executive thread runs";
  for (const WCHAR* counter : counters) {
    auto* tag = static_cast<CInternalTag*>(tree->FindTag(counter));
    ASSERT_NE(tag, nullptr);
    EXPECT_EQ(tag->GetValue().GetDWord(), 0u);
  }
  host.Stop(false);
  EXPECT_FALSE(host.IsConnected());
  EXPECT_EQ(host.GetRunningTagTree(), nullptr);
  host.Start();
  ASSERT_TRUE(host.IsConnected()) << "connecting again with the same callbacks";
  EXPECT_TRUE(WaitFor([&] { return host.GetRunningTagTree()->FindTag(counters[0]) != nullptr; }));
  host.Stop(true);
}

}  // namespace
}  // namespace nx::plugins::test
