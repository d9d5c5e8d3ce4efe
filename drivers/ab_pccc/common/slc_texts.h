// The texts of the SLC slot list in an Allen-Bradley driver's string table: the catalogue's
// module names (eleven of them in the family's own wording), the empty slot, the generic
// module with its word counts and the list's two column headings. Each driver names the IDs
// it keeps them under and registers StringEntries() in its table.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "drivers/protocols/pccc/slc_modules.h"
#include "platform/resources/string_table.h"
#include "platform/win/types.h"

namespace nx::ab_pccc {

// A catalogue module the family names its own way.
struct OwnModuleName {
  int index;
  const char16_t* text;
};

inline constexpr std::array<OwnModuleName, 11> kOwnModuleNames{{
    {71, u"1746-INI4I 4 Ch. Analog Isol. Current Input"},
    {72, u"1746-INI4VI 4 Ch. Analog Isol. Volt./Current Input"},
    {73, u"1746-INO4I 4 Ch. Analog Isol. Current Output"},
    {74, u"1746-INO4VI 4 Ch. Analog Isol. Volt./Current Output"},
    {75, u"1746-INT4 4 Ch. Analog Isol. Thermocouple Input"},
    {76, u"1746-NT8 8 Ch. Analog Thermocouple Input"},
    {79, u"1747-MNET MNET Network Comm. Module"},
    {81, u"1747-QV Open Loop Velocity Control Module"},
    {84, u"1747-SDN DeviceNet Scanner"},
    {86, u"1203-SM1 SCANport Comm. Module - Basic"},
    {87, u"1203-SM1 SCANport Comm. Module - Enhanced"},
}};

struct SlcTexts {
  UINT moduleNames;  // + the catalogue index: the family's wording of that module
  UINT noModule;
  UINT genericModule;  // a format of the input and output word counts
  UINT slotColumn;
  UINT moduleColumn;

  // The texts under these IDs, for the driver's string table.
  constexpr std::array<resources::StringEntry, kOwnModuleNames.size() + 4> StringEntries() const {
    std::array<resources::StringEntry, kOwnModuleNames.size() + 4> entries{{
        {noModule, u"<No Module>"},
        {genericModule, u"Generic (Input words: %d, Output words: %d)"},
        {slotColumn, u"Slot"},
        {moduleColumn, u"Module"},
    }};
    for (std::size_t i = 0; i < kOwnModuleNames.size(); ++i) {
      entries[4 + i] = {moduleNames + static_cast<UINT>(kOwnModuleNames[i].index), kOwnModuleNames[i].text};
    }
    return entries;
  }

  // The name of catalogue module `index` in the family's wording; empty beyond the catalogue.
  std::u16string ModuleName(int index) const;
  std::u16string GenericModule(int inputWords, int outputWords) const;
  // What the slot list shows for a slot.
  std::u16string SlotText(const pccc::SlcSlot& slot) const;
  // The catalogue index whose name equals `name` in any case; the generic module when none does.
  int FindModule(std::u16string_view name) const;
  // The text of one of these IDs.
  std::u16string Loaded(UINT id) const;
};

}  // namespace nx::ab_pccc
