#include "drivers/omron_toyopuc_toshiba/common/toyopuc/multi_point_turns.h"

#include "drivers/vallib_3/scan/scan_tag.h"
#include "drivers/vallib_3/services.h"

namespace nx::toyopuc {
namespace {

// Runs `each` on every member of the block, taken and given back (unless `each` gave it back
// itself: true).
template <typename Each>
void ForEachMember(CScanTag& block, Each each) {
  for (int i = 0;; ++i) {
    CScanTag* member = FwGetBlockMember(&block, i);
    if (member == nullptr) return;
    if (!each(*member)) FwReleaseBlock(member);
  }
}

}  // namespace

void StartTurns(CScanTag& block, PointStateOf stateOf) {
  ForEachMember(block, [&](CScanTag& member) {
    stateOf(member) = PointState::Waiting;
    return false;
  });
}

bool PlanTurn(CScanTag& block, PointStateOf stateOf, const std::function<bool(CScanTag& member)>& place) {
  bool placed = false;
  ForEachMember(block, [&](CScanTag& member) {
    PointState& state = stateOf(member);
    if (state != PointState::Waiting) return false;
    if (!member.flags.active) {
      state = PointState::Done;
      return false;
    }
    if (place(member)) {
      state = PointState::Placed;
      placed = true;
    }
    return false;
  });
  return placed;
}

bool CompleteTurn(CScanTag& block, PointStateOf stateOf, const StoreResponse& store,
                  const std::function<bool(CScanTag& member)>& decode) {
  auto* data = static_cast<std::uint8_t*>(FwGetTagData(&block));
  if (data == nullptr || block.dataSize < 0 ||
      !store({data, static_cast<std::size_t>(block.dataSize)}, static_cast<std::uint32_t>(block.offset))) {
    return false;
  }
  ForEachMember(block, [&](CScanTag& member) {
    PointState& state = stateOf(member);
    if (state != PointState::Placed) return false;
    state = PointState::Done;
    if (!member.flags.active) return false;
    if (decode(member)) {
      FwTagUpdate(&member, true, nullptr, nullptr);
    } else {
      FwTagInvalidate(&member, nullptr, nullptr);
    }
    return true;
  });
  return true;
}

}  // namespace nx::toyopuc
