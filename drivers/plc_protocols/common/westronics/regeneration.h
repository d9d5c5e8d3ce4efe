// When a Westronics device's tags are generated on their own: when its model changes (a new
// device counts as one), when an SV180 (2.0) changes its float format, and when the device was
// made from a copy. Kept by the device's settings object, which holds its lock around these.
#pragma once

#include "drivers/protocols/westronics/register_maps.h"

namespace nx::westronics {

class RegenerationWatch {
 public:
  // The settings were loaded for a device of this model; `copied`: from a copy (a memory
  // stream), which asks for a generation.
  void Loaded(int modelIndex, bool oneBy32, bool copied);
  // Whether the tags are due now; the ask is cleared.
  bool Take(Model model, int modelIndex, bool oneBy32);

 private:
  int m_lastModel = -1;  // none seen yet
  bool m_lastOneBy32 = true;
  bool m_due = false;
};

}  // namespace nx::westronics
