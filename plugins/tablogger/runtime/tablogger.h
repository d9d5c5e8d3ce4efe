// The data logger's runtime object, as the host drives it: Initialize starts the executive
// thread on the configuration file, OnConfigFileChange points it at a (new) file, Stop ends
// it. Stopping waits a bounded time; an executive that overruns is reported and left to
// finish detached, with everything it uses kept alive.
#pragma once

#include <chrono>
#include <memory>
#include <mutex>

#include "common/contract/plugin_host_callbacks.h"
#include "plugins/tablogger/runtime/bounded_thread.h"
#include "plugins/tablogger/runtime/config_location.h"
#include "plugins/tablogger/runtime/configuration_reader.h"
#include "plugins/tablogger/runtime/runtime_executive.h"

namespace nx::tablogger {

inline constexpr std::chrono::milliseconds kExecutiveStopBound{10000};

class CTablogger final : public ITabloggerRuntime {
 public:
  // Without a reader, configurations are read as holding no log groups.
  explicit CTablogger(std::shared_ptr<ConfigurationReader> reader = nullptr);
  ~CTablogger();
  CTablogger(const CTablogger&) = delete;
  CTablogger& operator=(const CTablogger&) = delete;

  // Starts the executive thread; the number is not used.
  int Initialize(const WCHAR* configPath, const WCHAR* schemaPath, int limit) override;
  void Stop() override;
  // The path becomes the configuration path; the file is checked again one tick later.
  void OnConfigFileChange(const WCHAR* configPath, int moved) override;

 private:
  std::shared_ptr<ConfigurationReader> m_reader;
  std::shared_ptr<ConfigLocation> m_location = std::make_shared<ConfigLocation>();
  std::mutex m_lock;
  std::shared_ptr<RuntimeExecutive> m_executive;
  BoundedThread m_thread;
};

}  // namespace nx::tablogger
