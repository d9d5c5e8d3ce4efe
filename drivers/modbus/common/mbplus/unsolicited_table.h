// The unsolicited devices of a driver: nodes (IDs U.a.b.c.d.e) that push holding register
// writes to the adapter. Each has a record with its routing and a register image that grows in
// steps of 128 registers; a write whose first five registers carry a device's routing lands in
// that device's image, and the device's tags read from it. Record 0 is the data slave path's
// and never matches. One lock guards the table, so that an append (which may move records and
// their images) never overlaps a store or a read.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/sync/ordered_mutex.h"

namespace nx::mbplus {

// The five routing values of an "S" or "U" ID (case-insensitive prefix, then up to five
// numbers separated by periods, the first required, missing ones 0, each 0..255).
std::optional<std::array<std::uint8_t, 5>> ParseUnsolicitedId(std::u16string_view id);

class CMbpUnsolicitedTable {
 public:
  static constexpr std::size_t kImageStep = 128;
  static constexpr std::size_t kLastRegister = 65535;

  CMbpUnsolicitedTable();

  // The record of the device ID (compared without case), appended when there is none; -1
  // when the ID is no unsolicited routing.
  int FindOrAdd(std::u16string_view deviceId);
  // A function 16 write of `count` registers (`data`, high byte first) from register `start`:
  // the first five registers name the sender, whose record takes registers 6.. into its image
  // from `start` on. Fewer than six registers, or a routing no record has, store nothing.
  // False when nothing was stored.
  bool StoreUnsolicited(std::uint32_t start, std::uint32_t count, std::span<const std::uint8_t> data);
  // `count` registers of record `index`'s image from `start` (the image grows to cover them);
  // false for an index without a record.
  bool ReadImage(int index, std::uint32_t start, std::span<std::uint16_t> registers);
  // Writes `registers` into record `index`'s image from `start` (the image grows to take
  // them): a master write of the device's tag keeps its image in step. False as ReadImage.
  bool WriteImage(int index, std::uint32_t start, std::span<const std::uint16_t> registers);

  std::size_t Count();
  // The master path name of a record ("DM" in place of the ID's first character).
  std::u16string MasterPath(int index);

 private:
  struct Record {
    std::u16string id;
    std::u16string masterPath;
    std::array<std::uint8_t, 5> routing{};
    std::vector<std::uint16_t> image;
  };
  static void Grow(Record& record, std::size_t needed);

  // The parse hook appends under the scan tag table's lock: a registry of the tag hooks.
  nx::sync::OrderedMutex m_lock{nx::sync::LockLevel::kDriverTagRegistry};
  std::vector<Record> m_records;
};

}  // namespace nx::mbplus
