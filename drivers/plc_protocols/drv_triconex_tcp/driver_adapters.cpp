#include "drivers/plc_protocols/drv_triconex_tcp/driver_adapters.h"

#include <algorithm>
#include <mutex>

#include "drivers/plc_protocols/drv_triconex_tcp/strings.h"
#include "drivers/vallib_3/services.h"

namespace nx::triconex {

DriverAdapters::DriverAdapters(Interfaces interfaces, std::uint16_t port)
    : m_interfaces(std::move(interfaces)), m_port(port) {}

DriverAdapters::~DriverAdapters() {
  {
    std::lock_guard hold(m_lock);
    m_adapters.clear();
  }
  if (m_loopStarted) m_loop.Stop();
}

bool DriverAdapters::Build() {
  std::lock_guard hold(m_lock);
  if (!m_adapters.empty()) return true;
  if (!m_loopStarted) m_loopStarted = m_loop.Start();
  if (!m_loopStarted) return false;
  const std::vector<AdapterEntry> list = BuildAdapterList(m_interfaces());
  const std::vector<AdapterEntry> valid = ValidAdapters(list);
  if (valid.empty()) return false;
  m_list = list;
  for (const AdapterEntry& entry : list) {
    // "Default" binds to the computer's first address.
    const std::uint32_t local = entry.address.value_or(*valid.front().address);
    m_adapters.push_back(std::make_unique<NetworkAdapter>(
        m_loop, entry.name, local,
        [](const std::u16string& where) { FwLogMessage(strings::kBindFailed, where.c_str()); }, m_port));
  }
  return true;
}

NetworkAdapter* DriverAdapters::Open(const std::u16string& name) {
  if (!Build()) return nullptr;
  std::lock_guard hold(m_lock);
  const auto found = std::ranges::find_if(m_adapters, [&](const auto& adapter) { return adapter->Name() == name; });
  if (found == m_adapters.end() || !(*found)->Open()) return nullptr;
  return found->get();
}

std::vector<AdapterEntry> DriverAdapters::List() const {
  std::lock_guard hold(m_lock);
  return m_list;
}

}  // namespace nx::triconex
