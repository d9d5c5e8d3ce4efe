// The units the layer queues, sends and stores: registered items, and groups of values
// (one value each, or the elements of one complex tag together). A group is shared by
// every connection it is queued on; each connection that receives it holds one reference to
// the item of each of its entries until it has sent, stored or dropped the group.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/com/variant.h"
#include "platform/win/time.h"

struct __internal_vextItem {
  uint32_t handle = 0;
  std::u16string name;
  std::optional<std::u16string> parentName;
  bool deregistered = false;
  // Value references held by queued groups, one per value per connection that received it.
  std::atomic<int> inUse{0};
};

struct __internal_vextValueEntry {
  __internal_vextValueEntry();
  ~__internal_vextValueEntry();
  __internal_vextValueEntry(__internal_vextValueEntry&& other) noexcept;
  __internal_vextValueEntry& operator=(__internal_vextValueEntry&& other) noexcept;
  __internal_vextValueEntry(const __internal_vextValueEntry&) = delete;
  __internal_vextValueEntry& operator=(const __internal_vextValueEntry&) = delete;

  const std::u16string& Name() const { return item != nullptr ? item->name : ownName; }

  __internal_vextItem* item = nullptr;  // none for a value read back from the file
  std::u16string ownName;
  uint16_t quality = 0;
  FILETIME timestamp{};
  VARIANT value;
  // A place of a replayed group that no record filled: it is neither sent nor stored.
  bool empty = false;
};

struct __internal_vextValueGroup {
  bool oneValue = false;  // one value per group, as opposed to the elements of a complex tag
  std::vector<__internal_vextValueEntry> entries;
};

using ValueGroupPtr = std::shared_ptr<__internal_vextValueGroup>;

// Takes or gives back the item references of a group's entries for one connection.
void TakeItemReferences(const __internal_vextValueGroup& group);
void GiveBackItemReferences(const __internal_vextValueGroup& group);
