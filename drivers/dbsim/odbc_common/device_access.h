// The device access object: all database work of one device, on a worker thread of its own
// that owns the device's connection. The framework's timer thread queues requests; the
// worker serves the requests queued when its pass began, then waits for the device's
// query interval (or its stop).
//
// Locks: the queue's own lock (push and pop only), the processing lock (a whole pass, or a
// drain), the tag table lock (the access tags). None is held across a call that waits for
// another of them in the other order.
//
// No caller waits without bound for the worker: every statement of the connection has the
// query time-out, a pass gives back the requests it has not served yet as soon as the
// worker is to stop or the queue is to be drained, and the last tag's removal never waits
// for a pass: a pass that runs closes the connection when it ends.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "common/odbc/connection.h"
#include "drivers/dbsim/odbc_common/access_tag.h"
#include "drivers/vallib_3/requests/request_ring.h"
#include "drivers/vallib_3/services.h"
#include "platform/mfc/cstring.h"
#include "platform/sync/ordered_mutex.h"
#include "platform/sync/owned_thread.h"
#include "platform/sync/tick_wait.h"

class CChannel;
class CDevice;
class CScanTag;

namespace nx::odbc_common {

class COdbcChannelProp;
class COdbcDeviceProp;

class CDeviceAccess {
 public:
  CDeviceAccess(CDevice* device, COdbcDeviceProp* deviceProp, CChannel* channel, COdbcChannelProp* channelProp);
  virtual ~CDeviceAccess();
  CDeviceAccess(const CDeviceAccess&) = delete;
  CDeviceAccess& operator=(const CDeviceAccess&) = delete;

  // Starts the worker; false when the system refuses a thread.
  bool Start();
  // Signals the worker to stop and joins it. A derived class calls it first in its
  // destructor, so that no pass runs on a half-destroyed object.
  void Stop();

  // The access tag of an address (found ignoring case), with one more reference.
  CAccessTag* AddTag(const std::u16string& address);
  // Drops a reference; the last one deletes the access tag and, when no access tag is left
  // and the class says so, closes the connection.
  void RemoveTag(CAccessTag* tag);
  bool Queue(CScanTag* record);
  // Gives every queued request back to the framework.
  void Drain();

  CDevice* Device() const { return m_device; }
  CChannel* Channel() const { return m_channel; }

 protected:
  // One pass over the queued requests, under the processing lock.
  virtual void Process() = 0;
  // The worker's loop; by default a pass, then the query interval's wait.
  virtual void Run();
  // Whether the connection closes when the last access tag goes.
  virtual bool ClosesWhenLastTagGoes() { return true; }
  // Whether connection and open failures are logged at every attempt rather than once
  // until the next success.
  virtual bool RepeatsFailureReports() const { return false; }
  // Waits for the stop or the time; true when stopped. The time counts on the tick, so that a
  // test on a simulated tick decides when the next pass or settling step comes; a stop ends
  // the wait at once on either tick.
  bool WaitForStop(std::chrono::milliseconds time);
  // A wait of the time inside a pass; true when the pass is to end (PassEnding), which a stop
  // or a drain tells at once: a drain, which waits for the pass, never waits for the time.
  bool WaitInPass(std::chrono::milliseconds time);
  bool Stopping() const;
  std::size_t QueuedCount() { return m_queue.Count(); }
  std::size_t TagCount();
  CScanTag* PopRequest();
  // The requests a pass serves: at most `count` taken from the queue.
  std::vector<CScanTag*> TakeRequests(std::size_t count);
  // Takes the processing lock for a pass, first closing the connection when the last tag
  // went while a pass ran.
  std::unique_lock<nx::sync::OrderedMutex> LockForPass();
  // Whether the pass is to give back the requests it has not served (FwReleaseRequest): the
  // worker is stopping or the queue is being drained.
  bool PassEnding() const;

  bool Connect();
  virtual void Close();

  // Messages about one tag, logged once until the next success.
  template <typename... Args>
  void ReportForTag(CScanTag& record, int id, const Args&... args);
  static void ClearReport(CScanTag& record);
  const WCHAR* DeviceName();
  const WCHAR* ChannelName();

  CDevice* m_device;
  COdbcDeviceProp* m_deviceProp;
  CChannel* m_channel;
  COdbcChannelProp* m_channelProp;
  nx::odbc::Connection m_connection;
  nx::sync::OrderedMutex m_processing{nx::sync::LockLevel::kDriverChannel};
  bool m_connectFailureReported = false;

 private:
  void Worker();

  CRequestRing<CScanTag*> m_queue;
  std::atomic<int> m_draining{0};
  std::atomic<bool> m_closePending{false};
  nx::sync::OrderedMutex m_tagsLock{nx::sync::LockLevel::kDriverLeaf};
  std::map<std::u16string, std::unique_ptr<CAccessTag>> m_tags;  // by upper-cased address
  mutable nx::sync::OrderedMutex m_stopLock{nx::sync::LockLevel::kDriverLeaf};
  std::condition_variable_any m_stopSignal;
  bool m_stop = false;
  nx::sync::OwnedThread m_worker;
};

template <typename... Args>
void CDeviceAccess::ReportForTag(CScanTag& record, int id, const Args&... args) {
  OdbcTagFields& fields = TagFields<OdbcTagFields>(record);
  if (fields.lastMessageId == id) return;
  fields.lastMessageId = id;
  FwLogMessage(static_cast<UINT>(id), args...);
}

}  // namespace nx::odbc_common
