// The scan scheduler of one channel: a ring of rate nodes in ascending order of rate, each
// with a queue of the records scanned at that rate and a countdown to its next period.
// The cursor walks the ring; a node whose countdown ran out hands out its records one by
// one, and records that asked for an immediate read go first.
//
// Not locked itself: the owning scan tag table's lock guards every call.
#pragma once

#include <cstdint>
#include <list>

#include "drivers/vallib_3/scan/scan_queue.h"
#include "platform/win/types.h"

class CScanTag;

class CScanRateNode {
 public:
  // Countdown of a new node, and the most a slow node waits for a newly added record.
  static constexpr DWORD kFirstCountdown = 50;

  explicit CScanRateNode(DWORD rate) : rate(rate) {}

  DWORD rate;
  // Milliseconds from the last countdown update to the start of the node's next period;
  // 0 or less = the period has begun. The periods lie on a grid of the rate: each starts one
  // rate after the one before, however late the update that found it due came.
  std::int64_t untilDue = kFirstCountdown;
  // The node hands out its queue, for the period that last began, until the next countdown
  // update, which starts the next period.
  bool inRound = false;
  int immediateCount = 0;         // records of the queue with an immediate request
  bool lastWasImmediate = false;  // the last record handed out served an immediate request
  CScanQueue queue;
};

class CScanScheduler {
 public:
  // Rates above this get their node's countdown cut to kFirstCountdown when a record
  // joins, so that a tag added to a slow rate is read soon.
  static constexpr DWORD kSlowRate = 2500;
  // With PrioritizeSyncIO, immediate requests that follow each other closer than this are
  // held back.
  static constexpr DWORD kImmediateSpacing = 20;

  // Called for a due record of a demoted device: the record is failed instead of handed
  // out.
  using FailDemoted = void (*)(CScanTag* record);

  CScanScheduler(bool prioritizeSyncIO, FailDemoted failDemoted);
  CScanScheduler(const CScanScheduler&) = delete;
  CScanScheduler& operator=(const CScanScheduler&) = delete;

  // Puts the record in the queue of its rate (a record already scheduled stays where it
  // is). Nothing once the scheduler is unusable; an allocation failure makes it unusable.
  void Schedule(CScanTag* record);
  // Takes the record out of its queue.
  void Unschedule(CScanTag* record);
  // Counts a new immediate request of a scheduled record in its node.
  void NoteImmediateRequest(CScanTag* record);

  // The next due record, within two passes over the ring; null when none is due.
  CScanTag* GetNext();

  std::size_t GetNodeCount() const { return m_nodes.size(); }

 private:
  using NodeIterator = std::list<CScanRateNode>::iterator;

  NodeIterator FindOrCreateNode(DWORD rate);
  CScanTag* TakeFromNode(CScanRateNode& node, bool& holdCursor);
  CScanTag* TakeImmediate(CScanRateNode& node, bool& holdCursor);
  void UpdateCountdowns();
  // The countdown of a node made now, or of a slow node cut short for a new record.
  std::int64_t FirstWait() const;
  NodeIterator Next(NodeIterator node);

  std::list<CScanRateNode> m_nodes;  // ascending rates; the ring's first node starts a pass
  NodeIterator m_cursor = m_nodes.end();
  bool m_usable = true;
  bool m_prioritizeSyncIo;
  DWORD m_lastCountdownUpdate;
  DWORD m_lastImmediateRequest = 0;
  bool m_immediateRequestNoted = false;
  FailDemoted m_failDemoted;
};
