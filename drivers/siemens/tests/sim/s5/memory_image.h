// The memory of a simulated S5 controller as its partners reach it: input, output and flag
// bytes, timer and counter words, and the data words of data blocks (DB) and extended data
// blocks (DX), each block there only once it is made (or all of them, unless told otherwise).
// Words are kept in host order and travel high byte first.
#pragma once

#include <array>
#include <cstdint>
#include <mutex>
#include <optional>
#include <set>
#include <vector>

namespace nx::sim {

class S5MemoryImage {
 public:
  // The areas by the letters of 3964R telegrams.
  static constexpr char kInputs = 'E', kOutputs = 'A', kFlags = 'M', kTimers = 'T', kCounters = 'Z', kDb = 'D',
                        kDx = 'X';

  // Every data block exists unless removed.
  void RemoveBlock(char area, std::uint8_t block);
  bool HasBlock(char area, std::uint8_t block) const;

  void SetByte(char area, std::uint16_t number, std::uint8_t value);
  void SetWord(char area, std::uint8_t block, std::uint16_t number, std::uint16_t value);
  std::uint16_t Word(char area, std::uint8_t block, std::uint16_t number) const;
  // The word at `number` of data block `block` reads the count of fetches served.
  void CountFetchesAt(std::uint8_t block, std::uint16_t number);

  // The bytes of `length` units (bytes or words by area) from `start`; nothing for an area
  // or block that is not there.
  std::optional<std::vector<std::uint8_t>> Fetch(char area, std::uint8_t block, std::uint16_t start,
                                                 std::uint16_t length);
  // Words high byte first into a data block; false when it is not there.
  bool Store(char area, std::uint8_t block, std::uint16_t start, const std::vector<std::uint8_t>& data);

 private:
  static constexpr std::size_t kWords = 2048;
  std::vector<std::uint16_t>* WordsOf(char area, std::uint8_t block);

  mutable std::mutex m_mutex;
  std::array<std::array<std::uint8_t, 256>, 3> m_bytes{};
  std::vector<std::uint16_t> m_timers = std::vector<std::uint16_t>(256);
  std::vector<std::uint16_t> m_counters = std::vector<std::uint16_t>(256);
  std::array<std::vector<std::uint16_t>, 256> m_db;
  std::array<std::vector<std::uint16_t>, 256> m_dx;
  std::set<std::pair<char, std::uint8_t>> m_removed;
  std::optional<std::pair<std::uint8_t, std::uint16_t>> m_counter;
  std::uint16_t m_fetches = 0;
};

}  // namespace nx::sim
