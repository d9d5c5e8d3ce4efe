// An Opto22 I/O unit as the tests' memory-map peer: reads answer from its memory (zeros where
// nothing was written), writes go into it, and every request is kept. After a power cycle it
// answers every request but the power-up clear with response code 4 until it is cleared. On
// cue it answers with another transaction label.
#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <span>
#include <vector>

#include "drivers/protocols/optommp/packets.h"
#include "tests/sim/codec.h"

namespace nx::sim {

class Opto22UnitCodec final : public Codec {
 public:
  struct Received {
    protocols::optommp::Transaction kind = protocols::optommp::Transaction::ReadBlock;
    std::uint32_t address = 0;
    std::uint16_t length = 0;
    Bytes data;
  };

  // Big-endian bytes into the memory at `address`.
  void Store(std::uint32_t address, std::span<const std::uint8_t> bytes);
  void StoreWord(std::uint32_t address, std::uint32_t word);
  void PowerCycle();
  // Each read first stores the count of requests served so far as the word at `address`.
  void CountRequestsAt(std::uint32_t address);
  // Responses carry the label after the request's (true) or the request's own (false).
  void WrongLabels(bool wrong);
  // A refused read's response is its first 12 bytes (true) or its whole 16-byte header (false).
  void ShortRefusals(bool shortened);

  std::vector<Received> Requests() const;
  std::size_t PowerUpClears() const;

  std::size_t RequestLength(std::span<const std::uint8_t> input) const override;
  Frames Answer(std::span<const std::uint8_t> request) override;
  // The memory map's packets carry no check code.
  bool BreakCheck(Bytes&) const override { return false; }
  // The transaction label moved on, within 1 to 63.
  bool ShiftSequence(Bytes& frame, int delta) const override;

 private:
  void StoreLocked(std::uint32_t address, std::span<const std::uint8_t> bytes);

  mutable std::mutex m_mutex;
  std::map<std::uint32_t, std::uint8_t> m_memory;
  std::vector<Received> m_received;
  bool m_poweredUp = false;
  bool m_wrongLabels = false;
  bool m_shortRefusals = false;
  std::size_t m_clears = 0;
  std::optional<std::uint32_t> m_counter;
  std::uint32_t m_served = 0;
};

}  // namespace nx::sim
