// The names of the bits of the ROC Plus alarm and status bytes, which tag generation gives the
// bit tags of a byte parameter, each with the firmware version that brought it.
//
// The data file is text in the lines of the ROC drivers' data files (common/roc/data_lines.h):
// one record a line, '#' starts a comment, blank lines are skipped:
//
//   bit <point type> <parameter> <bit> <name> [version=<firmware>]
//
// point type and parameter 0-255, bit 0-7, the name a text without blanks, the version a
// decimal number (0 when it is not given: every firmware has the bit). A point type, parameter
// and bit is named once. Every line is checked as it is read: a bad one is refused with its
// line number and the reason, and the others stay.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "drivers/honeywell_roc/common/roc/point_tables.h"

namespace nx::rocplus {

struct BitName {
  int pointType = 0;
  int parameter = 0;
  int bit = 0;
  std::string name;
  float minVersion = 0;
};

class BitNames {
 public:
  // The name of bit `bit` of the parameter on a device of firmware `firmware` (a bit that came
  // with a later version has none); null for none.
  const BitName* Find(int pointType, int parameter, int bit, float firmware) const;
  // Every name, in the order of the file.
  std::span<const BitName> All() const { return m_names; }
  std::size_t Size() const { return m_names.size(); }

  // For the loader: false when the bit is named already.
  bool Add(BitName name);

 private:
  std::vector<BitName> m_names;
};

struct LoadedBitNames {
  BitNames names;
  std::vector<roc::TableProblem> problems;
};

// The bit names of a data file's text.
LoadedBitNames LoadBitNames(std::string_view text);

}  // namespace nx::rocplus
