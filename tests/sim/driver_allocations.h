// Allocations counted on the driver's threads of a benchmark program (the timer's and the
// port's, with the framework's and the test host's records of what the driver reports): the
// program that links this replaces operator new, and exports it (-rdynamic) so that the loaded
// module's allocations reach it. Threads marked as not the driver's (the simulator's, the
// benchmark's own) are left out.
#pragma once

#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdint>
#include <span>

#include "tests/sim/codec.h"

namespace nx::sim {

// The allocations counted so far.
std::size_t DriverAllocations();
// Leaves the calling thread's allocations out from now on.
void MarkNotTheDriver();
// The counter "driver_allocations_per_read": the allocations since `before` over `reads`.
void ReportDriverAllocationsPerRead(benchmark::State& state, std::size_t before, std::size_t reads);

// A simulator's codec whose answering thread is marked as not the driver's.
class NotTheDriverCodec final : public Codec {
 public:
  explicit NotTheDriverCodec(Codec& codec) : m_codec(codec) {}
  std::size_t RequestLength(std::span<const std::uint8_t> input) const override {
    MarkNotTheDriver();
    return m_codec.RequestLength(input);
  }
  bool Addressed(std::span<const std::uint8_t> request) const override { return m_codec.Addressed(request); }
  Frames Answer(std::span<const std::uint8_t> request) override { return m_codec.Answer(request); }

 private:
  Codec& m_codec;
};

}  // namespace nx::sim
