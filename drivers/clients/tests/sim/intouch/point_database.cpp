// The point database in place of the point-access and heap libraries (point_database.h).
#include "drivers/clients/tests/sim/intouch/point_database.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <mutex>
#include <utility>

#include "common/contract/itptacc_api.h"
#include "platform/sync/message_queue.h"
#include "platform/win/types.h"
#include "tests/sim/stand_in.h"

namespace nx::sim::intouch {
namespace {

using itptacc::Accessor;
using itptacc::Point;

struct PointValue {
  PointKind kind = PointKind::Integer;
  double number = 0;
  std::string text;
};

struct AccessorState {
  HWND window = nullptr;
  bool usable = true;
};

struct Handle {
  Accessor accessor = 0;
  std::string point;
  bool active = false;
  bool notify = false;
  std::map<int, LONG> extra;
};

// Numbers as the point kinds keep them.
double Stored(PointKind kind, double value) {
  switch (kind) {
    case PointKind::Discrete:
      return value != 0 ? 1 : 0;
    case PointKind::Integer:
      return static_cast<double>(static_cast<std::int32_t>(static_cast<std::int64_t>(value)));
    case PointKind::Real:
      return static_cast<double>(static_cast<float>(value));
    default:
      return value;
  }
}

class Database final : public Control {
 public:
  void Reset() override {
    std::lock_guard lock(m_mutex);
    m_points.clear();
    m_accessors.clear();
    m_handles.clear();
    m_running = true;
    m_heap = 0;
  }
  void AddPoint(const std::string& name, PointKind kind) override {
    std::lock_guard lock(m_mutex);
    m_points[name] = PointValue{kind, 0, {}};
  }
  void RemovePoint(const std::string& name) override {
    std::lock_guard lock(m_mutex);
    m_points.erase(name);
  }
  bool SetNumber(const std::string& name, double value) override {
    return Change(name, [&](PointValue& point) { point.number = Stored(point.kind, value); });
  }
  bool SetText(const std::string& name, const std::string& text) override {
    return Change(name, [&](PointValue& point) { point.text = text; });
  }
  double Number(const std::string& name) override {
    std::lock_guard lock(m_mutex);
    const auto found = m_points.find(name);
    return found == m_points.end() ? 0 : found->second.number;
  }
  std::string Text(const std::string& name) override {
    std::lock_guard lock(m_mutex);
    const auto found = m_points.find(name);
    return found == m_points.end() ? std::string() : found->second.text;
  }
  void SetRunning(bool running) override {
    std::lock_guard lock(m_mutex);
    m_running = running;
  }
  void LoseAccessors() override {
    std::lock_guard lock(m_mutex);
    for (auto& [id, state] : m_accessors) state.usable = false;
  }
  std::vector<HandleState> Handles() override {
    std::lock_guard lock(m_mutex);
    std::vector<HandleState> handles;
    for (const auto& [number, handle] : m_handles) {
      handles.push_back({number, handle.accessor, handle.point, handle.active, handle.notify});
    }
    return handles;
  }
  std::size_t OpenAccessors() override {
    std::lock_guard lock(m_mutex);
    return m_accessors.size();
  }
  int HeapRegistrations() override {
    std::lock_guard lock(m_mutex);
    return m_heap;
  }

  // ---- the library's functions, after the call site let them go on ----

