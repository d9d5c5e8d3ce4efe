/*
 * Keeps faults scheduled by request number plus at most one random part, and works out from them
 * which faults a given request gets. For, From and Random fill the plan and return it, so that
 * calls chain; FaultsOf only reads it, so asking twice about a request gives the same answer while
 * the plan stays as it is. Describe puts one fault into words for a failure message.
 */
#include "tests/sim/fault_plan.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <random>

namespace nx::sim {

// Flips every bit of the last byte, so that byte surely differs; a second call would restore it.
// An empty frame gives false.
bool Codec::BreakCheck(Bytes& frame) const {
  if (frame.empty()) return false;
  frame.back() ^= 0xFF;
  return true;
}

FaultPlan& FaultPlan::For(std::uint64_t first, std::uint64_t count, Fault fault) {
  // A count of zero must not be stored: there it means no end, as From uses it.
  if (count > 0) m_scheduled.push_back({.first = first, .count = count, .fault = std::move(fault)});
  return *this;
}

FaultPlan& FaultPlan::From(std::uint64_t first, Fault fault) {
  m_scheduled.push_back({.first = first, .count = 0, .fault = std::move(fault)});
  return *this;
}

FaultPlan& FaultPlan::Random(std::uint32_t seed, double probability, std::vector<Fault> faults, std::uint64_t first) {
  if (seed == 0) {
    const char* given = std::getenv("NX_SIM_SEED");
    seed = given != nullptr ? static_cast<std::uint32_t>(std::strtoul(given, nullptr, 10)) : 0;
    // Reached when the variable is unset, zero or not a number. The low bit keeps the drawn seed
    // from being zero, which could not be replayed.
    if (seed == 0) seed = std::random_device{}() | 1u;
  }
  std::fprintf(stderr,
               "fault plan: random faults with seed %u (probability %.2f, %zu kinds; NX_SIM_SEED=%u replays it)\n",
               seed, probability, faults.size(), seed);
  // Replaces the random part of an earlier call.
  m_random = RandomPart{.seed = seed, .probability = probability, .faults = std::move(faults), .first = first};
  return *this;
}

std::vector<Fault> FaultPlan::FaultsOf(std::uint64_t request) const {
  std::vector<Fault> faults;
  for (const Scheduled& scheduled : m_scheduled) {
    // With first 1 and count 3, request 3 matches (3 < 4) and request 4 doesn't.
    if (request >= scheduled.first && (scheduled.count == 0 || request < scheduled.first + scheduled.count)) {
      faults.push_back(scheduled.fault);
    }
  }
  if (m_random && !m_random->faults.empty() && request >= m_random->first) {
    // A fresh generator for each request, seeded with both halves of its number, keeps the draw
    // independent of which requests were asked about before.
    std::seed_seq sequence{m_random->seed, static_cast<std::uint32_t>(request),
                           static_cast<std::uint32_t>(request >> 32)};
    std::mt19937 draw(sequence);
    if (std::uniform_real_distribution<double>(0, 1)(draw) < m_random->probability) {
      faults.push_back(
          m_random->faults[std::uniform_int_distribution<std::size_t>(0, m_random->faults.size() - 1)(draw)]);
    }
  }
  // Stable, so faults of one kind stay in the order they were scheduled, a random one last.
  std::stable_sort(faults.begin(), faults.end(), [](const Fault& a, const Fault& b) { return a.kind < b.kind; });
  return faults;
}

std::string Describe(const Fault& fault) {
  const auto at = [&] { return fault.at == kMiddle ? std::string("the middle") : std::to_string(fault.at); };
  const auto ms = std::to_string(fault.ms) + " ms";
  switch (fault.kind) {
    case FaultKind::Silent:
      return "silent";
    case FaultKind::OwnFault:
      return "the protocol's fault " + std::to_string(fault.custom) + " (" + std::to_string(fault.value) + ")";
    case FaultKind::Garble:
      return "byte " + at() + " garbled" + (fault.fixCheck ? " under a good check code" : "");
    case FaultKind::BadCheck:
      return "bad check code";
    case FaultKind::WrongSequence:
      return fault.thenOwn ? "a wrong sequence number first" : "wrong sequence number";
    case FaultKind::OtherStation:
      return fault.thenOwn ? "another station's answer first" : "another station's answer";
    case FaultKind::StaleReply:
      return "the answer before, again";
    case FaultKind::RepeatedReply:
      return "the answer twice";
    case FaultKind::Echo:
      return "echo";
    case FaultKind::NoiseBefore:
      return "noise before";
    case FaultKind::NoiseAfter:
      return "noise after";
    case FaultKind::Late:
      return "late " + ms;
    case FaultKind::Split:
      return "split at " + at() + ", " + ms + " apart";
    case FaultKind::ByteByByte:
      return "byte by byte, " + ms + " apart";
    case FaultKind::HangUp:
      return "hung up after " + at() + " bytes";
  }
  return "?";
}

}  // namespace nx::sim
