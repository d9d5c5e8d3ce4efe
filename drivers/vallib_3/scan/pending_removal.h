// Records whose removal came while work was pending go back to the removal queue once that
// work is done, so that the next maintenance pass frees them.
#pragma once

class CScanTag;

// True while a request of the record (or of its block) is with the driver or writes of it
// are queued: such a record is not removed yet.
bool HasPendingWork(const CScanTag& record);
// Queues a record marked removal pending for removal again once it has no pending work;
// the mark is cleared when the queue takes it. Call under the record's table lock.
void RequeuePendingRemoval(CScanTag* record);
