// The MW100 driver's object for one server channel, in a slot of the driver's channel table.
// The MW100 link (its log-in, start-up steps, configuration reads, data replies and writes) is
// not part of this module yet: a request is failed as it is taken, a read as one the device
// refused (the device is not marked as not responding), a write as failed; a tag generation
// asked for hands the server an empty failure.
//
// Threads: the driver's timer thread, under the channel table.
#pragma once

#include "drivers/kit/channel/channel_object.h"
#include "drivers/kit/jobs/generation_job.h"

namespace nx::yokogawa::yk_mw_eth {

class CMwChannel final : public kit::ChannelObject {
 public:
  explicit CMwChannel(kit::ChannelSlot slot);

  void Tick(DWORD elapsedMs);
  void AutoGenerateTagDatabase(CDevice* device) { m_generateFor = device; }

 private:
  CDevice* m_generateFor = nullptr;
  kit::TagGenerationJob m_generation;
};

}  // namespace nx::yokogawa::yk_mw_eth
