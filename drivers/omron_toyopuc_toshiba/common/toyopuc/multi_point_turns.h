// The turns of a multi-point block's members, as both Toyopuc drivers read a device's "#" tags:
// a read of the block goes in frames until every member scanned has had its turn; each frame
// takes the waiting members that fit it, and once its response is stored its members are
// decoded and updated (or invalidated) and their turn is done. A member no longer scanned is
// done without a turn. Each member's state is kept in its scan record (`StateOf`).
#pragma once

#include <cstdint>
#include <functional>
#include <span>

class CScanTag;

namespace nx::toyopuc {

enum class PointState : std::uint8_t { Waiting = 0, Placed = 1, Done = 2 };

using PointStateOf = PointState& (*)(CScanTag& member);

// A new read: every member of `block` waits for its turn.
void StartTurns(CScanTag& block, PointStateOf stateOf);
// Offers each waiting member scanned to `place` (true: it fits the frame, and is placed); false
// when none was placed: the read is over.
bool PlanTurn(CScanTag& block, PointStateOf stateOf, const std::function<bool(CScanTag& member)>& place);
// The frame's response goes into the block's data (`store`: the data, and the offset at which
// they start; false when the response does not fit them); then the frame's members are done,
// each scanned one updated when `decode` reads its value from the block's data, else
// invalidated. False, with nothing done, when the block has no data or `store` fails.
using StoreResponse = std::function<bool(std::span<std::uint8_t> data, std::uint32_t blockOffset)>;
bool CompleteTurn(CScanTag& block, PointStateOf stateOf, const StoreResponse& store,
                  const std::function<bool(CScanTag& member)>& decode);

}  // namespace nx::toyopuc
