// A slot through which the object model reaches a service of the parts built around it (the
// application object, the user interface, the project): the part installs its object at
// start-up, and the model asks the slot. A slot nothing has installed answers with a neutral
// stand-in; the first such use logs an error, since in the running server every slot is
// installed at start-up (server/composition) and only tests leave slots empty.
#pragma once

#include <atomic>

namespace nx::model::host {

// Logs that a slot was used before anything installed it (on the standard error stream: the
// server's event log may be the very slot that is missing).
void ReportMissingService(const char* slotName);

// `Service` is an interface class or a function type.
template <typename Service>
class ServiceSlot {
 public:
  constexpr ServiceSlot(const char* name, Service& neutral) : m_name(name), m_neutral(neutral) {}
  ServiceSlot(const ServiceSlot&) = delete;
  ServiceSlot& operator=(const ServiceSlot&) = delete;

  // Installs the service (null: none) and returns the previous one.
  Service* Install(Service* service) { return m_installed.exchange(service); }

  Service& Get() {
    if (Service* service = m_installed.load()) return *service;
    if (!m_reported.exchange(true)) ReportMissingService(m_name);
    return m_neutral;
  }

 private:
  const char* m_name;
  Service& m_neutral;
  std::atomic<Service*> m_installed{nullptr};
  std::atomic<bool> m_reported{false};
};

// Installs through `Install` for the lifetime of the object and restores what was installed
// before.
template <typename Installed, Installed (*Install)(Installed)>
class ScopedInstall {
 public:
  explicit ScopedInstall(Installed installed) : m_previous(Install(installed)) {}
  ~ScopedInstall() { Install(m_previous); }
  ScopedInstall(const ScopedInstall&) = delete;
  ScopedInstall& operator=(const ScopedInstall&) = delete;

 private:
  Installed m_previous;
};

}  // namespace nx::model::host
