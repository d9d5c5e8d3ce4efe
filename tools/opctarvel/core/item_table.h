// The items of one client group in the order they were added, shared by the group (the
// client's thread adds, removes and reads them) and its data callback (the server's threads
// deliver values into them). Every item has a client handle of its own, never reused in
// the table, so that a late callback for a removed item finds nothing.
//
// Locks: one leaf lock, never held while anything outside the table is called.
#pragma once

#include <atomic>
#include <cstdint>
#include <deque>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/sync/ordered_mutex.h"
#include "tools/opctarvel/core/item_record.h"

namespace nx::opctarvel {

class ItemTable {
 public:
  // Adds the record under a new client handle; the handle.
  OPCHANDLE Add(ItemRecord record);
  void Remove(const std::vector<OPCHANDLE>& clientHandles);
  // Fills in what the server answered for an added item.
  void SetAdded(OPCHANDLE clientHandle, OPCHANDLE serverHandle, VARTYPE canonicalType, DWORD accessRights);
  void SetActive(OPCHANDLE clientHandle, bool active);
  // A value, quality and time stamp delivered for the item (counted); false when the table
  // holds no such item.
  bool Deliver(OPCHANDLE clientHandle, const VARIANT& value, WORD quality, const FILETIME& timestamp);
  void SetError(OPCHANDLE clientHandle, HRESULT error);

  std::size_t Count() const;
  // A copy of the row's record; false past the last row.
  bool Row(std::size_t row, ItemRecord& record) const;
  bool Find(OPCHANDLE clientHandle, ItemRecord& record) const;
  // The server handles of the client handles that are in the table, in the same order.
  std::vector<OPCHANDLE> ServerHandles(const std::vector<OPCHANDLE>& clientHandles) const;
  std::vector<OPCHANDLE> ClientHandles() const;

  // Rises with every delivered value: the window redraws when it moved.
  std::uint64_t Changes() const { return m_changes.load(); }

  // Messages of the group's callbacks (failed asynchronous reads and writes), for the
  // client's event pane; taken once.
  void AddMessage(std::u16string text);
  std::vector<std::u16string> TakeMessages();

 private:
  ItemRecord* FindLocked(OPCHANDLE clientHandle);

  mutable nx::sync::OrderedMutex m_lock{nx::sync::LockLevel::kTool};
  std::vector<ItemRecord> m_rows;
  std::unordered_map<OPCHANDLE, std::size_t> m_index;
  OPCHANDLE m_nextHandle = 1;
  std::deque<std::u16string> m_messages;
  std::atomic<std::uint64_t> m_changes{0};
};

}  // namespace nx::opctarvel
