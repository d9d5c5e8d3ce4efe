// A ROC channel's tag generation: the device recorded for it (a later one replaces it), the
// initialisation that online generation has the channel run first, and the kit's job that
// builds the tags on a thread of its own and hands them over on a later tick. While a device
// waits for its generation, or one runs or waits to be handed over, the channel takes no
// requests. A device that does not answer the initialisation ends the generation with 6028.
//
// Threads: the channel's (its ticks and received bytes); the job's own thread builds the tags.
#pragma once

#include "drivers/honeywell_roc/common/roc/generation/generation_work.h"
#include "drivers/kit/jobs/generation_job.h"

class CChannelContext;
class CDevice;

namespace nx::roc {

class ChannelGeneration {
 public:
  enum class Next : std::uint8_t {
    Nothing,     // no generation: the channel serves requests
    Initialise,  // the channel initialises Device() for online generation (then Initialised)
    Generate,    // the channel starts the recorded device's run (Start)
    Hold,        // a generation waits, runs or is handed over: no requests now
  };

  explicit ChannelGeneration(CChannelContext* context);

  void Record(CDevice* device);
  CDevice* Device() const { return m_device; }

  // Between the channel's transactions: hands an ended run over and says what comes next.
  Next Step();
  // The initialisation the channel ran for `device` has ended, answered or not.
  void Initialised(CDevice* device, bool answered);

  // Starts the recorded device's run: offline from its databases, online from `points`.
  void Start(const GenerationSetup& setup, bool offline, DevicePoints points, DatabaseFiles files);
  // Whether the recorded device is generated online.
  bool Online() const;

 private:
  void Forget();

  CDevice* m_device = nullptr;
  bool m_posted = false;        // the initialisation is asked of the channel
  bool m_answered = false;      // and has ended
  bool m_failed = false;        // without an answer
  kit::TagGenerationJob m_job;  // last: its thread ends before the rest goes
};

}  // namespace nx::roc
