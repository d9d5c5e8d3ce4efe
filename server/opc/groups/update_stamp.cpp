#include "server/opc/groups/update_stamp.h"

#include <atomic>
#include <cstdint>

namespace nx::opc {
namespace {

// The last update without a time stamp told to an OPC item on this thread.
struct LastStamp {
  const CItem* next = nullptr;  // the item the tag tells after that item
  const VARIANT* value = nullptr;
  const WORD* quality = nullptr;
  std::uint64_t itemsMade = 0;
  FILETIME time{};
};

thread_local LastStamp t_last;

// The OPC items made so far. Items are made before they are attached to a tag, under the lock
// that the tag's walk takes too: a walk sees the count of every item made before the items it
// tells. On a cache line of its own: every update reads it, and only a new item writes it.
struct alignas(64) ItemsMade {
  std::atomic<std::uint64_t> count{0};
};
ItemsMade g_itemsMade;

}  // namespace

FILETIME StampOfUpdate(const CItem& item, const VARIANT& value, const WORD* quality) {
  LastStamp& last = t_last;
  const std::uint64_t made = g_itemsMade.count.load(std::memory_order_relaxed);
  if (last.next != &item || last.value != &value || last.quality != quality || last.itemsMade != made) {
    GetSystemTimeAsFileTime(&last.time);
    last.value = &value;
    last.quality = quality;
    last.itemsMade = made;
  }
  last.next = item.GetNext();
  return last.time;
}

void NoteItemMade() { g_itemsMade.count.fetch_add(1, std::memory_order_relaxed); }

}  // namespace nx::opc
