// One channel of the user-configurable driver in the framework's slot table. It runs no
// transactions yet: the channel runtime comes on top of the data services beside it.
#pragma once

#include "platform/win/types.h"

class CChannel;
class CChannelContext;
class CDevice;
class CScanTag;

namespace nx::txndrv {

class CTxnChannel {
 public:
  CTxnChannel(CChannelContext* context, CChannel* channel) : m_context(context), m_channel(channel) {}
  CTxnChannel(const CTxnChannel&) = delete;
  CTxnChannel& operator=(const CTxnChannel&) = delete;

  void Tick(DWORD /*elapsedMs*/) {}
  void ReceiveByte(BYTE /*byte*/, DWORD /*pending*/) {}
  void DecodeTagValue(CScanTag* /*record*/) {}
  void AutoGenerateTagDatabase(CDevice* /*device*/) {}

  CChannelContext* Context() const { return m_context; }
  CChannel* Channel() const { return m_channel; }

 private:
  CChannelContext* m_context;
  CChannel* m_channel;
};

}  // namespace nx::txndrv
