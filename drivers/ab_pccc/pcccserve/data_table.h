// The 1000-word table that controllers write and read through the unsolicited server and the
// driver's tags read and write: cleared at driver start, guarded by a single-writer/
// multiple-reader guard so that readers (connections answering reads, tag reads) run together
// and a writer runs alone, and a write's words never interleave with another's.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <span>

#include "drivers/protocols/pccc/plc2_commands.h"
#include "platform/sync/swmr_guard.h"

namespace nx::pcccserve {

using TableWords = std::array<std::uint16_t, pccc::plc2::kTableWords>;

class DataTable final : public pccc::plc2::WordTable {
 public:
  DataTable();
  ~DataTable();
  DataTable(const DataTable&) = delete;
  DataTable& operator=(const DataTable&) = delete;

  // Ranges past the table are not served (the callers check first).
  void Read(std::size_t first, std::span<std::uint16_t> words) override;
  void Write(std::size_t first, std::span<const std::uint16_t> words) override;
  // The whole table under the read (or write) lock, for the tags' conversions.
  void Inspect(const std::function<void(const TableWords&)>& read);
  void Change(const std::function<void(TableWords&)>& write);

 private:
  sync::SWMRG m_guard{};
  TableWords m_words{};
};

}  // namespace nx::pcccserve
