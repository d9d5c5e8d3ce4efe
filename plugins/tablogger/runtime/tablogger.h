// The data logger's runtime object, as the host drives it: Initialize starts the executive
// thread on the configuration file, OnConfigFileChange points it at a (new) file, Stop ends
// it. The operations of the configuration side give their neutral answers: the runtime
// opens no window and loads only through its executive thread. Stopping waits a bounded time; an executive that
// overruns is reported and left to finish detached, with everything it uses kept alive.
#pragma once

#include <chrono>
#include <memory>
#include <mutex>

#include "common/contract/plugin_host_callbacks.h"
#include "platform/sync/ordered_mutex.h"
#include "platform/sync/owned_thread.h"
#include "plugins/tablogger/runtime/config_location.h"
#include "plugins/tablogger/runtime/configuration_reader.h"
#include "plugins/tablogger/runtime/messages.h"
#include "plugins/tablogger/runtime/runtime_executive.h"

namespace nx::tablogger {

inline constexpr std::chrono::milliseconds kExecutiveStopBound{10000};

class CTablogger final : public ITabloggerObject {
 public:
  // Without a reader, configurations are read as holding no log groups.
  explicit CTablogger(std::shared_ptr<ConfigurationReader> reader = nullptr);
  ~CTablogger();
  CTablogger(const CTablogger&) = delete;
  CTablogger& operator=(const CTablogger&) = delete;

  // True while at least one log group runs; the runtime never has unsaved changes.
  int HasContent(int* modified) override;
  int OpenWindow(HWND*, const WCHAR*, const CLSID*) override { return 0; }
  // Starts the executive thread; the number is not used.
  int Initialize(const WCHAR* configPath, const WCHAR* schemaPath, int number) override;
  void Stop() override;
  // "Tablogger Runtime".
  const WCHAR* GetTitle() override { return m_title.Get(); }
  int Load(const WCHAR*) override { return 0; }
  int Save(const WCHAR*) override { return 0; }
  // The path becomes the configuration path; the file is checked again one tick later.
  void OnConfigFileChange(const WCHAR* configPath, int reload) override;
  void AddEvent(const WCHAR*, const WCHAR*, int) override {}

 private:
  std::shared_ptr<ConfigurationReader> m_reader;
  LazyPlugInText m_title{kTextRuntimeTitle};
  std::shared_ptr<ConfigLocation> m_location = std::make_shared<ConfigLocation>();
  nx::sync::OrderedMutex m_lock{nx::sync::LockLevel::kLoggerPlugin};
  std::shared_ptr<RuntimeExecutive> m_executive;
  nx::sync::OwnedThread m_thread;
};

}  // namespace nx::tablogger
