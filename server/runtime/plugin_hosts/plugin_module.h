// One plug-in module as a host holds it: loaded by name, its entry points bound in the
// host's order, and every call into it guarded.
//
// Guarded calls: an exception thrown by the plug-in is caught and logged (event 1960) and
// the call counts as failed. Start and stop calls run on a worker thread and are waited for
// at most the call time limit, the waiting thread serving the messages other threads send to
// its windows meanwhile (a plug-in stopping closes the window it opened on that thread): a
// call still running then is logged (event 1961), left running with the objects it uses,
// and the module is marked hung: it is never called again and never unloaded, so that the
// running call keeps its code and data.
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>

#include "platform/mfc/cstring.h"
#include "platform/win/types.h"
#include "server/model/driver_host/library_holder.h"

namespace nx::plugins {

// How long a start or stop call may take; 30 seconds unless a test sets another limit.
DWORD GetCallTimeLimitMs();
void SetCallTimeLimitMs(DWORD limitMs);

class PlugInModule {
 public:
  // `displayName` names the plug-in in every event.
  explicit PlugInModule(const WCHAR* displayName);
  // Unloads the module unless a call into it hangs.
  ~PlugInModule();
  PlugInModule(const PlugInModule&) = delete;
  PlugInModule& operator=(const PlugInModule&) = delete;

  // Loads the module by path (or bare name). A module that is not there fails silently; a
  // file that the loader refuses logs event 1963.
  bool Load(const WCHAR* fileName);
  // Binds one entry; a missing one logs event 1962 and unloads the module. Bind in the
  // host's order and stop at the first failure.
  template <typename Function>
  bool Bind(const char* name, Function& entry) {
    if (m_library->GetProc(name, &entry)) return true;
    ReportMissingEntry(name);
    Free();
    return false;
  }
  // Looks an optional entry up: nothing is logged or unloaded when it is missing.
  template <typename Function>
  bool Find(const char* name, Function& entry) {
    return m_library->GetProc(name, &entry);
  }
  // Unloads the module unless a call into it hangs.
  void Free();

  bool IsLoaded() const { return m_library->IsLoaded() && !m_hung.load(); }
  bool IsHung() const { return m_hung.load(); }
  const CString& GetDisplayName() const { return m_displayName; }

  // Calls on this thread. Nothing when the module is not loaded or hung or the call threw. A
  // call without a result answers 1 when it returned.
  template <typename Call>
  auto Invoke(const char* entry, Call call) {
    auto valued = Valued(std::move(call));
    using Result = std::invoke_result_t<decltype(valued)>;
    if (!IsLoaded()) return std::optional<Result>();
    try {
      return std::optional<Result>(valued());
    } catch (...) {
      ReportFailure(entry);
      return std::optional<Result>();
    }
  }

  // Calls on a worker thread and waits at most the call time limit. `keepAlive` holds what
  // the call uses besides the module (the callback objects) for as long as it runs.
  template <typename Call>
  auto InvokeBounded(const char* entry, Call call, std::shared_ptr<void> keepAlive) {
    auto valued = Valued(std::move(call));
    using Result = std::invoke_result_t<decltype(valued)>;
    if (!IsLoaded()) return std::optional<Result>();
    auto result = std::make_shared<std::optional<Result>>();
    const Outcome outcome =
        RunBounded([valued = std::move(valued), result]() mutable { *result = valued(); }, std::move(keepAlive));
    if (outcome == Outcome::Returned) return *result;
    if (outcome == Outcome::Threw) ReportFailure(entry);
    if (outcome == Outcome::Hung) ReportHung(entry);
    return std::optional<Result>();
  }

 private:
  enum class Outcome { Returned, Threw, Hung };

  // The call as one with a result: 1 for a call that has none.
  template <typename Call>
  static auto Valued(Call call) {
    if constexpr (std::is_void_v<std::invoke_result_t<Call>>) {
      return [call = std::move(call)]() mutable {
        call();
        return 1;
      };
    } else {
      return call;
    }
  }

  Outcome RunBounded(std::function<void()> call, std::shared_ptr<void> keepAlive);
  void ReportMissingEntry(const char* entry) const;
  void ReportFailure(const char* entry) const;
  void ReportHung(const char* entry);

  CString m_displayName;
  std::shared_ptr<CDynamicLibrary> m_library;
  std::atomic<bool> m_hung{false};
};

}  // namespace nx::plugins
