// The driver's object of one started channel: each tick first generates the tags of the
// devices whose table was chosen, then hands the framework's ready requests to the
// devices' access objects. Deleting it gives back the requests still queued at them.
#pragma once

#include "drivers/dbsim/odbc_common/channel_generations.h"
#include "platform/win/types.h"

class CChannel;
class CChannelContext;
class CDevice;
class CScanTag;

namespace nx::advsim {

class CSimChannel {
 public:
  CSimChannel(CChannelContext* context, CChannel* channel)
      : m_context(context), m_channel(channel), m_generations(context) {}
  ~CSimChannel();
  CSimChannel(const CSimChannel&) = delete;
  CSimChannel& operator=(const CSimChannel&) = delete;

  void Tick(DWORD elapsedMs);
  void ReceiveByte(BYTE, DWORD) {}
  void DecodeTagValue(CScanTag*) {}
  void AutoGenerateTagDatabase(CDevice*) {}

 private:
  void GenerateTags();

  CChannelContext* m_context;
  CChannel* m_channel;
  nx::odbc_common::ChannelGenerations m_generations;
};

}  // namespace nx::advsim
