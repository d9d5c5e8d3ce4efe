// The data logger runtime's executive: the work of one run of the executive thread. It
// publishes the "_Tablogger" group counters, loads the configuration file and reloads it
// once whenever the file's last-write time changes (earlier or later) and then holds still
// for a tick, and counts the groups
// every 250 ms. A stop shuts the log groups and data sources down and withdraws the
// runtime's items from the server's namespace.
#pragma once

#include <array>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "plugins/tablogger/runtime/config_location.h"
#include "plugins/tablogger/runtime/configuration_reader.h"
#include "plugins/tablogger/runtime/data_source_table.h"
#include "plugins/tablogger/runtime/event_pair.h"
#include "plugins/tablogger/runtime/runtime_namespace.h"

namespace nx::tablogger {

inline constexpr std::chrono::milliseconds kExecutiveTick{250};

class RuntimeExecutive {
 public:
  RuntimeExecutive(ILoggerHostCallback* callback, std::shared_ptr<ConfigLocation> location, std::u16string schemaPath,
                   std::shared_ptr<ConfigurationReader> reader);

  // The executive thread's body; returns after RequestQuit.
  void Run();
  void RequestQuit();
  // The next check of the file only re-reads its time: a reload comes one tick later.
  void NotifyConfigChanged();

  // An item of the runtime in the server's namespace (see RuntimeNamespace::AddItem).
  CTag* AddNamespaceItem(const std::u16string& group, const std::u16string& item, DATATYPE type, bool writable,
                         std::weak_ptr<InternalTagWriter> writer = {});
  CDataSourceTable& GetDataSources() { return m_dataSources; }
  ILoggerHostCallback* GetCallback() const { return m_callback; }
  // How many log groups run; read from any thread.
  size_t GetGroupCount() const { return m_groupCount.load(); }

 private:
  using FileTime = std::filesystem::file_time_type;

  std::optional<FileTime> ReadFileTime();
  bool AddToNamespace();
  bool Load();
  void InitializeRuntimeLogGroups(std::vector<std::shared_ptr<RuntimeLogGroup>> groups);
  void UpdateGroupCounts();
  void Shutdown();

  ILoggerHostCallback* m_callback;
  std::shared_ptr<ConfigLocation> m_location;
  std::u16string m_schemaPath;
  std::shared_ptr<ConfigurationReader> m_reader;
  RuntimeNamespace m_namespace;
  EventPair m_events;  // 0: quit, 1: configuration changed
  CDataSourceTable m_dataSources;
  std::vector<std::shared_ptr<RuntimeLogGroup>> m_groups;
  std::atomic<size_t> m_groupCount{0};
  // "_TriggeredGroupCount", "_NonTriggeredGroupCount", "_EnabledGroupCount",
  // "_DisabledGroupCount"; null until registered.
  std::array<CTag*, 4> m_counters{};
};

}  // namespace nx::tablogger
