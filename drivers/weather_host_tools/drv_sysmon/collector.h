// The collector of one system monitor channel: a thread of its own that takes the channel's
// due reads in batches of one device (batch.h), adds one counter per tag to its query, samples
// the query twice 250 ms apart so that rates have a value, gives each tag its value or reports
// its failure once per episode, and removes the counters again. Writes fail at once. Each loop
// also visits one device of the channel and generates the tags of its picked counters.
//
// Threads: the collector thread alone touches the batch, the query and the tags' fields; the
// framework's request and completion services take the channel's locks themselves. The
// destructor, on the server's thread, stops the thread (its waits end at once on the stop)
// and waits for it, then gives back a request held over for the next batch.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <span>

#include "drivers/kit/jobs/generation_job.h"
#include "drivers/weather_host_tools/drv_sysmon/batch.h"
#include "platform/pdh/pdh.h"
#include "platform/sync/ordered_mutex.h"
#include "platform/sync/owned_thread.h"
#include "platform/win/types.h"

class CChannel;
class CChannelContext;
class CDevice;
class CScanTag;

namespace nx::sysmon {

class CSysMonDeviceProp;

// The driver's fields of a scan tag: the tag's counter during a pass (null when it has none)
// and whether its current failure has been reported.
struct SysMonTagFields {
  PDH_HCOUNTER counter;
  bool errorReported;
};

// Prepares a new scan tag (drv_ParseTagAddress): the address's access, type and length
// checked, a read of its own, no counter and no failure reported. False refuses the tag
// (2003 logged).
bool AttachSysMonTag(CScanTag& record);

class CSysMonCollector final : private RequestSource {
 public:
  // Throws std::runtime_error when the system refuses the thread.
  CSysMonCollector(CChannelContext* context, CChannel* channel);
  ~CSysMonCollector() override;
  CSysMonCollector(const CSysMonCollector&) = delete;
  CSysMonCollector& operator=(const CSysMonCollector&) = delete;

  // The framework's tick and received bytes do nothing: the thread does the work.
  void Tick(DWORD) {}
  void ReceiveByte(BYTE, DWORD) {}
  void DecodeTagValue(CScanTag*) {}
  void AutoGenerateTagDatabase(CDevice*) {}

  // The longest pause between the two samples of a pass.
  static constexpr DWORD kSampleGapMs = 250;
  // How long an idle thread waits before it looks for requests again.
  static constexpr DWORD kIdleWaitMs = 5;

 private:
  void Run();
  // Waits `ms` or until stopped; true when stopped.
  bool Pause(DWORD ms);
  bool Stopping() const { return !m_running.load(); }

  void CheckTagGeneration();
  void GenerateTags(CDevice& device, CSysMonDeviceProp& prop);

  void ReadBatch(std::span<CScanTag* const> batch);
  void AddCounters(std::span<CScanTag* const> batch, std::span<PDH_STATUS> addStatus);
  void ReadValues(std::span<CScanTag* const> batch, std::span<const PDH_STATUS> addStatus);
  void RemoveCounter(CScanTag& record);
  void ReportCounterError(CScanTag& record, std::uint32_t status);

  CScanTag* NextRequest() override;
  void FailWrite(CScanTag* record) override;
  int QuerySize(const CDevice* device) override;

  CChannelContext* const m_context;
  CChannel* const m_channel;
  std::atomic<bool> m_running{true};
  nx::sync::OrderedMutex m_stopLock{nx::sync::LockLevel::kDriverLeaf};
  std::condition_variable_any m_stopped;
  RequestBatch m_batch;
  PDH_HQUERY m_query = nullptr;
  int m_generationIndex = 0;
  nx::kit::TagGenerationJob m_generation;
  nx::sync::OwnedThread m_thread;  // last: it ends before the members it uses go
};

}  // namespace nx::sysmon