  Accessor Init(HWND window) {
    std::lock_guard lock(m_mutex);
    if (!m_running) return 0;
    const Accessor id = m_nextAccessor++;
    m_accessors[id] = AccessorState{window, true};
    return id;
  }
  int Shutdown(Accessor accessor) {
    std::lock_guard lock(m_mutex);
    std::erase_if(m_handles, [&](const auto& entry) { return entry.second.accessor == accessor; });
    return m_accessors.erase(accessor) != 0 ? 1 : 0;
  }
  int Ok(Accessor accessor) {
    std::lock_guard lock(m_mutex);
    const auto found = m_accessors.find(accessor);
    return found != m_accessors.end() && found->second.usable ? 1 : 0;
  }
  Point Create(Accessor accessor, const char* name) {
    std::lock_guard lock(m_mutex);
    if (!Usable(accessor) || name == nullptr || m_points.find(name) == m_points.end()) return 0;
    const Point number = m_nextHandle++;
    m_handles[number] = Handle{accessor, name, false, false, {}};
    return number;
  }
  int Delete(Accessor accessor, Point point) {
    std::lock_guard lock(m_mutex);
    if (Find(accessor, point) == nullptr) return 0;
    m_handles.erase(point);
    return 1;
  }
  int Activate(Accessor accessor, Point point, bool notify) {
    std::lock_guard lock(m_mutex);
    Handle* handle = Find(accessor, point);
    if (handle == nullptr || m_points.find(handle->point) == m_points.end()) return 0;
    handle->active = true;
    handle->notify = notify;
    return 1;
  }
  int Deactivate(Accessor accessor, Point point) {
    std::lock_guard lock(m_mutex);
    Handle* handle = Find(accessor, point);
    if (handle == nullptr) return 0;
    handle->active = false;
    handle->notify = false;
    return 1;
  }
  int SetExtra(Accessor accessor, Point point, int index, LONG value) {
    std::lock_guard lock(m_mutex);
    Handle* handle = Find(accessor, point);
    if (handle == nullptr) return 0;
    handle->extra[index] = value;
    return 1;
  }
  LONG GetExtra(Accessor accessor, Point point, int index) {
    std::lock_guard lock(m_mutex);
    Handle* handle = Find(accessor, point);
    if (handle == nullptr) return 0;
    const auto found = handle->extra.find(index);
    return found == handle->extra.end() ? 0 : found->second;
  }
  // The value of an active handle's point; none for an inactive or unknown handle.
  bool Value(Accessor accessor, Point point, PointValue& value) {
    std::lock_guard lock(m_mutex);
    Handle* handle = Find(accessor, point);
    if (handle == nullptr || !handle->active) return false;
    const auto found = m_points.find(handle->point);
    if (found == m_points.end()) return false;
    value = found->second;
    return true;
  }
  int ReadM(Accessor accessor, Point point, char* buffer, int length) {
    PointValue value;
    if (buffer == nullptr || length <= 0 || !Value(accessor, point, value)) return 0;
    const std::size_t copied = std::min(value.text.size(), static_cast<std::size_t>(length - 1));
    std::memcpy(buffer, value.text.data(), copied);
    buffer[copied] = '\0';
    return 1;
  }
  template <typename Apply>
  int Write(Accessor accessor, Point point, Apply apply) {
    std::string name;
    {
      std::lock_guard lock(m_mutex);
      Handle* handle = Find(accessor, point);
      if (handle == nullptr || !handle->active) return 0;
      name = handle->point;
    }
    return Change(name, apply) ? 1 : 0;
  }
  ULONG_PTR Register() {
    std::lock_guard lock(m_mutex);
    return static_cast<ULONG_PTR>(++m_heap);
  }
  int Unregister() {
    std::lock_guard lock(m_mutex);
    if (m_heap > 0) --m_heap;
    return 1;
  }

 private:
  bool Usable(Accessor accessor) const {
    const auto found = m_accessors.find(accessor);
    return found != m_accessors.end() && found->second.usable;
  }
  Handle* Find(Accessor accessor, Point point) {
    const auto found = m_handles.find(point);
    if (found == m_handles.end() || found->second.accessor != accessor || !Usable(accessor)) return nullptr;
    return &found->second;
  }
  // Changes the point and posts the notification to every accessor watching it.
  template <typename Apply>
  bool Change(const std::string& name, Apply apply) {
    std::vector<std::pair<HWND, Point>> posts;
    {
      std::lock_guard lock(m_mutex);
      const auto found = m_points.find(name);
      if (found == m_points.end()) return false;
      apply(found->second);
      for (const auto& [number, handle] : m_handles) {
        if (handle.point != name || !handle.notify || !Usable(handle.accessor)) continue;
        posts.emplace_back(m_accessors[handle.accessor].window, number);
      }
    }
    // Posted outside the lock: the window's thread may be inside the library.
    static const UINT changed = RegisterWindowMessageW(u"dbValueChanged");
    for (const auto& [window, number] : posts) PostMessageW(window, changed, 0, static_cast<LPARAM>(number));
    return true;
  }

