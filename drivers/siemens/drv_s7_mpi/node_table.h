// The adapter's connections: one entry per station address on the bus (the controller's and
// the PC's reference of its connection, its sequence number, the base its next local reference
// is sought above, whether it is connected) and which of the PC's 16 local references are free.
#pragma once

#include <array>
#include <cstdint>

#include "drivers/protocols/s7/mpi_frames.h"

namespace nx::s7mpi {

inline constexpr std::uint8_t kNoReference = 255;
inline constexpr std::size_t kStations = 127;
// Local references are sought above this base, and below 15 (15: none free).
inline constexpr std::uint8_t kReferenceBase = 2;
inline constexpr std::uint8_t kNoFreeReference = 15;

struct MpiNode {
  std::uint8_t remote = kNoReference;
  std::uint8_t local = kNoReference;
  std::uint8_t sequence = 0;
  std::uint8_t base = kReferenceBase;
  bool connected = false;
};

class MpiNodeTable {
 public:
  MpiNodeTable() { Reset(); }

  // Every node disconnected with its reset values, every local reference free.
  void Reset();

  // Stations above 126 share the last entry; callers pass checked station addresses.
  MpiNode& Node(std::uint8_t station) { return m_nodes[station < kStations ? station : kStations - 1]; }

  // The first free local reference above the node's base and below 15, taken; 15 when none.
  std::uint8_t TakeReference(MpiNode& node);
  // Whether a local reference above `base` and below 15 is free.
  bool FreeAbove(std::uint8_t base) const;
  void Free(std::uint8_t reference);
  // Every node using the local reference goes back to its reset values.
  void DropReference(std::uint8_t reference);

 private:
  std::array<MpiNode, kStations> m_nodes{};
  std::array<bool, protocols::s7::kMpiReferences> m_free{};
};

}  // namespace nx::s7mpi
