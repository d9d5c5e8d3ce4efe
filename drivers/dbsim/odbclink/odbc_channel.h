// The driver's object of one started channel: each tick generates the tags that devices
// asked for, then hands the framework's ready requests to the devices' access objects.
#pragma once

#include "drivers/dbsim/odbc_common/channel_generations.h"
#include "platform/win/types.h"

class CChannel;
class CChannelContext;
class CDevice;
class CScanTag;

namespace nx::odbclink {

class COdbcChannel {
 public:
  // Requests handed over before the tick gives up the rest of its time slice once.
  static constexpr int kRequestsBeforeYield = 256;

  COdbcChannel(CChannelContext* context, CChannel* channel)
      : m_context(context), m_channel(channel), m_generations(context) {}
  // Gives back every request still queued at the channel's devices.
  ~COdbcChannel();
  COdbcChannel(const COdbcChannel&) = delete;
  COdbcChannel& operator=(const COdbcChannel&) = delete;

  void Tick(DWORD elapsedMs);
  void ReceiveByte(BYTE, DWORD) {}
  void DecodeTagValue(CScanTag*) {}
  void AutoGenerateTagDatabase(CDevice*) {}

 private:
  // Generates the tags of every device of the channel whose generation is pending.
  void GenerateTags();
  void DispatchRequests();

  CChannelContext* m_context;
  CChannel* m_channel;
  nx::odbc_common::ChannelGenerations m_generations;
};

}  // namespace nx::odbclink
