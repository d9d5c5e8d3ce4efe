/*
 * Prepares and clears conversation objects that the server reuses, numbers their packed items and
 * notes how writes ended.
 */
#include "server/dde/dde_conversation.h"

namespace nx::dde {

void CDdeConversation::Begin(HCONV conversation, HSZ topicName) {
  handle = conversation;
  topic = topicName;
}

void CDdeConversation::Reset() {
  handle = nullptr;
  topic = nullptr;
  format = 0;
  packed = false;
  next = nullptr;
  items = nullptr;
  sweepCursor = nullptr;
  itemCount = 0;
  itemsByKey.clear();
  itemsByServerHandle.clear();
  m_lastServerHandle = 0;
  buffer = {};
  while (writeResults.Pop()) {
  }
  // Shrink frees no data handles, so RemoveAllItems has to empty this queue before Reset runs.
  outgoing.Shrink();
  writeResults.Shrink();
  m_writeResult = kNoResult;
}

std::uint32_t CDdeConversation::NewServerHandle() {
  do {
    // After 0xFFFFFFFF the counter wraps to 0, which the loop skips, giving 1 unless a live item
    // holds it.
    ++m_lastServerHandle;
  } while (m_lastServerHandle == 0 || itemsByServerHandle.count(m_lastServerHandle) != 0);
  return m_lastServerHandle;
}

CDdeItem* CDdeConversation::FindByServerHandle(std::uint32_t serverHandle) const {
  const auto found = itemsByServerHandle.find(serverHandle);
  return found != itemsByServerHandle.end() ? found->second : nullptr;
}

void CDdeConversation::RecordWriteResult(bool succeeded, std::uintptr_t key) {
  // A newer result overwrites an unread one; the queue of a packed conversation keeps a record per
  // write.
  m_writeResult = succeeded ? kWriteSucceeded : kWriteFailed;
  if (packed) writeResults.Push({static_cast<std::uint32_t>(key), succeeded});
}

}  // namespace nx::dde
