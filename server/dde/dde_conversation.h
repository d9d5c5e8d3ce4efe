// One DDE conversation of the server: its topic, the format its first transaction fixed, its
// items (newest first, with the cursor of the advise sweep), the buffer outgoing data is built
// in, and the result of its last write.
#pragma once

#include <atomic>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/dde/ddeml.h"
#include "server/dde/locked_ring_queue.h"

namespace nx::dde {

class CDdeItem;

// A packed conversation's record of one finished write.
struct WriteResultRecord {
  std::uint32_t clientHandle = 0;
  bool succeeded = false;
};

class CDdeConversation {
 public:
  enum WriteResult : int { kNoResult = 0, kWriteSucceeded = 1, kWriteFailed = -1 };

  // Makes the object a new conversation of that handle and topic.
  void Begin(HCONV handle, HSZ topic);
  // Forgets everything but the recycled storage; the queues must have been drained.
  void Reset();

  HCONV handle = nullptr;
  HSZ topic = nullptr;
  UINT format = 0;
  bool packed = false;
  CDdeConversation* next = nullptr;
  // Items newest first, and the item the next advise sweep starts at (null: the head).
  CDdeItem* items = nullptr;
  CDdeItem* sweepCursor = nullptr;
  DWORD itemCount = 0;
  // CF_TEXT and XlTable items by the string handle of their name; packed items by the
  // handle the server gave them (a number of this table, never an address).
  std::unordered_map<std::uintptr_t, CDdeItem*> itemsByKey;
  std::unordered_map<std::uint32_t, CDdeItem*> itemsByServerHandle;
  std::vector<BYTE> buffer;
  CLockedRingQueue<HDDEDATA> outgoing;
  CLockedRingQueue<WriteResultRecord> writeResults;

  // A server handle no live item of the conversation has, never 0.
  std::uint32_t NewServerHandle();
  CDdeItem* FindByServerHandle(std::uint32_t handle) const;

  // Called from the tag's thread when a write of one of the items finished.
  void RecordWriteResult(bool succeeded, std::uintptr_t key);
  // The last write's result, reset to kNoResult.
  WriteResult TakeWriteResult() { return static_cast<WriteResult>(m_writeResult.exchange(kNoResult)); }
  bool HasWriteResult() const { return m_writeResult.load() != kNoResult; }

 private:
  std::atomic<int> m_writeResult{kNoResult};
  std::uint32_t m_lastServerHandle = 0;
};

}  // namespace nx::dde
