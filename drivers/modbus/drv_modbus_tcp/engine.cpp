#include "drivers/modbus/drv_modbus_tcp/engine.h"

#include <optional>

#include "drivers/modbus/drv_modbus_tcp/device_context.h"
#include "drivers/modbus/drv_modbus_tcp/global_settings.h"
#include "drivers/modbus/drv_modbus_tcp/slave/driver_slave.h"
#include "drivers/vallib_3/services.h"

namespace nx::modbus_tcp {

ChannelEngine::ChannelEngine(kit::ChannelSlot slot, const DriverOptions& options)
    : ChannelObject(std::move(slot)), m_options(options) {}

ChannelEngine::~ChannelEngine() {
  while (const std::optional<CScanTag*> record = m_ring.Pop()) FwReleaseRequest(*record);
  m_workers.clear();
  m_loop.Stop();
}

void ChannelEngine::BuildWorkers() {
  const ChannelSettings settings = ChannelSettingsOf(Channel());
  const int multiple = settings.useMultipleSockets ? 1 : 0;
  if (multiple == m_multipleSockets && settings.maxSocketsPerDevice == m_workerCount) return;
  // A tag generation in progress keeps its worker.
  if (!m_workers.empty() && m_workers.front()->channel.Generating()) return;
  m_workers.clear();
  m_multipleSockets = multiple;
  m_workerCount = settings.maxSocketsPerDevice;
  const int count = multiple != 0 ? m_workerCount : 1;
  for (int index = 0; index < count; ++index) {
    m_workers.push_back(
        std::make_unique<Worker>(Context(), Channel(), WorkerDialect(index, multiple != 0, m_ring, m_options), m_loop));
  }
}

void ChannelEngine::Tick(DWORD) {
  // The server's restart joins its threads and takes the server's own locks, which come before
  // the workers' locks: it runs before any of them is taken.
  if (DriverGlobals().TakeChanged()) RestartSlaveServer();
  BuildWorkers();
  if (m_pendingGeneration != nullptr && !m_workers.empty() &&
      m_workers.front()->channel.SetPendingGeneration(m_pendingGeneration)) {
    m_pendingGeneration = nullptr;
  }
  for (auto& worker : m_workers) worker->channel.OnTick(0);
}

void ChannelEngine::AutoGenerateTagDatabase(CDevice* device) {
  if (m_pendingGeneration == nullptr) m_pendingGeneration = device;
}

}  // namespace nx::modbus_tcp
