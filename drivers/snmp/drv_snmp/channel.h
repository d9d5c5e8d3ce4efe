// The driver's object for one channel: the server's channel and the framework's context of
// it. The request loop, the device sessions and the tag generation run here.
#pragma once

#include "platform/win/types.h"

class CChannel;
class CChannelContext;
class CDevice;
class CScanTag;

namespace snmp {

class CSnmpChannel {
 public:
  CSnmpChannel(CChannelContext* context, CChannel* channel) : m_context(context), m_channel(channel) {}

  void Tick(DWORD elapsedMs);
  void ReceiveByte(BYTE, DWORD) {}
  void DecodeTagValue(CScanTag* record);
  void AutoGenerateTagDatabase(CDevice* device);

  CChannelContext* Context() const { return m_context; }
  CChannel* Channel() const { return m_channel; }

 private:
  CChannelContext* const m_context;
  CChannel* const m_channel;
};

}  // namespace snmp
