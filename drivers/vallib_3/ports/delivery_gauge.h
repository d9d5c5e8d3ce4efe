// Tells whether one of a port's threads is inside the driver's receive hook, and since
// when. Such a thread may be waiting for the driver's channel table lock, which the thread
// that closes the port may be holding (a driver that closes its port from its tick): the
// close must then not wait for it.
#pragma once

#include <chrono>
#include <mutex>

#include "platform/sync/ordered_mutex.h"

class CDeliveryGauge {
 public:
  // Runs `delivery` counted as a call into the driver; exceptions pass through.
  template <typename Delivery>
  void Run(Delivery&& delivery) {
    const Inside inside(*this);
    delivery();
  }

  // True while a call into the driver has been going on for at least `limit`.
  bool BusyFor(std::chrono::milliseconds limit) const;

 private:
  using Clock = std::chrono::steady_clock;

  class Inside {
   public:
    explicit Inside(CDeliveryGauge& gauge) : m_gauge(gauge) { m_gauge.Enter(); }
    ~Inside() { m_gauge.Leave(); }
    Inside(const Inside&) = delete;
    Inside& operator=(const Inside&) = delete;

   private:
    CDeliveryGauge& m_gauge;
  };

  void Enter();
  void Leave();

  mutable nx::sync::OrderedMutex m_mutex{nx::sync::LockLevel::kPortState};
  int m_inside = 0;           // threads inside the driver's hook
  Clock::time_point m_since;  // when the count last rose from 0
};
