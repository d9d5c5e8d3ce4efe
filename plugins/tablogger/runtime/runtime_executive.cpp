#include "plugins/tablogger/runtime/runtime_executive.h"

#include <fstream>
#include <utility>

#include "common/contract/plugin_host_callbacks.h"
#include "platform/paths/paths.h"
#include "platform/text/compare.h"
#include "plugins/tablogger/runtime/messages.h"

namespace nx::tablogger {
namespace {

constexpr size_t kQuitEvent = 0;
constexpr size_t kConfigChangedEvent = 1;

enum Counter : size_t { kTriggered, kNonTriggered, kEnabled, kDisabled };
constexpr std::array<UINT, 4> kCounterNames{kTextTriggeredGroupCount, kTextNonTriggeredGroupCount,
                                            kTextEnabledGroupCount, kTextDisabledGroupCount};

}  // namespace

RuntimeExecutive::RuntimeExecutive(ILoggerHostCallback* callback, std::shared_ptr<ConfigLocation> location,
                                   std::u16string schemaPath, std::shared_ptr<ConfigurationReader> reader)
    : m_callback(callback),
      m_location(std::move(location)),
      m_schemaPath(std::move(schemaPath)),
      m_reader(std::move(reader)),
      m_namespace(callback, PlugInText(kTextNamespaceGroup)) {}

void RuntimeExecutive::RequestQuit() { m_events.Set(kQuitEvent); }

void RuntimeExecutive::NotifyConfigChanged() { m_events.Set(kConfigChangedEvent); }

CTag* RuntimeExecutive::AddNamespaceItem(const std::u16string& group, const std::u16string& item, DATATYPE type,
                                         bool writable, std::weak_ptr<InternalTagWriter> writer) {
  return m_namespace.AddItem(group, item, type, writable, std::move(writer));
}

std::optional<RuntimeExecutive::FileTime> RuntimeExecutive::ReadFileTime() {
  const std::string path = nx::paths::ToOs(m_location->Get());
  if (!std::ifstream(path, std::ios::binary).is_open()) return std::nullopt;
  std::error_code error;
  const FileTime time = std::filesystem::last_write_time(path, error);
  if (error) return std::nullopt;
  return time;
}

void RuntimeExecutive::Run() {
  AddToNamespace();
  std::optional<FileTime> loaded;
  std::optional<FileTime> checked = ReadFileTime();
  if (checked.has_value()) {
    loaded = checked;
    Load();
  }
  for (;;) {
    const auto woken = m_events.Wait(kExecutiveTick);
    if (woken == kQuitEvent) {
      Shutdown();
      std::lock_guard lock(m_namespace.Lock());
      m_namespace.RemoveAll();
      m_counters = {};
      return;
    }
    if (woken == kConfigChangedEvent) {
      checked.reset();
      continue;
    }
    UpdateGroupCounts();
    // A time that still moves belongs to a file being written: it is loaded once it holds
    // still for a tick, so that each change is read once and whole.
    if (checked.has_value() && checked != loaded) {
      if (const auto now = ReadFileTime(); now == checked) {
        loaded = now;
        Load();
      }
    }
    checked = ReadFileTime();
  }
}

bool RuntimeExecutive::AddToNamespace() {
  if (m_callback == nullptr) return false;
  const std::u16string group = PlugInText(kTextNamespaceGroup);
  if (m_callback->CreateGroupPath(group.c_str()) == FALSE) return false;
  for (size_t counter = 0; counter < kCounterNames.size(); ++counter) {
    CTag* tag = AddNamespaceItem(group, PlugInText(kCounterNames[counter]), DATATYPE_LONG, false);
    m_counters[counter] = tag;
    if (tag == nullptr) return false;
    m_callback->SetDWord(tag, 0);
  }
  return true;
}

bool RuntimeExecutive::Load() {
  Shutdown();
  std::vector<std::shared_ptr<RuntimeLogGroup>> groups;
  std::u16string error;
  if (m_reader->Read(m_location->Get(), m_schemaPath, *this, groups, error) < 0) {
    LogMsg(kMsgRuntimeFailedToInitialize, error.c_str());
    return false;
  }
  std::lock_guard lock(m_namespace.Lock());
  m_namespace.ClearInUse();
  InitializeRuntimeLogGroups(std::move(groups));
  return true;
}

void RuntimeExecutive::InitializeRuntimeLogGroups(std::vector<std::shared_ptr<RuntimeLogGroup>> groups) {
  AddToNamespace();
  m_groups.clear();
  for (auto& group : groups) {
    const std::u16string name = group->GetName();
    bool taken = false;
    for (const auto& kept : m_groups) taken = taken || nx::text::CompareNoCase(kept->GetName(), name) == 0;
    if (!taken) m_groups.push_back(std::move(group));
  }
  m_groupCount.store(m_groups.size());
  m_namespace.Prune();
  for (const auto& group : m_groups) group->Initialize();
  for (const auto& group : m_groups) group->Start();
}

void RuntimeExecutive::UpdateGroupCounts() {
  if (m_callback == nullptr) return;
  DWORD triggered = 0;
  DWORD enabled = 0;
  for (const auto& group : m_groups) {
    if (group->IsTriggered()) ++triggered;
    if (group->IsEnabled()) ++enabled;
  }
  const auto total = static_cast<DWORD>(m_groups.size());
  const std::array<DWORD, 4> values{triggered, total - triggered, enabled, total - enabled};
  for (size_t counter = 0; counter < values.size(); ++counter) {
    if (m_counters[counter] != nullptr) m_callback->SetDWord(m_counters[counter], values[counter]);
  }
}

void RuntimeExecutive::Shutdown() {
  m_dataSources.Shutdown();
  m_groups.clear();
  m_groupCount.store(0);
}

}  // namespace nx::tablogger
