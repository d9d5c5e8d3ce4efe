#include "drivers/plc_protocols/common/westronics/regeneration.h"

#include <utility>

namespace nx::westronics {

void RegenerationWatch::Loaded(int modelIndex, bool oneBy32, bool copied) {
  m_lastModel = modelIndex;
  m_lastOneBy32 = oneBy32;
  if (copied) m_due = true;
}

bool RegenerationWatch::Take(Model model, int modelIndex, bool oneBy32) {
  if (modelIndex != m_lastModel) m_due = true;
  if (model == Model::SV180v2 && oneBy32 != m_lastOneBy32 && m_lastModel == modelIndex) m_due = true;
  m_lastModel = modelIndex;
  m_lastOneBy32 = oneBy32;
  return std::exchange(m_due, false);
}

}  // namespace nx::westronics
