// The ping driver's object for one channel. The tick runs a small machine over the device
// blocks the framework hands out: it fetches a block (answering single-tag requests from the
// tags' stored data), hands it to the channel's worker (the kit's channel worker), and when the
// worker is done gives Status and RoundTripTime their values, or fails the device. The worker
// resolves the device ID and echoes the host up to its attempts, so that a slow or absent host
// never holds the tick up. While no block is under way the tick also visits one device per pass
// for tag generation.
//
// Threads: the tick (under the driver's channel table lock) and the worker meet only through
// the start and done flags: the tick sets the request before it sets start and wakes the
// worker, and reads the outcome only after done; the worker reads the request's device while
// the tick leaves it alone. The destructor stops the worker, whose every wait ends on the stop
// (the echo's attempts at the stop, each echo within its time-out), waits for it and gives a
// current request back.
#pragma once

#include <atomic>

#include "drivers/kit/channel/channel_object.h"
#include "drivers/kit/channel/channel_worker.h"
#include "drivers/kit/jobs/generation_job.h"
#include "drivers/weather_host_tools/drv_ping/echo.h"
#include "platform/win/types.h"

class CDevice;
class CScanTag;

namespace nx::ping {

// The driver's fields of a scan tag: which value the tag reads; on a block member, whether its
// data holds a value read (a tag asked for on its own is answered from it); on a block
// request, whether "could not be resolved" has been logged for the current failure.
struct PingTagFields {
  std::uint8_t value;  // PingValue
  bool dataValid;
  bool errorReported;
};

// Prepares a new scan tag (drv_ParseTagAddress): a member of its device's block at its value's
// offset. False refuses the tag (2003 logged).
bool AttachPingTag(CScanTag& record);

// The tag's value from its word of the block data (drv_DecodeTagValue): Status as a DWord,
// RoundTripTime as a Long.
bool DecodePingValue(CScanTag& record);

class CPingChannel final : public kit::ChannelObject {
 public:
  // `icmp`: the driver's echo functions, or null when the library is not bound (then the
  // channel takes no request). Throws std::runtime_error when the system refuses the worker.
  CPingChannel(kit::ChannelSlot slot, const IcmpFunctions* icmp);
  ~CPingChannel() override;

  void Tick(DWORD elapsedMs);
  void DecodeTagValue(CScanTag* record) override;
  // The server asks for the device's tags: they are generated on a coming tick.
  void AutoGenerateTagDatabase(CDevice* device) { MarkForGeneration(device); }

 private:
  enum class WorkerResult : std::uint8_t { Answered, Failed, NotResolved };

  void MarkForGeneration(CDevice* device);
  void CheckTagGeneration();
  void WorkOnGeneration();
  bool FetchRequest();
  void Report();
  void ReportFailure(CScanTag& block, bool notResolved);

  // The worker's turn: the request's echo once the tick started it, else a pause until woken.
  void Turn();
  WorkerResult Ping(CDevice& device);

  const IcmpFunctions* const m_icmp;

  bool m_busy = false;  // a block is with the worker
  CScanTag* m_request = nullptr;
  CDevice* m_generationDevice = nullptr;
  int m_generationIndex = 0;
  nx::kit::TagGenerationJob m_generation;

  std::atomic<bool> m_start{false};
  std::atomic<bool> m_done{false};
  EchoOutcome m_outcome;  // the worker's, read after done
  WorkerResult m_result = WorkerResult::NotResolved;
  kit::ChannelWorker m_worker;  // last: it ends before the members it uses go
};

}  // namespace nx::ping
