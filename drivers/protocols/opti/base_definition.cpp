/*
 * Converts between the data of a base definition reply and a BaseDefinition. Parsing first checks
 * the section's origin and size, then takes the panel from the end of the data and the slots from
 * the front; BaseDefinitionData writes the same layout back.
 */
#include "drivers/protocols/opti/base_definition.h"

namespace nx::protocols::opti {
namespace {

constexpr std::size_t kFixedBytes = 4;
constexpr std::size_t kEntryBytes = 3;

ModuleEntry EntryAt(std::span<const std::uint8_t> data, std::size_t at) {
  return {.type = data[at], .subtype = data[at + 1], .third = data[at + 2]};
}

}  // namespace

std::optional<BaseDefinition> ParseBaseDefinition(std::span<const ReplySection> sections) {
  if (sections.size() != 1) return std::nullopt;
  const ReplySection& section = sections.front();
  if ((section.address != kBaseAddress && section.address != kBaseAddressInReply) || section.moduleType != 0 ||
      section.command != kReadBaseDefinition || section.status != kAck) {
    return std::nullopt;
  }
  const std::span<const std::uint8_t> data = section.data;
  // The minimum is 7 bytes, a panel entry without slots. Testing it first keeps the subtraction
  // from wrapping.
  if (data.size() < kFixedBytes + kEntryBytes || (data.size() - kFixedBytes) % kEntryBytes != 0) return std::nullopt;
  BaseDefinition definition{.baseType = data[0], .major = data[1], .minor = data[2], .slots = {}, .panel = {}};
  const std::size_t panelAt = data.size() - kEntryBytes;
  definition.panel = EntryAt(data, panelAt);
  const std::size_t entries = data[3];
  // The count includes the panel, hence i + 1. The data also bounds the loop: with 13 bytes the
  // panel is at 10, so a count of 5 still yields only the slots at 4 and 7.
  for (std::size_t i = 0; i + 1 < entries && i < kSlots && kFixedBytes + kEntryBytes * i < panelAt; ++i) {
    definition.slots.push_back(EntryAt(data, kFixedBytes + kEntryBytes * i));
  }
  return definition;
}

Bytes BaseDefinitionData(const BaseDefinition& definition) {
  Bytes data{definition.baseType, definition.major, definition.minor,
             static_cast<std::uint8_t>(definition.slots.size() + 1)};
  for (const ModuleEntry& entry : definition.slots) data.insert(data.end(), {entry.type, entry.subtype, entry.third});
  data.insert(data.end(), {definition.panel.type, definition.panel.subtype, definition.panel.third});
  return data;
}

}  // namespace nx::protocols::opti
