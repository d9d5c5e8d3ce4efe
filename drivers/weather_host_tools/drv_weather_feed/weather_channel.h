// The weather driver's object for one channel. Its tick looks at one device per tick for a
// regeneration that the device's pages asked for; a tick that has a device to generate builds
// its tags from the catalogue and does nothing else. Any other tick takes up to 257 requests:
// a write fails at once (2012 logged: nothing is ever written to the service), a read is
// queued on the feed of its tag's item and answered later by the device's poller thread, or
// invalidated at once when the tag has no item. The tick never waits for a fetch.
//
// When the object goes, the pollers of the channel's devices are stopped and their waiting
// reads end without data.
#pragma once

#include "drivers/kit/channel/channel_object.h"
#include "drivers/kit/jobs/generation_job.h"
#include "platform/win/types.h"

class CDevice;

namespace nx::weather {

class CWeatherChannel final : public kit::ChannelObject {
 public:
  static constexpr int kRequestsPerTick = 257;

  explicit CWeatherChannel(kit::ChannelSlot slot);
  ~CWeatherChannel() override;

  void Tick(DWORD elapsedMs);
  // The device's tags are generated on the next tick (a later mark replaces this one).
  void AutoGenerateTagDatabase(CDevice* device);

  bool Serves(const CChannel* channel) const { return Channel() == channel; }

 private:
  void ScanForRegeneration();
  void GenerateTags();
  void ServiceRequests();

  CDevice* m_generationDevice = nullptr;
  int m_scanIndex = 0;
  nx::kit::TagGenerationJob m_generation;
};

}  // namespace nx::weather
