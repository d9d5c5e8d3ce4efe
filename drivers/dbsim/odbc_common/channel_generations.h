// The tag generations that the devices of a channel ask for, run on the channel's tick through
// the kit's generation job: each pending device in turn, its result handed over on the same
// tick before the next starts, so that no result outlives the tick that made it. A failed
// generation is logged and hands no tags over; one that found no tags hands nothing over either.
#pragma once

#include "common/contract/channel.h"
#include "common/contract/device.h"
#include "common/contract/tag_database_container.h"
#include "drivers/dbsim/odbc_common/channel_prop.h"
#include "drivers/dbsim/odbc_common/strings.h"
#include "drivers/kit/jobs/generation_job.h"
#include "drivers/vallib_3/services.h"

class CChannelContext;

namespace nx::odbc_common {

class ChannelGenerations {
 public:
  explicit ChannelGenerations(CChannelContext* context);

  // `build(device, deviceProp, channelProp, tags)` fills the container (its device set) with
  // the tags of a device whose settings are a `DeviceProp`; false when the generation failed.
  template <class DeviceProp, class Build>
  void Tick(CChannel& channel, Build build) {
    auto* channelProp = dynamic_cast<COdbcChannelProp*>(channel.GetCustomProp());
    if (channelProp == nullptr || channelProp->GetPendingGenerations() <= 0) return;
    for (int index = 0; CDevice* device = channel.GetDevice(index); ++index) {
      auto* prop = dynamic_cast<DeviceProp*>(device->GetCustomProp());
      if (prop == nullptr || !prop->IsGenerationPending()) continue;
      FwLogMessage(strings::kGenerationStarted, device->GetName());
      m_job.Run(device, [&](CTagDatabaseContainer& tags) { return build(*device, *prop, *channelProp, tags); });
      prop->SetGenerationPending(false);
      channelProp->EndGeneration();
      m_job.Poll();
    }
  }

 private:
  kit::TagGenerationJob m_job;
};

}  // namespace nx::odbc_common
