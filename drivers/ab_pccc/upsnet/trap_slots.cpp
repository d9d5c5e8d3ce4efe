/*
 * Holds the latest trap value for each tag that owns a slot. Read finds a slot by owner and takes
 * one if there is none, Store finds it by identifier, and Release empties it. The fresh mark links
 * them: Store sets it and Read clears it, so each stored trap is reported as new once, and a
 * second trap before the next read replaces the first.
 */
#include "drivers/ab_pccc/upsnet/trap_slots.h"

#include <algorithm>
#include <mutex>

#include "drivers/ab_pccc/upsnet/ups_codec.h"
#include "drivers/protocols/snmp_ber/ber.h"
#include "drivers/protocols/snmp_ber/snmp_message.h"

namespace nx::upsnet {

TrapRead TrapSlots::Read(const void* owner, std::span<const std::uint32_t> name) {
  std::lock_guard lock(m_lock);
  auto slot = std::find_if(m_slots.begin(), m_slots.end(), [&](const Slot& s) { return s.used && s.owner == owner; });
  if (slot == m_slots.end()) {
    // A slot freed early is not reused until all ten have been used once: with three used and one
    // of them freed, the next owner gets the fourth.
    if (m_everUsed < kTrapSlots) {
      slot = m_slots.begin() + static_cast<std::ptrdiff_t>(m_everUsed++);
    } else {
      slot = std::find_if(m_slots.begin(), m_slots.end(), [](const Slot& s) { return !s.used; });
      if (slot == m_slots.end()) return {};
    }
    *slot = Slot{};
    slot->used = true;
    slot->owner = owner;
    slot->name.assign(name.begin(), name.end());
    // The read that takes a slot returns no value, since no trap could have matched it before.
    TrapRead taken;
    taken.slotted = true;
    return taken;
  }
  TrapRead read;
  read.slotted = true;
  read.fresh = slot->fresh;
  read.text = slot->text;
  read.number = slot->number;
  read.timeStamp = slot->timeStamp;
  slot->fresh = false;
  return read;
}

void TrapSlots::Release(const void* owner) {
  std::lock_guard lock(m_lock);
  for (Slot& slot : m_slots) {
    if (slot.used && slot.owner == owner) slot = Slot{};
  }
}

bool TrapSlots::Store(std::span<const std::uint8_t> message) {
  // Decoding works on local data only, so it is done before the lock is taken.
  snmp::CSnmpMessage trap(message.data(), message.size(), kMessageCapacity);
  snmp::CSnmpTrapHead head;
  if (!trap.DecodeTrap(head) || trap.Bindings().empty()) return false;
  const snmp::CSnmpVarBind& binding = trap.Bindings().front();
  if (binding.octets.size() > kMaxValueOctets) return false;

  std::lock_guard lock(m_lock);
  const auto slot =
      std::find_if(m_slots.begin(), m_slots.end(), [&](const Slot& s) { return s.used && s.name == binding.name; });
  if (slot == m_slots.end()) return false;
  slot->timeStamp = head.timeStamp;
  if (binding.type == ber::kOctetString) {
    slot->text.assign(binding.octets.begin(), binding.octets.end());
  } else if (binding.type == ber::kInteger) {
    // The bit pattern is kept, so -7 is stored as 0xFFFFFFF9 and a signed tag can turn it back.
    slot->number = static_cast<std::uint32_t>(binding.integer);
  } else if (binding.type == ber::kCounter32 || binding.type == ber::kGauge32 || binding.type == ber::kTimeTicks) {
    slot->number = static_cast<std::uint32_t>(binding.number);
  } else {
    // A binding of another type, such as NULL, still counts as a fresh trap, with the number 0.
    slot->number = 0;
  }
  slot->fresh = true;
  return true;
}

}  // namespace nx::upsnet
