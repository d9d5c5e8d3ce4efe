// A device's tag generation beside a channel's ticks: one job builds the device's tags (from an
// import file, from the device's own description) into a result container, and the channel's
// tick hands the result to the server once the job has ended, on a tick after the one that
// started it. The tick never waits for the work.
//
// A job starts on a thread of its own (Start), or runs on the calling thread where the
// generation belongs to an engine state, an upload completion or a channel's worker (Run);
// either may be called from the tick or from one of the channel's own threads. A thread the
// system refuses and memory that runs out during the work are both handed over as a failure
// with the job's failure text; any other exception as a failure without text. A failed job
// hands over no tags, unless it was made to keep what a work that threw had added
// (FailedWork::kKeepTags): the container then comes marked failed with those tags.
//
// A channel keeps one job at a time; a job made with JobScope::Driver is also the only one
// under way among all the driver's channels (others are refused until it has handed over).
//
// Threads: Start, Run, Busy and Device may be called from any thread, Poll from the tick (or
// whichever single thread hands results over). The job's own lock is held for its state only;
// the work and the hand-over run without it. Destroying a job whose work still runs waits for
// the work to end.
#pragma once

#include <functional>
#include <memory>

#include "common/contract/tag_database_container.h"
#include "platform/mfc/cstring.h"
#include "platform/sync/ordered_mutex.h"
#include "platform/sync/owned_thread.h"

class CChannelContext;
class CDevice;

namespace nx::kit {

// Fills the container (its device already set) with the device's tags; false when the
// generation failed (the work may have set the container's message text).
using GenerationWork = std::function<bool(CTagDatabaseContainer& tags)>;
// Takes the result: the server's FwAddGeneratedTags for the channel (HandToServer).
using GenerationHandOver = std::function<void(CTagDatabaseContainer& tags)>;

// The hand-over to the server through the channel's context.
GenerationHandOver HandToServer(CChannelContext* context);

enum class JobScope {
  kChannel,  // one job at a time in this object
  kDriver,   // and one at a time among all the jobs of the driver module made so
};

// What a failed job hands over of the tags its work added before it threw.
enum class FailedWork {
  kDropTags,
  kKeepTags,
};

class TagGenerationJob {
 public:
  // `failureText`: what the server reports when no thread could be had or memory ran out.
  TagGenerationJob(GenerationHandOver handOver, CString failureText, JobScope scope = JobScope::kChannel,
                   FailedWork failed = FailedWork::kDropTags);
  ~TagGenerationJob();
  TagGenerationJob(const TagGenerationJob&) = delete;
  TagGenerationJob& operator=(const TagGenerationJob&) = delete;

  // Starts generating the device's tags on a thread of its own. False, with nothing started,
  // while a job is under way (here, or in the driver for a driver-wide job): the caller asks
  // again later. A refused thread is not refused here: its failure is handed over next.
  bool Start(CDevice* device, GenerationWork work);

  // Generates the device's tags on the calling thread; the result is handed over by the next
  // Poll. False, with nothing run, as Start.
  bool Run(CDevice* device, GenerationWork work);

  // Hands the result of an ended job over, once; true when it did (the job is free again).
  bool Poll();

  // A job started or run and its result not yet handed over.
  bool Busy() const;
  // The device of the job under way, or null.
  CDevice* Device() const;

 private:
  struct Result;

  bool Claim(CDevice* device);
  void Release();
  static void Build(Result& result, const GenerationWork& work, const CString& failureText, FailedWork failed);

  static constexpr DWORD kEndingBoundMs = 1000;

  const GenerationHandOver m_handOver;
  const CString m_failureText;
  const JobScope m_scope;
  const FailedWork m_failed;

  mutable nx::sync::OrderedMutex m_lock{nx::sync::LockLevel::kDriverJob};
  bool m_busy = false;
  CDevice* m_device = nullptr;
  std::shared_ptr<Result> m_result;  // the job's container, shared with its thread
  bool m_ready = false;              // the result is complete (run here, or no thread)
  nx::sync::OwnedThread m_thread;    // last: it ends before the result goes
};

}  // namespace nx::kit