  std::mutex m_mutex;
  std::map<std::string, PointValue> m_points;
  std::map<Accessor, AccessorState> m_accessors;
  std::map<Point, Handle> m_handles;
  Accessor m_nextAccessor = 0x1001;
  Point m_nextHandle = 0x501;
  bool m_running = true;
  int m_heap = 0;
};

Database& TheDatabase() {
  static Database database;
  return database;
}

// The call site's answer in place of the simulated one, when its plan gives one.
template <typename Result, typename Simulated, typename... Args>
Result Serve(const char* name, Simulated simulated, Args... args) {
  const CallOutcome outcome = stand_in::Calls().Enter(name, stand_in::CallText(name, args...));
  if (outcome.result) return static_cast<Result>(*outcome.result);
  return static_cast<Result>(simulated());
}

}  // namespace
}  // namespace nx::sim::intouch

using itptacc::Accessor;
using itptacc::Point;
using nx::sim::intouch::PointValue;
using nx::sim::intouch::Serve;
using nx::sim::intouch::TheDatabase;

extern "C" __attribute__((visibility("default"))) nx::sim::intouch::Control* PointDatabaseControl() {
  return &TheDatabase();
}

NX_STAND_IN_EXPORT Accessor PtAccInit(HWND a, DWORD b) {
  return Serve<Accessor>(
      "PtAccInit", [&] { return TheDatabase().Init(a); }, a, b);
}
NX_STAND_IN_EXPORT int PtAccShutdown(Accessor a) {
  return Serve<int>(
      "PtAccShutdown", [&] { return TheDatabase().Shutdown(a); }, a);
}
NX_STAND_IN_EXPORT int PtAccOK(Accessor a) {
  return Serve<int>(
      "PtAccOK", [&] { return TheDatabase().Ok(a); }, a);
}
NX_STAND_IN_EXPORT Point PtAccHandleCreate(Accessor a, const char* b) {
  return Serve<Point>(
      "PtAccHandleCreate", [&] { return TheDatabase().Create(a, b); }, a, b);
}
NX_STAND_IN_EXPORT int PtAccHandleDelete(Accessor a, Point b) {
  return Serve<int>(
      "PtAccHandleDelete", [&] { return TheDatabase().Delete(a, b); }, a, b);
}
NX_STAND_IN_EXPORT int PtAccHandleActivate(Accessor a, Point b) {
  return Serve<int>(
      "PtAccHandleActivate", [&] { return TheDatabase().Activate(a, b, false); }, a, b);
}
NX_STAND_IN_EXPORT int PtAccHandleActivateAndNotify(Accessor a, Point b) {
  return Serve<int>(
      "PtAccHandleActivateAndNotify", [&] { return TheDatabase().Activate(a, b, true); }, a, b);
}
NX_STAND_IN_EXPORT int PtAccHandleDeactivate(Accessor a, Point b) {
  return Serve<int>(
      "PtAccHandleDeactivate", [&] { return TheDatabase().Deactivate(a, b); }, a, b);
}
NX_STAND_IN_EXPORT int PtAccSetExtraInt(Accessor a, Point b, int c, LONG d) {
  return Serve<int>(
      "PtAccSetExtraInt", [&] { return TheDatabase().SetExtra(a, b, c, d); }, a, b, c, d);
}
NX_STAND_IN_EXPORT LONG PtAccGetExtraInt(Accessor a, Point b, int c) {
  return Serve<LONG>(
      "PtAccGetExtraInt", [&] { return TheDatabase().GetExtra(a, b, c); }, a, b, c);
}
NX_STAND_IN_EXPORT int PtAccReadD(Accessor a, Point b) {
  return Serve<int>(
      "PtAccReadD",
      [&] {
        PointValue value;
        return TheDatabase().Value(a, b, value) && value.number != 0 ? 1 : 0;
      },
      a, b);
}
NX_STAND_IN_EXPORT LONG PtAccReadI(Accessor a, Point b) {
  return Serve<LONG>(
      "PtAccReadI",
      [&] {
        PointValue value;
        return TheDatabase().Value(a, b, value) ? static_cast<LONG>(static_cast<std::int64_t>(value.number)) : 0;
      },
      a, b);
}
NX_STAND_IN_EXPORT float PtAccReadR(Accessor a, Point b) {
  return Serve<float>(
      "PtAccReadR",
      [&] {
        PointValue value;
        return TheDatabase().Value(a, b, value) ? static_cast<float>(value.number) : 0.0f;
      },
      a, b);
}
NX_STAND_IN_EXPORT double PtAccReadA(Accessor a, Point b) {
  return Serve<double>(
      "PtAccReadA",
      [&] {
        PointValue value;
        return TheDatabase().Value(a, b, value) ? value.number : 0.0;
      },
      a, b);
}
NX_STAND_IN_EXPORT int PtAccReadM(Accessor a, Point b, char* c, int d) {
  return Serve<int>(
      "PtAccReadM", [&] { return TheDatabase().ReadM(a, b, c, d); }, a, b, c, d);
}
NX_STAND_IN_EXPORT int PtAccWriteD(Accessor a, Point b, BYTE c) {
  return Serve<int>(
      "PtAccWriteD",
      [&] {
        return TheDatabase().Write(a, b,
                                   [&](PointValue& point) { point.number = nx::sim::intouch::Stored(point.kind, c); });
      },
      a, b, c);
}
NX_STAND_IN_EXPORT int PtAccWriteI(Accessor a, Point b, LONG c) {
  return Serve<int>(
      "PtAccWriteI",
      [&] {
        return TheDatabase().Write(a, b,
                                   [&](PointValue& point) { point.number = nx::sim::intouch::Stored(point.kind, c); });
      },
      a, b, c);
}
NX_STAND_IN_EXPORT int PtAccWriteR(Accessor a, Point b, float c) {
  return Serve<int>(
      "PtAccWriteR",
      [&] {
        return TheDatabase().Write(a, b,
                                   [&](PointValue& point) { point.number = nx::sim::intouch::Stored(point.kind, c); });
      },
      a, b, c);
}
NX_STAND_IN_EXPORT int PtAccWriteA(Accessor a, Point b, double c) {
  return Serve<int>(
      "PtAccWriteA",
      [&] {
        return TheDatabase().Write(a, b,
                                   [&](PointValue& point) { point.number = nx::sim::intouch::Stored(point.kind, c); });
      },
      a, b, c);
}
NX_STAND_IN_EXPORT int PtAccWriteM(Accessor a, Point b, const char* c) {
  return Serve<int>(
      "PtAccWriteM",
      [&] { return TheDatabase().Write(a, b, [&](PointValue& point) { point.text = c != nullptr ? c : ""; }); }, a, b,
      c);
}
NX_STAND_IN_EXPORT ULONG_PTR wwHeap_Register(ULONG_PTR a, void* b, const char* c, int d) {
  return Serve<ULONG_PTR>(
      "wwHeap_Register", [&] { return TheDatabase().Register(); }, a, b, c, d);
}
NX_STAND_IN_EXPORT int wwHeap_Unregister(const char* a, int b) {
  return Serve<int>(
      "wwHeap_Unregister", [&] { return TheDatabase().Unregister(); }, a, b);
}
