// Keeps the event listeners of the plug-in hosts from handing a plug-in the events that
// their own forwarding logs (a plug-in that fails on every event would otherwise recurse).
#pragma once

namespace nx::plugins {

class ListenerReentryGuard {
 public:
  ListenerReentryGuard() : m_entered(!t_forwarding) {
    if (m_entered) t_forwarding = true;
  }
  ~ListenerReentryGuard() {
    if (m_entered) t_forwarding = false;
  }
  ListenerReentryGuard(const ListenerReentryGuard&) = delete;
  ListenerReentryGuard& operator=(const ListenerReentryGuard&) = delete;

  // False while this thread is already forwarding an event.
  bool Entered() const { return m_entered; }

 private:
  static inline thread_local bool t_forwarding = false;
  bool m_entered;
};

}  // namespace nx::plugins
