#include "plugins/tablogger/tests/log_group_rig.h"

#include <stdlib.h>

#include <fstream>

#include "plugins/tablogger/config/data_map.h"
#include "plugins/tablogger/runtime/host_connection.h"
#include "plugins/tablogger/runtime/messages.h"
#include "tests/support/odbc_rows.h"

namespace nx::tablogger::test {

std::unique_ptr<nx::test::PostgresServer> DataSources::s_postgres;
std::unique_ptr<TempFolder> DataSources::s_folder;

void DataSources::SetUp() {
  s_postgres = std::make_unique<nx::test::PostgresServer>(m_durability);
  s_folder = std::make_unique<TempFolder>();
  const std::string lite = s_folder->Os("log.sqlite").string();
  std::filesystem::create_directory(SmallDiskFolder());
  std::string separate;
  for (int index = 0; index < kSeparatePostgresSources; ++index)
    separate += s_postgres->DataSourceSection("pg" + std::to_string(index));
  nx::test::UseOdbcIni(
      *s_folder,
      "[lite]\nDriver=SQLite3\nDatabase=" + lite + "\n[lite_impatient]\nDriver=SQLite3\nTimeout=200\nDatabase=" + lite +
          "\n[lite_small]\nDriver=SQLite3\nDatabase=" + (SmallDiskFolder() / "log.sqlite").string() + "\n" +
          s_postgres->DataSourceSection("pg") + s_postgres->DataSourceSection("pg_ro") + "ReadOnly=1\n" + separate +
          "[deadpg]\nDriver=PostgreSQL Unicode\nServername=127.0.0.1\nPort=1\nDatabase=nexdb\n",
      "");
}

std::u16string DataSources::SeparatePostgres(int index) {
  const std::string name = "pg" + std::to_string(index);
  return {name.begin(), name.end()};
}

void DataSources::TearDown() {
  s_postgres.reset();
  s_folder.reset();
}

std::string DataSources::SqlitePath() { return s_folder->Os("log.sqlite").string(); }

std::filesystem::path DataSources::SmallDiskFolder() { return s_folder->Os("small"); }

namespace {

void SignalPostgres(const char* signal) {
  std::ifstream pidFile(DataSources::Postgres().Folder().Os("data/postmaster.pid"));
  long pid = 0;
  if (!(pidFile >> pid) || pid <= 0) return;
  const std::string postmaster = std::to_string(pid);
  const std::string command =
      std::string("kill -") + signal + " " + postmaster + " $(pgrep -P " + postmaster + ") 2>/dev/null";
  if (std::system(command.c_str()) != 0) ADD_FAILURE() << command;
}

}  // namespace

void FreezePostgres() { SignalPostgres("STOP"); }
void ThawPostgres() { SignalPostgres("CONT"); }

Rows Query(const std::u16string& dataSource, const std::u16string& sql) {
  nx::odbc::Connection connection;
  if (!connection.Open({dataSource, u"postgres", u"", 5})) {
    ADD_FAILURE() << "cannot connect";
    return {};
  }
  return nx::test::QueryRows(connection, sql);
}

CConfigTrigger AlwaysTrigger(bool logOnEvent, bool startSnapshot) {
  CConfigTrigger trigger;
  trigger.StartTime = trigger.StopTime = {0, 0, 0};
  trigger.LogOnEvent = logOnEvent;
  trigger.StartSnapshot = startSnapshot;
  return trigger;
}

CConfigLogGroup MakeGroup(const std::u16string& name, const std::u16string& dataSource, const std::u16string& table,
                          bool narrow, const std::vector<std::u16string>& items, const CConfigTrigger& trigger,
                          int32_t autoGenerate) {
  CConfigLogGroup group;
  group.Name = name.c_str();
  group.DataSource = dataSource.c_str();
  group.User = u"postgres";
  group.TableName = table.c_str();
  group.AutoGenerateTable = kCreateTableEachEnable;  // the default data map names the columns
  group.DataSourceTimerTickThrottleMs = 10;
  group.LocalTimestamps = false;
  for (const auto& id : items) {
    CConfigLogItem item;
    item.ItemID = id.c_str();
    item.DataType = VT_I4;
    item.UpdateRateMS = 100;
    group.Items.push_back(item);
  }
  const E_DBMSKIND kind = GetDbmsKind(dataSource.c_str());
  SetTableFormat(group, narrow ? TableFormat::Narrow : TableFormat::Wide, kind);
  group.AutoGenerateTable = autoGenerate;
  group.Triggers = {trigger};
  return group;
}

LogGroupRig::LogGroupRig() : m_runtime(&host, std::make_shared<ConfigLocation>(), u"", nullptr) {
  fn_ConnectRuntime(&host);
}

LogGroupRig::~LogGroupRig() { m_runtime.GetDataSources().Shutdown(); }

std::shared_ptr<CLogGroup> LogGroupRig::Run(const CConfigLogGroup& configuration) {
  auto group = MakeLogGroup(configuration, m_runtime);
  group->Initialize();
  group->Start();
  return group;
}

bool LogGroupRig::HasMessage(UINT id, const std::u16string& part) {
  std::u16string text = PlugInText(id);
  const size_t cut = text.find(u'%');
  text = text.substr(0, cut);
  for (const LoggedMessage& message : host.Messages()) {
    if (message.text.starts_with(text) && message.text.find(part) != std::u16string::npos) return true;
  }
  return false;
}

size_t LogGroupRig::MessageCount(const std::u16string& part) {
  size_t count = 0;
  for (const LoggedMessage& message : host.Messages()) count += message.text.find(part) != std::u16string::npos;
  return count;
}

}  // namespace nx::tablogger::test
