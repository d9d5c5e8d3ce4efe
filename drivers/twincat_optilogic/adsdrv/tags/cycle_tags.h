// The tags of one cycle and how each ended. A cycle runs its ADS calls on the device thread
// outside every lock and only notes each tag's outcome here (a tag with an outcome takes no
// further part in the cycle); the outcomes are applied afterwards inside the channel table's
// slot operation, where the framework may be told. Outcomes never applied (the channel went
// first) give their requests back.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "platform/win/types.h"

class CScanTag;

namespace nx::adsdrv {

class CAdsHandleRegistry;

class CycleTags {
 public:
  // The cycle's tags, all reads or all writes.
  void Reset(std::span<CScanTag* const> records, bool writes);
  bool Writes() const { return m_writes; }
  std::size_t Size() const { return m_entries.size(); }
  CScanTag& At(std::size_t index) const { return *m_entries[index].record; }
  // Still without an outcome.
  bool Open(std::size_t index) const { return m_entries[index].kind == Kind::kOpen; }
  bool AnyOpen() const;

  void Read(std::size_t index, std::span<const std::uint8_t> bytes);
  void Wrote(std::size_t index);
  void Fail(std::size_t index, LONG code);
  // Every tag still open fails with `code`.
  void FailOpen(LONG code);

  // Tells the framework; the list is empty afterwards.
  void Apply(CAdsHandleRegistry& registry);
  // Gives every request back without an outcome; the list is empty afterwards.
  void GiveBack();

 private:
  enum class Kind : std::uint8_t { kOpen, kRead, kWrote, kFailed };
  struct Entry {
    CScanTag* record = nullptr;
    Kind kind = Kind::kOpen;
    LONG code = 0;
    std::vector<std::uint8_t> bytes;
  };

  std::vector<Entry> m_entries;
  bool m_writes = false;
};

}  // namespace nx::adsdrv
