// The request machinery of one channel: its request workers, each a Modbus TCP channel object of
// the kit with the driver's worker dialect, which builds, checks and completes the channel's
// requests on the Modbus request cycle. With multiple sockets the channel has as many workers
// as its settings ask, sharing the ring of output coil requests; every socket of the channel
// is served by the channel's one event loop, whatever the number of its workers and devices.
#pragma once

#include <memory>
#include <vector>

#include "drivers/kit/channel/channel_object.h"
#include "drivers/kit/modbus_tcp/modbus_tcp_channel.h"
#include "drivers/kit/transport/event_loop.h"
#include "drivers/modbus/drv_modbus_tcp/worker_dialect.h"

class CChannel;
class CChannelContext;
class CDevice;

namespace nx::modbus_tcp {

// The channel's object in the driver's slot table. Its block members are decoded outside the
// table's lock (the workers complete block reads on the event loop under their own locks).
class ChannelEngine final : public kit::ChannelObject {
 public:
  ChannelEngine(kit::ChannelSlot slot, const DriverOptions& options);
  ~ChannelEngine() override;

  void Tick(DWORD elapsedMs);
  // Tag generation for the device, run by worker 0; refused while another device's waits.
  void AutoGenerateTagDatabase(CDevice* device);

 private:
  void BuildWorkers();

  struct Worker {
    Worker(CChannelContext* context, CChannel* channel, const WorkerDialect& workerDialect, kit::EventLoop& loop)
        : dialect(workerDialect), channel(context, channel, dialect, loop) {}

    WorkerDialect dialect;
    modbus::CModbusTcpChannel channel;  // after its dialect, which it uses until it ends
  };

  const DriverOptions m_options;
  RequestRing m_ring;
  kit::EventLoop m_loop;  // outlives the workers and their sockets
  std::vector<std::unique_ptr<Worker>> m_workers;
  int m_multipleSockets = -1;
  int m_workerCount = -1;
  CDevice* m_pendingGeneration = nullptr;  // waits for worker 0
};

}  // namespace nx::modbus_tcp
