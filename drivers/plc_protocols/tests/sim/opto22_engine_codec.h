// An Opto22 controller's control engine as the tests' peer: a batch read answers each reference
// with the data a test gave it (a reference it has none for is an object the strategy lacks),
// a write is kept and answered with status 0, and after a restart every command but the
// power-up clear is answered with status -4 until the clear. Every command is kept as sent.
#pragma once

#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "tests/sim/codec.h"

namespace nx::sim {

class Opto22EngineCodec final : public Codec {
 public:
  // The data a batch read of `reference` ("^A", "}Tab 0 4") answers with.
  void Serve(const std::string& reference, Bytes data);
  void Restart();
  // Batch reads answer with this status (0: their data).
  void RefuseBatches(int status);
  // Each batch read first serves the count of batches read so far for `reference`.
  void CountBatchesIn(const std::string& reference);

  std::vector<std::string> Commands() const;
  std::size_t BatchReads() const;

  std::size_t RequestLength(std::span<const std::uint8_t> input) const override;
  Frames Answer(std::span<const std::uint8_t> request) override;

 private:
  mutable std::mutex m_mutex;
  std::map<std::string, Bytes> m_objects;
  std::vector<std::string> m_commands;
  bool m_restarted = false;
  int m_batchStatus = 0;
  std::size_t m_batches = 0;
  std::string m_counter;
};

// Four bytes, least significant first.
Bytes LittleEndian(std::uint32_t value);

}  // namespace nx::sim
