// The controllers' models as the two drivers know them (the serial driver four, the Ethernet
// driver the "R4 Series" alone), the renames of models that projects may still name, and the
// address hints each model publishes.
#pragma once

#include <array>
#include <optional>
#include <span>
#include <string_view>

#include "drivers/plc_protocols/common/virel/address_ranges.h"

class CModelInfo;

namespace nx::virel {

struct ModelEntry {
  std::u16string_view name;
  Model model;
};

inline constexpr std::array<ModelEntry, 4> kSerialModels{{
    {u"R1 Series", Model::R1},
    {u"R2 Series", Model::R2},
    {u"R3 Series", Model::R3},
    {u"R4 Series", Model::R4},
}};
inline constexpr std::array<ModelEntry, 1> kEthernetModels{{{u"R4 Series", Model::R4}}};

// The position of `name` (case ignored) in `models`, or -1.
int ModelIndexOf(std::span<const ModelEntry> models, std::u16string_view name);
// The model of a device's model index; the first for an index out of range.
Model ModelAt(std::span<const ModelEntry> models, int index);

// The name a project's model takes now (matched exactly); nothing when it keeps its name.
std::optional<std::u16string_view> SerialModelRename(std::u16string_view name);
std::optional<std::u16string_view> EthernetModelRename(std::u16string_view name);

// Adds the address hints of `model`.
void AddAddressHints(CModelInfo& info, Model model);

}  // namespace nx::virel
