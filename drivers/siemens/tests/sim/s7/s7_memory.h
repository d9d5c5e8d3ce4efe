// The memory of a simulated S7 controller and its answers to S7 jobs as bare messages: Read
// Var and Write Var of data blocks by number, flags, inputs, outputs, counters, timers and the
// S7-200 areas, each area by its S7 area code. An item of an area or data block it does not
// have, or beyond its end, fails with return code 0x0A and no data. Transports wrap the
// messages in their own frames (ISO on TCP, PPI).
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <span>
#include <utility>

#include "tests/sim/codec.h"

namespace nx::sim {

class S7Memory {
 public:
  // An area by its S7 area code and, for data blocks (0x84), its number.
  void SetArea(std::uint8_t area, std::uint16_t dataBlock, Bytes bytes);
  Bytes Area(std::uint8_t area, std::uint16_t dataBlock) const;
  // Writes `bytes` into an area from `offset`, the area growing to hold them.
  void Put(std::uint8_t area, std::uint16_t dataBlock, std::size_t offset, const Bytes& bytes);
  // A word as the controller keeps it (big-endian) at `offset` of an area; 0 past its end.
  void PutWord(std::uint8_t area, std::uint16_t dataBlock, std::size_t offset, std::uint16_t value);
  std::uint16_t Word(std::uint8_t area, std::uint16_t dataBlock, std::size_t offset) const;

  // Before each job it serves, the count of jobs served so far goes as a big-endian word to
  // `offset` of the area, so that a reply read there tells which job it answers.
  void CountJobsAt(std::uint8_t area, std::uint16_t dataBlock, std::uint32_t offset);

  // The acknowledgement of a Read Var or Write Var job message; nothing for another message or
  // one cut short.
  std::optional<Bytes> Serve(std::span<const std::uint8_t> message);

  // An acknowledgement with data: the job's PDU reference, the error class (code 0), the
  // parameters and the data.
  static Bytes AckMessage(std::uint16_t reference, const Bytes& parameters, const Bytes& data,
                          std::uint8_t errorClass = 0);
  // The PDU reference of a job message (0 when it is too short).
  static std::uint16_t ReferenceOf(std::span<const std::uint8_t> message);

 private:
  Bytes ReadVar(std::span<const std::uint8_t> message, std::uint16_t reference);
  Bytes WriteVar(std::span<const std::uint8_t> message, std::uint16_t reference);

  mutable std::mutex m_mutex;
  std::map<std::pair<std::uint8_t, std::uint16_t>, Bytes> m_areas;
  struct Counter {
    std::pair<std::uint8_t, std::uint16_t> area;
    std::uint32_t offset = 0;
    std::uint16_t served = 0;
  };
  std::optional<Counter> m_counter;
};

}  // namespace nx::sim
