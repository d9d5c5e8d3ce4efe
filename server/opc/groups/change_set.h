// What one pass of a group's update thread sends: one entry per changed item, read from the
// item while the group's item lock was held, so that the callbacks made afterwards without
// any lock never touch an item that a client may be removing meanwhile.
#pragma once

#include <utility>
#include <vector>

#include "platform/com/variant.h"
#include "platform/opc/opc_types.h"
#include "platform/win/time.h"

namespace nx::opc {

// Who an entry of the update thread goes to: an item's buffered samples go to the data
// callback, and the item's current value in their place to the OPC DA 1.0 streams.
enum class EntryFor : unsigned char { kEveryone, kDataCallback, kStreams };

struct ChangeEntry {
  OPCHANDLE clientHandle = 0;
  VARIANT value{};  // owned; empty when the value could not be produced
  WORD quality = 0;
  FILETIME updateTime{};
  FILETIME changeTime{};
  OPCHANDLE serverHandle = 0;  // the item's, for the trace
  HRESULT error = S_OK;        // what reading the item gave (asynchronous reads); a data change's success code
  EntryFor target = EntryFor::kEveryone;
};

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
    VariantClear(&m_entries.back().value);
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
    for (ChangeEntry& entry : m_entries) VariantClear(&entry.value);
    m_entries.clear();
  }
  const std::vector<ChangeEntry>& Entries() const { return m_entries; }
  std::size_t Size() const { return m_entries.size(); }
  bool Empty() const { return m_entries.empty(); }

 private:
  std::vector<ChangeEntry> m_entries;
};

}  // namespace nx::opc
