#include "drivers/vallib_3/scan_scheduler.h"

#include <new>

#include "common/contract/device.h"
#include "drivers/vallib_3/scan_tag.h"
#include "platform/win/clock.h"

CScanScheduler::CScanScheduler(bool prioritizeSyncIO, FailDemoted failDemoted)
    : prioritizeSyncIO_(prioritizeSyncIO), lastCountdownUpdate_(GetTickCount()), failDemoted_(failDemoted) {}

CScanScheduler::NodeIterator CScanScheduler::Next(NodeIterator node) {
  ++node;
  return node == nodes_.end() ? nodes_.begin() : node;
}

CScanScheduler::NodeIterator CScanScheduler::FindOrCreateNode(DWORD rate) {
  auto place = nodes_.begin();
  while (place != nodes_.end() && place->rate < rate) ++place;
  if (place != nodes_.end() && place->rate == rate) return place;
  const bool cursorAtPassStart = cursor_ == nodes_.end() || cursor_ == nodes_.begin();
  auto node = nodes_.emplace(place, rate);
  // A new first node starts the passes; a cursor waiting at the old start moves with it.
  if (cursorAtPassStart) cursor_ = nodes_.begin();
  return node;
}

void CScanScheduler::Schedule(CScanTag* record) {
  if (!usable_ || record->flags.scheduled) return;
  NodeIterator node;
  try {
    node = FindOrCreateNode(record->scanRate);
  } catch (const std::bad_alloc&) {
    usable_ = false;
    return;
  }
  if (!node->queue.Append(record)) {
    usable_ = false;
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
  lastImmediateRequest_ = GetTickCount();
  immediateRequestNoted_ = true;
  if (record->flags.scheduled) ++record->schedulerNode->immediateCount;
}

void CScanScheduler::UpdateCountdowns() {
  const DWORD now = GetTickCount();
  const DWORD elapsed = nx::win::TickElapsed(now, lastCountdownUpdate_);
  lastCountdownUpdate_ = now;
  for (CScanRateNode& node : nodes_) {
    if (node.countdown == 0) {
      node.queue.RewindCursor();
      node.countdown = node.rate;
    }
  }
  for (CScanRateNode& node : nodes_) {
    node.countdown = node.countdown > elapsed ? node.countdown - elapsed : 0;
  }
}

// The record the node hands out now, or null. `holdCursor` is set when the whole search
// must stop here (immediate requests held back by PrioritizeSyncIO).
CScanTag* CScanScheduler::TakeFromNode(CScanRateNode& node, bool& holdCursor) {
  if (node.immediateCount > 0 && !node.lastWasImmediate) {
    if (prioritizeSyncIO_ && immediateRequestNoted_) {
      if (nx::win::TickElapsed(GetTickCount(), lastImmediateRequest_) < kImmediateSpacing) {
        holdCursor = true;
        return nullptr;
      }
      immediateRequestNoted_ = false;
    }
    CScanTag* record = node.queue.FindFirst([](const CScanTag& r) { return r.flags.immediateRead; });
    if (record == nullptr) {
      node.immediateCount = 0;
      return nullptr;
    }
    if (prioritizeSyncIO_ && record->flags.blockRecord) node.countdown = node.rate;
    return record;
  }
  if (node.countdown != 0) return nullptr;
  return node.queue.TakeNext([](const CScanTag& r) { return r.flags.active && !r.flags.deactivated; });
}

CScanTag* CScanScheduler::GetNext() {
  if (!usable_ || nodes_.empty()) return nullptr;
  if (cursor_ == nodes_.end()) cursor_ = nodes_.begin();
  int passes = 0;
  while (passes < 2) {
    CScanRateNode& node = *cursor_;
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
        failDemoted_(record);
        continue;
      }
      return record;
    }
    cursor_ = Next(cursor_);
    if (cursor_ == nodes_.begin()) {
      UpdateCountdowns();
      ++passes;
    }
  }
  return nullptr;
}
