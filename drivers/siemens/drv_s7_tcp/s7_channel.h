// The driver's object for one server channel, held in the driver's channel table. It exists
// from the channel's creation to its deletion; no connection is made from it yet, so its ticks
// find nothing to do and no block read completes.
#pragma once

#include "platform/win/types.h"

class CChannel;
class CChannelContext;
class CScanTag;

namespace nx::s7tcp {

class CS7Channel {
 public:
  CS7Channel(CChannelContext* context, CChannel* channel) : m_context(context), m_channel(channel) {}

  void Tick(DWORD) {}
  void ReceiveByte(BYTE, DWORD) {}
  void DecodeTagValue(CScanTag*) {}

  CChannelContext* Context() const { return m_context; }
  CChannel* Channel() const { return m_channel; }

 private:
  CChannelContext* const m_context;
  CChannel* const m_channel;
};

}  // namespace nx::s7tcp
