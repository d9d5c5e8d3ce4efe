// The PPI driver's two models: the S7-200 on a PPI network (acknowledge and poll), and the
// PPM form with a CRC-16 behind every frame and the reply without polls; and what each tells
// the server about its devices (IDs 0-126, the address hints).
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "common/values/datatype.h"

class CModelInfo;

namespace nx::s7ppi {

inline constexpr int kModelS7200 = 0;
inline constexpr int kModelPpm = 1;
inline constexpr std::array<std::u16string_view, 2> kModelNames{u"S7-200", u"S7-200 PPM"};
inline constexpr int kModelCount = static_cast<int>(kModelNames.size());

// The index of the model whose name equals `name` in any case; -1 when none does.
int ModelIndex(std::u16string_view name);

struct AddressHint {
  std::u16string text;
  DATATYPE type;
  bool readWrite;
};
// The hints of every area and type, the same for both models.
std::vector<AddressHint> AddressHints();

// The model's record: its name, its numeric device IDs 0-126 (default 1) and the hints.
bool FillModelInfo(int index, CModelInfo& info);

}  // namespace nx::s7ppi
