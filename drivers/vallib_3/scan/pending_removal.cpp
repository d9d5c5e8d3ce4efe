/*
 * Holds a removal back while a request or a queued write still uses the record, then passes it to
 * the channel context's removal queue.
 */
#include "drivers/vallib_3/scan/pending_removal.h"

#include "drivers/vallib_3/channel_context.h"
#include "drivers/vallib_3/scan/scan_tag.h"

bool HasPendingWork(const CScanTag& record) {
  return record.flags.inProgress || record.flags.blockInProgress || record.queuedWrites > 0;
}

void RequeuePendingRemoval(CScanTag* record) {
  if (!record->flags.removalPending || HasPendingWork(*record) || record->context == nullptr) return;
  // If the queue cannot take the record, the mark stays and a later call tries again.
  if (record->context->QueueRemoveTag(record) != 0) record->flags.removalPending = false;
}
