/*
 * Reads a channel's RTS timing and hands it on, either as a value or into a serial transaction.
 */
#include "drivers/kit/transport/channel_rts.h"

#include "common/contract/channel.h"
#include "common/contract/com_params.h"

namespace nx::kit {

ChannelRts ChannelRtsOf(CChannel* channel) {
  if (channel == nullptr) return {};
  _tagCOMPARAMS params;
  channel->GetCommParams(params);
  // The times are read only under manual RTS; otherwise they stay 0.
  if (params.dwFlowControl != kFlowRtsManual) return {};
  return {.manual = true,
          .raiseMs = static_cast<std::uint32_t>(channel->GetRTSRaise()),
          .dropMs = static_cast<std::uint32_t>(channel->GetRTSDrop()),
          .waitMs = static_cast<std::uint32_t>(channel->GetRTSWait())};
}

// Sets all four fields even when there is no timing, so values left from an earlier use of the
// transaction are cleared.
void TakeChannelRts(CChannel* channel, SerialTransaction& transaction) {
  const ChannelRts rts = ChannelRtsOf(channel);
  transaction.rtsManual = rts.manual;
  transaction.rtsRaiseMs = rts.raiseMs;
  transaction.rtsDropMs = rts.dropMs;
  transaction.rtsWaitMs = rts.waitMs;
}

}  // namespace nx::kit
