#include "drivers/vallib_3/scan_scheduler.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <new>

#include "common/contract/device.h"
#include "drivers/vallib_3/scan_tag.h"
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
  if (node->rate > kSlowRate && node->countdown > CScanRateNode::kFirstCountdown) {
    node->countdown = CScanRateNode::kFirstCountdown;
  }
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

void CScanScheduler::NoteImmediateRequest(CScanTag* record) {
  m_lastImmediateRequest = GetTickCount();
  m_immediateRequestNoted = true;
  if (record->flags.scheduled) ++record->schedulerNode->immediateCount;
}

// A node is due at the update nearest the end of its period: when the period ends within half
// a pass (the time since the previous update, at most the timer's pass, which brings the next
// update while the driver is idle), it is due now rather than a whole pass late. The next
// period counts from where this one nominally ended, so that early and late finds even out
// and the average period is the rate. A late find is carried at most half a pass, so that a
// stall is not made up with reads faster than the rate, and at most half of what the rate
// exceeds the timer's pass: a node near the pass keeps in step with the passes instead of
// having its periods end between two of them.
void CScanScheduler::UpdateCountdowns() {
  const DWORD now = GetTickCount();
  const DWORD elapsed = nx::win::TickElapsed(now, m_lastCountdownUpdate);
  m_lastCountdownUpdate = now;
  const std::int64_t tolerance = std::min(elapsed, CTimerThread::kPassIntervalMs) / 2;
  for (CScanRateNode& node : m_nodes) {
    std::int64_t left = node.countdown;
    if (node.countdown == 0) {
      node.queue.RewindCursor();
      left = static_cast<std::int64_t>(node.rate) - node.dueOffset;
    }
    left -= elapsed;
    if (left > tolerance) {
      node.countdown = static_cast<DWORD>(std::min<std::int64_t>(left, std::numeric_limits<DWORD>::max()));
      continue;
    }
    node.countdown = 0;
    const std::int64_t beyondPass = static_cast<std::int64_t>(node.rate) - CTimerThread::kPassIntervalMs;
    const std::int64_t carried = std::clamp<std::int64_t>(beyondPass / 2, 0, tolerance);
    node.dueOffset = static_cast<int>(std::min(-left, carried));
  }
}

// The record the node hands out now, or null. `holdCursor` is set when the whole search
// must stop here (immediate requests held back by PrioritizeSyncIO). Immediate requests take
// turns with the node's periodic reads; when no periodic read is due, an immediate request
// does not wait for one, so that device reads one after another each read at once.
CScanTag* CScanScheduler::TakeFromNode(CScanRateNode& node, bool& holdCursor) {
  if (node.immediateCount > 0 && !node.lastWasImmediate) return TakeImmediate(node, holdCursor);
  CScanTag* due = node.countdown == 0
                      ? node.queue.TakeNext([](const CScanTag& r) { return r.flags.active && !r.flags.deactivated; })
                      : nullptr;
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
  if (m_prioritizeSyncIo && record->flags.blockRecord) node.countdown = node.rate;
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
