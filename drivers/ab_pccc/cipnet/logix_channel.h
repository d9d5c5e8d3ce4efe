// The driver's object for one server channel, held in the driver's channel table. It owns the
// channel's controller connections (one per device, one per gateway address) and finds or
// makes a device's connection for its requests. Its tick has no requests to start yet; a tag
// database request is recorded for the ticks that follow (the last request before a tick is
// the one that counts). A thread of the channel's own (a connection's socket thread) completes
// reads and writes only inside the table's With(slot, ...), so that the locks nest as
// channel_table.h says; the table destroys a deleted channel after letting its lock go, so that
// the channel may wait for its connections' threads.
#pragma once

#include "drivers/ab_pccc/cipnet/device_connections.h"
#include "drivers/ab_pccc/cipnet/driver_services.h"
#include "platform/win/types.h"

class CChannel;
class CChannelContext;
class CDevice;
class CScanTag;

namespace nx::cipnet {

class CLogixChannel {
 public:
  CLogixChannel(CChannelContext* context, CChannel* channel, const DriverServices& services = {})
      : m_context(context), m_channel(channel), m_connections(channel, services) {}

  void Tick(DWORD) {}
  void ReceiveByte(BYTE, DWORD) {}
  void DecodeTagValue(CScanTag*) {}
  void AutoGenerateTagDatabase(CDevice* device) { m_tagDatabaseDevice = device; }

  // The device's connection, made on first use; null when the device's ID gives no route.
  CVALSock* ConnectionOf(CDevice& device) { return m_connections.For(device); }
  std::size_t ConnectionCount() const { return m_connections.Count(); }

  CChannelContext* Context() const { return m_context; }
  CChannel* Channel() const { return m_channel; }
  // The device whose tag database was asked for last and not yet begun, or null.
  CDevice* TagDatabaseRequest() const { return m_tagDatabaseDevice; }

 private:
  CChannelContext* const m_context;
  CChannel* const m_channel;
  DeviceConnections m_connections;
  CDevice* m_tagDatabaseDevice = nullptr;
};

}  // namespace nx::cipnet
