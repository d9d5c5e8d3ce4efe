#include "drivers/vallib_3/scan/scan_scheduler.h"

#include <algorithm>
#include <cstdint>
#include <new>

#include "common/contract/device.h"
#include "drivers/vallib_3/scan/scan_tag.h"
#include "drivers/vallib_3/timer_thread.h"
#include "platform/win/clock.h"

CScanScheduler::CScanScheduler(bool prioritizeSyncIO, FailDemoted failDemoted)
    : m_prioritizeSyncIo(prioritizeSyncIO), m_lastCountdownUpdate(GetTickCount()), m_failDemoted(failDemoted) {}

CScanScheduler::NodeIterator CScanScheduler::Next(NodeIterator node) {
  ++node;
  return node == m_nodes.end() ? m_nodes.begin() : node;
}

CScanScheduler::NodeIterator CScanScheduler::FindOrCreateNode(DWORD rate) {
  auto place = m_nodes.begin();
  while (place != m_nodes.end() && place->rate < rate) ++place;
  if (place != m_nodes.end() && place->rate == rate) return place;
  const bool cursorAtPassStart = m_cursor == m_nodes.end() || m_cursor == m_nodes.begin();
  auto node = m_nodes.emplace(place, rate);
  node->untilDue = FirstWait();
  // A new first node starts the passes; a cursor waiting at the old start moves with it.
  if (cursorAtPassStart) m_cursor = m_nodes.begin();
  return node;
}

void CScanScheduler::Schedule(CScanTag* record) {
  if (!m_usable || record->flags.scheduled) return;
  NodeIterator node;
  try {
    node = FindOrCreateNode(record->scanRate);
  } catch (const std::bad_alloc&) {
    m_usable = false;
    return;
  }
  if (!node->queue.Append(record)) {
    m_usable = false;
    return;
  }
  record->schedulerNode = &*node;
  record->flags.scheduled = true;
  if (node->rate > kSlowRate && node->untilDue > FirstWait()) node->untilDue = FirstWait();
  if (record->flags.immediateRead) NoteImmediateRequest(record);
}

void CScanScheduler::Unschedule(CScanTag* record) {
  if (!record->flags.scheduled) return;
  CScanRateNode* node = record->schedulerNode;
  node->queue.Remove(record);
  if (record->flags.immediateRead && node->immediateCount > 0) --node->immediateCount;
  record->flags.scheduled = false;
  record->schedulerNode = nullptr;
}

// A node's countdown counts from the last update, which may lie long before a node is made
// (no update comes while the ring is empty): the first wait counts from now.
std::int64_t CScanScheduler::FirstWait() const {
  return CScanRateNode::kFirstCountdown + nx::win::TickElapsed(GetTickCount(), m_lastCountdownUpdate);
}

void CScanScheduler::NoteImmediateRequest(CScanTag* record) {
  m_lastImmediateRequest = GetTickCount();
  m_immediateRequestNoted = true;
  if (record->flags.scheduled) ++record->schedulerNode->immediateCount;
}

// A node is due at an update that comes at most half a timer pass before its period begins: the
// timer's next pass brings an update within a pass while the driver is idle, so that a node a
// little early is read now rather than a whole pass late, whenever the update before came. The
// next period begins one rate after this one, so that a late or early find does not move the
// periods and the average period is the rate. The update that ends a round starts the next one
// only once its period has begun, so that a node is never read twice for one pass of a timer
// slower than its rate. A node found more than a period late skips the periods it missed: it is
// read once, for the latest period that has begun, and keeps its grid from there, so that a
// stall is not made up with a burst of reads.
void CScanScheduler::UpdateCountdowns() {
  const DWORD now = GetTickCount();
  const DWORD elapsed = nx::win::TickElapsed(now, m_lastCountdownUpdate);
  m_lastCountdownUpdate = now;
  // A second update within the same millisecond sees no node early: what it would read, the
  // update before it found not due.
  const std::int64_t early = elapsed > 0 ? CTimerThread::kPassIntervalMs / 2 : 0;
  for (CScanRateNode& node : m_nodes) {
    node.untilDue -= elapsed;
    const bool roundEnds = node.inRound;
    if (roundEnds) {
      node.queue.RewindCursor();
      node.inRound = false;
      node.untilDue += node.rate;
    }
    if (node.untilDue > (roundEnds ? 0 : early)) continue;
    node.inRound = true;
    const std::int64_t rate = std::max<DWORD>(node.rate, 1);
    const std::int64_t late = -node.untilDue;
    if (late >= rate) node.untilDue += late / rate * rate;
  }
}

// The record the node hands out now, or null. `holdCursor` is set when the whole search
// must stop here (immediate requests held back by PrioritizeSyncIO). Immediate requests take
// turns with the node's periodic reads; when no periodic read is due, an immediate request
// does not wait for one, so that device reads one after another each read at once. A record
// read on request less than half a rate ago is passed over in the round: its periodic read
// would fetch the same value again (a tag just activated is read at once, and its node's first
// period begins a few milliseconds later).
CScanTag* CScanScheduler::TakeFromNode(CScanRateNode& node, bool& holdCursor) {
  if (node.immediateCount > 0 && !node.lastWasImmediate) return TakeImmediate(node, holdCursor);
  const DWORD now = GetTickCount();
  const auto periodic = [&](const CScanTag& r) {
    return r.flags.active && !r.flags.deactivated &&
           !(r.flags.readOnRequest && nx::win::TickElapsed(now, r.immediateReadAt) < node.rate / 2);
  };
  CScanTag* due = node.inRound ? node.queue.TakeNext(periodic) : nullptr;
  if (due == nullptr && node.immediateCount > 0) return TakeImmediate(node, holdCursor);
  return due;
}

CScanTag* CScanScheduler::TakeImmediate(CScanRateNode& node, bool& holdCursor) {
  if (m_prioritizeSyncIo && m_immediateRequestNoted) {
    if (nx::win::TickElapsed(GetTickCount(), m_lastImmediateRequest) < kImmediateSpacing) {
      holdCursor = true;
      return nullptr;
    }
    m_immediateRequestNoted = false;
  }
  CScanTag* record = node.queue.FindFirst([](const CScanTag& r) { return r.flags.immediateRead; });
  if (record == nullptr) {
    node.immediateCount = 0;
    return nullptr;
  }
  if (m_prioritizeSyncIo && record->flags.blockRecord) {
    node.untilDue = node.rate;
    node.inRound = false;
  }
  return record;
}

CScanTag* CScanScheduler::GetNext() {
  if (!m_usable || m_nodes.empty()) return nullptr;
  if (m_cursor == m_nodes.end()) m_cursor = m_nodes.begin();
  int passes = 0;
  while (passes < 2) {
    CScanRateNode& node = *m_cursor;
    bool holdCursor = false;
    CScanTag* record = TakeFromNode(node, holdCursor);
    if (holdCursor) return nullptr;
    if (record != nullptr) {
      if (record->flags.immediateRead) {
        record->flags.immediateRead = false;
        if (node.immediateCount > 0) --node.immediateCount;
        record->flags.immediateServed = true;
        record->flags.readOnRequest = true;
        record->immediateReadAt = GetTickCount();
        node.lastWasImmediate = true;
      } else {
        node.lastWasImmediate = false;
      }
      if (record->device != nullptr && record->device->IsDemoted()) {
        m_failDemoted(record);
        continue;
      }
      return record;
    }
    m_cursor = Next(m_cursor);
    if (m_cursor == m_nodes.begin()) {
      UpdateCountdowns();
      ++passes;
    }
  }
  return nullptr;
}
