/*
 * Moves a value entry by taking over the bits of its VARIANT and blanking the source, so that one
 * entry alone frees the string or array behind it, and counts a group's item references up and
 * down.
 */
#include "plugins/oracle/oraiface/value_group.h"

__internal_vextValueEntry::__internal_vextValueEntry() { VariantInit(&value); }

__internal_vextValueEntry::~__internal_vextValueEntry() { VariantClear(&value); }

__internal_vextValueEntry::__internal_vextValueEntry(__internal_vextValueEntry&& other) noexcept
    : item(other.item),
      ownName(std::move(other.ownName)),
      quality(other.quality),
      timestamp(other.timestamp),
      value(other.value),
      empty(other.empty) {
  VariantInit(&other.value);
}

__internal_vextValueEntry& __internal_vextValueEntry::operator=(__internal_vextValueEntry&& other) noexcept {
  if (this == &other) return *this;
  VariantClear(&value);
  item = other.item;
  ownName = std::move(other.ownName);
  quality = other.quality;
  timestamp = other.timestamp;
  value = other.value;
  empty = other.empty;
  VariantInit(&other.value);
  return *this;
}

// Entries read back from the file have no item and are skipped. Both functions must see the same
// entries, or inUse drifts.
void TakeItemReferences(const __internal_vextValueGroup& group) {
  for (const auto& entry : group.entries)
    if (entry.item != nullptr) entry.item->inUse.fetch_add(1);
}

void GiveBackItemReferences(const __internal_vextValueGroup& group) {
  for (const auto& entry : group.entries)
    if (entry.item != nullptr) entry.item->inUse.fetch_sub(1);
}
