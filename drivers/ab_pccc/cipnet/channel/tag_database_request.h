// A device's tag database on the server's request, beside the channel's reads and writes: from
// the controller's project (the device's connection uploads it, and the tags are generated from
// it on the connection's thread as the upload ends) or from the L5K file the device's settings
// name (read on a job thread of its own). The result goes to the server on a later tick; the
// tick never waits. From the request until the hand-over the channel takes no new reads or
// writes. PLC-5, SLC and MicroLogix devices are refused at once.
//
// Threads: Record, Tick and Holding on the channel's tick (Tick under the channel lock); the
// upload's end and the retrieval's end on the connection's socket thread. The object outlives
// the channel's connections, whose threads may still call it.
#pragma once

#include <atomic>

#include "drivers/ab_pccc/cipnet/channel/device_connections.h"
#include "drivers/ab_pccc/cipnet/settings/driver_services.h"
#include "drivers/ab_pccc/cipnet/upload/upload_records.h"
#include "drivers/kit/jobs/generation_job.h"

class CChannelContext;
class CDevice;

namespace nx::cipnet {

class TagDatabaseRequest {
 public:
  TagDatabaseRequest(CChannelContext* context, const DriverServices& services);

  // The server asks for the device's tag database (drv_AutoGenerateTagDatabase).
  void Record(CDevice* device) { m_device = device; }

  // While no read or write of the channel is in flight: hands an ended generation over, then
  // begins a recorded request. True while a request holds the channel (recorded, under way or
  // not yet handed over): the channel starts nothing else.
  bool Tick(DeviceConnections& connections);
  // A request recorded or not yet handed over: the channel takes no new reads or writes.
  bool Holding() const { return m_device != nullptr || m_retrieving.load() || m_job.Busy(); }

 private:
  class Retrieval;

  // False when the device's connection is busy: the request waits for the next tick.
  bool Begin(CDevice& device, DeviceConnections& connections);
  bool BeginRetrieval(CDevice& device, DeviceConnections& connections);
  // Fails the request with the text `message` (0: none).
  void Fail(CDevice& device, UINT message);
  // The upload ended: tags from its project, or the retrieval failed (null).
  void Generate(CDevice& device, UploadState* project);
  // The retrieval's request ended; a retrieval whose upload never ended failed with `text`
  // (0: none).
  void RetrievalEnded(CDevice& device, DeviceSocketHost& host, UINT text);

  const DriverServices m_services;
  CDevice* m_device = nullptr;  // recorded, not yet begun
  std::atomic<bool> m_retrieving{false};
  kit::TagGenerationJob m_job;
};

}  // namespace nx::cipnet
