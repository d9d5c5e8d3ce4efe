#include "server/opc/handle_table.h"

#include <mutex>

namespace nx::opc {

namespace {

constexpr std::uint32_t kGenerationLimit = std::uint32_t{1} << (32 - HandleTableBase::kIndexBits);

}  // namespace

std::size_t HandleTableBase::Count() const {
  std::shared_lock guard(lock_);
  return slots_.size() - free_.size();
}

std::uint32_t HandleTableBase::AddEntry(void* object) {
  if (object == nullptr) return 0;
  std::unique_lock guard(lock_);
  std::uint32_t index;
  if (!free_.empty()) {
    index = free_.front();
    free_.pop_front();
  } else {
    if (slots_.size() >= kCapacity) return 0;
    index = static_cast<std::uint32_t>(slots_.size());
    slots_.emplace_back();
  }
  Slot& slot = slots_[index];
  slot.object = object;
  return (slot.generation << kIndexBits) | index;
}

bool HandleTableBase::RemoveEntry(std::uint32_t value) {
  std::unique_lock guard(lock_);
  const std::uint32_t index = Index(value);
  if (index >= slots_.size()) return false;
  Slot& slot = slots_[index];
  if (slot.object == nullptr || slot.generation != Generation(value)) return false;
  slot.object = nullptr;
  slot.generation = slot.generation + 1 == kGenerationLimit ? 1 : slot.generation + 1;
  free_.push_back(index);
  return true;
}

void* HandleTableBase::FindEntry(std::uint32_t value) const {
  std::shared_lock guard(lock_);
  const std::uint32_t index = Index(value);
  if (index >= slots_.size()) return nullptr;
  const Slot& slot = slots_[index];
  return slot.generation == Generation(value) ? slot.object : nullptr;
}

}  // namespace nx::opc
