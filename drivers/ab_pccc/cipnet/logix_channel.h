// The driver's object for one server channel, held in the driver's channel table. So far it
// exists from the channel's creation to its deletion and its tick finds nothing to do; a tag
// database request is recorded for the ticks that follow (the last request before a tick is
// the one that counts). A thread of the channel's own (a connection's socket thread) completes
// reads and writes only inside the table's With(slot, ...), so that the locks nest as
// channel_table.h says; the table destroys a deleted channel after letting its lock go, so that
// the channel may wait for such a thread.
#pragma once

#include "platform/win/types.h"

class CChannel;
class CChannelContext;
class CDevice;
class CScanTag;

namespace nx::cipnet {

class CLogixChannel {
 public:
  CLogixChannel(CChannelContext* context, CChannel* channel) : m_context(context), m_channel(channel) {}

  // No connection or request exists yet: every tick is idle, and no block read completes.
  void Tick(DWORD) {}
  void ReceiveByte(BYTE, DWORD) {}
  void DecodeTagValue(CScanTag*) {}
  void AutoGenerateTagDatabase(CDevice* device) { m_tagDatabaseDevice = device; }

  CChannelContext* Context() const { return m_context; }
  CChannel* Channel() const { return m_channel; }
  // The device whose tag database was asked for last and not yet begun, or null.
  CDevice* TagDatabaseRequest() const { return m_tagDatabaseDevice; }

 private:
  CChannelContext* const m_context;
  CChannel* const m_channel;
  CDevice* m_tagDatabaseDevice = nullptr;
};

}  // namespace nx::cipnet
