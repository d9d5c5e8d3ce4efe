// The slot table an SLC slot page edits, shown in the page's two lists (SlcSlotControls): the
// catalogue's modules and the 30 slots. The page keeps one editor and passes itself to each
// call; the generic module takes the word counts the user types in its dialog.
#pragma once

#include <array>

#include "drivers/ab_pccc/common/pages/slc_slot_controls.h"
#include "drivers/ab_pccc/common/slc_texts.h"
#include "drivers/protocols/pccc/slc_modules.h"

class CWnd;

namespace nx::ab_pccc::pages {

class SlcSlotEditor {
 public:
  SlcSlotEditor(const SlcSlotPageIds& ids, const SlcTexts& texts, const pccc::SlcSlotTable& slots)
      : m_ids(ids), m_texts(texts), m_slots(slots) {}

  const pccc::SlcSlotTable& Slots() const { return m_slots; }
  // Fills the module list and the slot list of a page that has just made its controls.
  void Fill(CWnd& page) const;
  // Takes other slots, shown where the page has its slot list.
  void Show(CWnd& page, const pccc::SlcSlotTable& slots);
  // Puts the chosen module in the selected slot; false when nothing changed (no choice, or
  // the generic module's dialog cancelled).
  bool AddChosen(CWnd& page);
  // Empties the selected slot; false when none is selected.
  bool RemoveSelected(CWnd& page);
  // The controls that change the table.
  std::array<UINT, 4> EditControls() const {
    return {m_ids.moduleList, m_ids.slotList, m_ids.addModule, m_ids.removeModule};
  }

 private:
  void ShowSlot(CWnd& page, int row) const;
  int SelectedRow(CWnd& page) const;

  const SlcSlotPageIds m_ids;
  const SlcTexts m_texts;
  pccc::SlcSlotTable m_slots;
};

}  // namespace nx::ab_pccc::pages
