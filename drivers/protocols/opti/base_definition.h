// The rack's configuration as the base reports it (the ACK to "read base definition"): the base
// type and version, an entry count N, up to N - 1 slot entries of three bytes (module type code,
// 0 = empty, subtype, a third byte) and the panel's entry in the last three bytes.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "drivers/protocols/opti/opti_frames.h"

namespace nx::protocols::opti {

struct ModuleEntry {
  std::uint8_t type = 0;  // 0: none
  std::uint8_t subtype = 0;
  std::uint8_t third = 0;
};

struct BaseDefinition {
  std::uint8_t baseType = 0;
  std::uint8_t major = 0;
  std::uint8_t minor = 0;
  // The slots the definition reports, from slot 0; slots beyond them keep what they hold.
  std::vector<ModuleEntry> slots;
  ModuleEntry panel;
};

// The definition in a reply's sections: exactly one, the base's ACK to the read with data of
// 4 + 3k bytes (k >= 1: the panel entry at least). Nothing when it is not one.
std::optional<BaseDefinition> ParseBaseDefinition(std::span<const ReplySection> sections);

// The data of a base definition (the simulator's side).
Bytes BaseDefinitionData(const BaseDefinition& definition);

}  // namespace nx::protocols::opti
