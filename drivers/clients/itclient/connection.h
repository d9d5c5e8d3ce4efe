// One device's connection to the local InTouch runtime: the point-access accessor opened for a
// hidden notification window, the heap registration, and the table of the device's points, one
// per scan tag, each with its point handle, active flag and update mode. Notifications
// ("dbValueChanged") arrive on the window's own thread and keep the point's newest value, which
// the tag's next read hands to the server.
//
// A point is named to the library by a 32-bit number from the point table (a slot and its
// generation), attached to the handle as its extra integer: a notification for a point that
// was removed meanwhile finds nothing and is ignored.
//
// Locks: the connection lock guards the point table and every point's state; it is held
// around the library calls of a request and of a notification's read. The tag hooks take it
// under the framework's scan tag table (a driver's tag registry level), so nothing but the
// binding's leaf lock is taken inside it, and no settings are read under it. The window
// thread asks the library for a notified point's number before it takes the connection lock.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

#include "common/contract/itptacc_api.h"
#include "drivers/clients/itclient/binding.h"
#include "platform/sync/ordered_mutex.h"
#include "platform/sync/owned_thread.h"
#include "platform/win/types.h"

class CScanTag;

namespace nx::itclient {

struct DeviceSettings;

enum PointMode : int { kModeUnchosen = -1, kModePoll = 0, kModeNotify = 1 };

// The newest value of a point, as the library gave it.
struct PointValue {
  LONG integer = 0;
  float real = 0;
  double analog = 0;
  std::string text;
};

struct CPointRecord {
  int dataType = 0;
  itptacc::Point handle = 0;
  bool active = false;
  int mode = kModeUnchosen;
  bool notified = false;  // a read of the present handle filled `value`
  PointValue value;
};

// The driver's fields in a scan tag.
struct PointFields {
  std::uint32_t point = 0;  // the number of the tag's point in its connection; 0 none
  std::int8_t suffix = -1;  // -1 none, 0 "P", 1 "N"
  bool firstValue = false;  // a notify-mode tag has had its first value
};

// The text buffer of a message point, with its terminator.
inline constexpr int kMessageBuffer = 131;

class CPointAccessConnection {
 public:
  explicit CPointAccessConnection(CPtAccBinding& binding = Binding());
  // Ends the window thread, closes the accessor, unregisters the heap and releases the
  // binding's use.
  ~CPointAccessConnection();
  CPointAccessConnection(const CPointAccessConnection&) = delete;
  CPointAccessConnection& operator=(const CPointAccessConnection&) = delete;

  // The window, its thread, the binding and the heap registration; true once all are there.
  bool Start();
  bool IsStarted() const { return m_started.load(); }
  // Whether the accessor is there and usable.
  bool AccessorOk();
  // Closes an accessor there is and opens one for the window.
  bool OpenAccessor();
  // After a lost accessor: reloads the wrapper with a new heap registration, and every point
  // forgets its handle, activation and mode.
  void Reconnect();

  // The point of a scan tag of that data type: a new record's number, never 0.
  std::uint32_t AddPoint(int dataType);
  // Deactivates and deletes the point's handle and drops the record.
  void RemovePoint(std::uint32_t point);
  bool HasPoint(std::uint32_t point);

  // A request's steps (Part of the channel's request processing): the point made usable for
  // the scan tag, then the read or the write. `wasConnected` is the channel's flag.
  bool PreparePoint(CScanTag& record, const DeviceSettings& settings, bool& wasConnected);
  bool ReadTag(CScanTag& record, const DeviceSettings& settings);
  bool WriteTag(CScanTag& record, const DeviceSettings& settings);

  // The message number of "dbValueChanged", and the window (tests).
  UINT NotificationMessage() const { return m_message; }
  HWND Window() const { return m_window.load(); }
  // The point's record state (tests); false when there is none.
  bool PointState(std::uint32_t point, CPointRecord& state);

 private:
  bool StartLocked();
  bool OpenAccessorLocked();
  void ReconnectLocked();
  void ResetPoints();
  bool StartWindow();
  void RunWindow(HANDLE ready);
  LRESULT OnMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  void Register();
  void Unregister();
  CPointRecord* Find(std::uint32_t point);
  bool ReadPoint(CPointRecord& point, int dataType);
  bool WritePoint(CScanTag& record, CPointRecord& point, int dataType);
  void ReleaseIfSlow(CScanTag& record, CPointRecord& point, const DeviceSettings& settings);
  void Deactivate(CPointRecord& point);

  CPtAccBinding& m_binding;
  const UINT m_message;
  nx::sync::OrderedMutex m_lock{nx::sync::LockLevel::kDriverTagRegistry};
  std::unordered_map<std::uint32_t, CPointRecord> m_points;  // by number
  std::uint32_t m_lastNumber = 0;                            // numbers repeat only after 2^32 points

  std::atomic<HWND> m_window{nullptr};
  HANDLE m_stop = nullptr;
  nx::sync::OwnedThread m_thread;
  std::atomic<itptacc::Accessor> m_accessor{0};
  ULONG_PTR m_heap = 0;  // under m_lock
  bool m_bound = false;  // this connection counts as a user of the binding; under m_lock
  std::atomic<bool> m_started{false};
};

}  // namespace nx::itclient
