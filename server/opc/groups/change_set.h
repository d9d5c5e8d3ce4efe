// What one pass of a group's update thread sends: one entry per changed item, read from the
// item while the group's item lock was held, so that the callbacks made afterwards without
// any lock never touch an item that a client may be removing meanwhile.
#pragma once

#include <span>
#include <utility>
#include <vector>

#include "platform/com/variant.h"
#include "platform/opc/opc_types.h"
#include "platform/win/time.h"

namespace nx::opc {

// Who an entry of the update thread goes to: an item's buffered samples go to the data
// callback, and the item's current value in their place to the OPC DA 1.0 streams.
enum class EntryFor : unsigned char { kEveryone, kDataCallback, kStreams };

// Laid out without padding: a pass writes one entry per changed item and the callbacks read
// them back, so the fewer cache lines they span the better.
struct ChangeEntry {
  VARIANT value{};  // owned; empty when the value could not be produced
  FILETIME updateTime{};
  FILETIME changeTime{};
  OPCHANDLE clientHandle = 0;
  OPCHANDLE serverHandle = 0;  // the item's, for the trace
  HRESULT error = S_OK;        // what reading the item gave (asynchronous reads); a data change's success code
  WORD quality = 0;
  EntryFor target = EntryFor::kEveryone;
};
static_assert(sizeof(ChangeEntry) == sizeof(VARIANT) + 32);

class ChangeSet {
 public:
  ChangeSet() = default;
  ~ChangeSet() { Clear(); }
  ChangeSet(const ChangeSet&) = delete;
  ChangeSet& operator=(const ChangeSet&) = delete;
  ChangeSet(ChangeSet&& other) noexcept : m_entries(std::exchange(other.m_entries, {})) {}
  ChangeSet& operator=(ChangeSet&& other) noexcept {
    if (this != &other) {
      Clear();
      m_entries = std::exchange(other.m_entries, {});
    }
    return *this;
  }

  ChangeEntry& Add() { return m_entries.emplace_back(); }
  // Takes back the entry added last.
  void RemoveLast() {
    ClearValue(m_entries.back().value);
    m_entries.pop_back();
  }
  // A copy of `entry` with a value of its own.
  void AddCopy(const ChangeEntry& entry) {
    ChangeEntry& copy = Add();
    copy.clientHandle = entry.clientHandle;
    VariantCopy(&copy.value, &entry.value);
    copy.quality = entry.quality;
    copy.updateTime = entry.updateTime;
    copy.changeTime = entry.changeTime;
    copy.serverHandle = entry.serverHandle;
    copy.error = entry.error;
    copy.target = entry.target;
  }
  void Clear() {
    for (ChangeEntry& entry : m_entries) ClearValue(entry.value);
    m_entries.clear();
  }
  const std::vector<ChangeEntry>& Entries() const { return m_entries; }
  // The entries to change in place (their number stays).
  std::span<ChangeEntry> Entries() { return m_entries; }
  std::size_t Size() const { return m_entries.size(); }
  bool Empty() const { return m_entries.empty(); }

 private:
  // Most entries' values are empty when they go (never filled, or handed to a callback).
  static void ClearValue(VARIANT& value) {
    if (value.vt != VT_EMPTY) VariantClear(&value);
  }

  std::vector<ChangeEntry> m_entries;
};

}  // namespace nx::opc
