// The configuration side and the runtime on one configuration file, as the server runs them:
// a log group added through the configurator's operations and applied reaches the running
// runtime, which logs the server's values into SQLite through unixODBC.
#include <gtest/gtest.h>

#include "platform/paths/paths.h"
#include "plugins/tablogger/runtime/host_connection.h"
#include "plugins/tablogger/runtime/tablogger.h"
#include "plugins/tablogger/tests/fake_log_group.h"
#include "plugins/tablogger/tests/log_group_rig.h"
#include "plugins/tablogger/ui/tablogger_applet.h"
#include "tests/support/temp_folder.h"

namespace nx::tablogger::test {
namespace {

size_t RowCount(const std::u16string& table) {
  const Rows rows = Query(u"lite", u"SELECT COUNT(*) FROM " + table);
  return rows.empty() || rows[0].empty() ? 0 : std::stoul(paths::ToOs(rows[0][0]));
}

TEST(AppletToRuntimeTest, AGroupAppliedInTheConfiguratorIsLoggedByTheRunningRuntime) {
  TempFolder folder;
  const std::u16string config = folder.Wide("project.tablogger");
  const std::u16string schema = paths::FromOs(NX_TABLOGGER_SCHEMA);
  FakeLoggerHost host;
  nx::win::SimulatedTick tick{5000};
  const nx::win::ScopedTickSource tickScope{tick};
  ASSERT_EQ(fn_ConnectRuntime(&host), 1);
  Query(u"lite", u"DROP TABLE IF EXISTS applied");
  Query(u"lite",
        u"CREATE TABLE applied (id INTEGER PRIMARY KEY, _NAME VARCHAR(64), _VALUE VARCHAR(64), _QUALITY INTEGER, "
        u"_TIMESTAMP TIMESTAMP)");

  CTablogger runtime;
  ASSERT_EQ(runtime.Initialize(config.c_str(), schema.c_str(), -1), 1);
  CTabloggerApplet applet(folder.Wide("plugin"));
  ASSERT_EQ(applet.Initialize(config.c_str(), schema.c_str(), -1), 1);

  const CConfigLogGroup group =
      MakeGroup(u"Applied", u"lite", u"applied", true, {u"D.A", u"D.B"}, AlwaysTrigger(true, false));
  ASSERT_NE(applet.AddConfigLogGroup(&group), nullptr);
  EXPECT_TRUE(applet.IsModified());
  ASSERT_TRUE(applet.SaveConfiguration());
  EXPECT_FALSE(applet.IsModified());

  ASSERT_TRUE(WaitFor([&] { return runtime.HasContent(nullptr) != 0; }, std::chrono::seconds(10)))
      << "the runtime took up the applied file";
  // A group opens its table ten seconds after it starts.
  tick.Advance(kReopenIntervalMs + 1);
  ASSERT_TRUE(WaitFor([&] { return host.AddedItemCount(u"D.B") > 0; }));
  host.PushLong(u"D.A", 7);
  host.PushLong(u"D.B", 9);
  ASSERT_TRUE(WaitFor([&] { return RowCount(u"applied") == 2; }, std::chrono::seconds(10)));
  EXPECT_EQ(Query(u"lite", u"SELECT _NAME, _VALUE FROM applied ORDER BY id"), (Rows{{u"D.A", u"7"}, {u"D.B", u"9"}}));

  runtime.Stop();
  applet.Stop();
}

}  // namespace
}  // namespace nx::tablogger::test
