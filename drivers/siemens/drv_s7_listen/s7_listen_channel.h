// The driver's object for its channel: it keeps the listener running on the channel's port
// (a new port closes every connection and listens again; a port that cannot be bound is
// logged once and tried again until it is free), keeps the listener's table of virtual CPUs
// in step with the channel's devices, and serves the clients' tag reads and writes from and
// into the CPUs' images: no tag request ever causes traffic. The connections' frames go to the
// channel's diagnostics, and a refused frame is logged with its controller and reason.
#pragma once

#include <cstdint>
#include <optional>

#include "drivers/siemens/drv_s7_listen/cpu_registry.h"
#include "drivers/siemens/drv_s7_listen/s7_listener.h"
#include "platform/win/types.h"

class CChannel;
class CChannelContext;
class CDevice;
class CScanTag;

namespace nx::s7listen {

inline constexpr int kMaxRequestsPerTick = 130;

class CVirtualS7Channel {
 public:
  CVirtualS7Channel(CChannelContext* context, CChannel* channel);
  ~CVirtualS7Channel();
  CVirtualS7Channel(const CVirtualS7Channel&) = delete;
  CVirtualS7Channel& operator=(const CVirtualS7Channel&) = delete;

  void Tick(DWORD elapsedMs);
  void ReceiveByte(BYTE, DWORD) {}
  void DecodeTagValue(CScanTag*) {}
  void AutoGenerateTagDatabase(CDevice*) {}

 private:
  void RefreshCpus();
  void KeepListening();
  void ServeRequests();

  CChannelContext* const m_context;
  CChannel* const m_channel;
  CpuRegistry m_cpus;
  S7Listener m_listener;
  std::optional<std::uint16_t> m_port;  // the port listened on, or tried
};

}  // namespace nx::s7listen
