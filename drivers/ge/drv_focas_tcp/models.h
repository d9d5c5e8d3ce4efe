// The CNC models this driver serves, the data areas of a CNC (PMC areas, tool and work zero
// offsets, the three ranges of macro variables) with their codes, names, default types and
// write rights, and each model's highest address per area.
#pragma once

#include <cstdint>
#include <string_view>

#include "common/values/datatype.h"
#include "platform/win/types.h"

class CModelInfo;

namespace nx::focas_tcp {

inline constexpr int kModelCount = 6;
inline constexpr std::uint8_t kUnknownModel = 255;

// The model's index for its name (any case), or -1.
int ModelIndex(std::u16string_view name);
// The name of model `index` (0 to kModelCount - 1).
const WCHAR* ModelName(int index);
// Whether devices of the model may be slave devices fed by unsolicited messages.
bool IsUnsolicitedModel(int index);

// Area codes, as the library's calls take them.
enum Area : std::uint8_t {
  kAreaG = 0,
  kAreaF,
  kAreaY,
  kAreaX,
  kAreaA,
  kAreaR,
  kAreaT,
  kAreaK,
  kAreaC,
  kAreaD,
  kAreaM,
  kAreaN,
  kAreaE,
  kAreaToolOffset,   // TOFS
  kAreaWorkOffset,   // ZOFS
  kAreaMacroLocal,   // #1-#33
  kAreaMacroCommon,  // #100-#999
  kAreaMacroKept,    // #1000-#9999
  kAreaCount,
  kPmcAreaCount = kAreaToolOffset,
  kNoArea = 255,
};

inline bool IsPmcArea(int area) { return area >= 0 && area < kPmcAreaCount; }
inline bool IsMacroArea(int area) { return area >= kAreaMacroLocal && area <= kAreaMacroKept; }

// The area's name in addresses and hints; "???" for any other code.
const WCHAR* AreaName(int area);
bool IsWritableArea(int area);
DATATYPE AreaDefaultType(int area);
// The PMC area of a letter (any case), or -1.
int FindPmcType(char16_t letter);
// The letter of PMC area `area` (0 to 12) as text; "???" for any other code.
const WCHAR* PmcTypeName(int area);
// The highest address of the area on the model: a PMC area's last byte, a macro range's last
// variable; 0 for the offsets, and for a model not in the list.
int AreaLimit(int model, int area);

// The address-help lines of a model.
void AddModelHints(CModelInfo& info, int model);

}  // namespace nx::focas_tcp
