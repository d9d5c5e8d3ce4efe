// The two macro dialogs of the TIWAY channel pages, "Macro Read" and "Macro Link": each edits a
// copy of one macro and, on OK, applies the macro rules to the lists it was given; a rule that
// fails shows its message and keeps the dialog open, and the lists stay as they were.
#pragma once

#include <cstdint>
#include <vector>

#include "drivers/ti505/hiunet/macros.h"
#include "platform/ui/dialog.h"

namespace nx::ti505::tiway_pages {

class CTiwayMacroDialog final : public CDialog {
 public:
  // `original`: the number of the macro edited (a new macro's own number). `numberLocked` and
  // `typeLocked` keep the number and the memory type as they are.
  CTiwayMacroDialog(bool link, TiwayMacroLists& lists, const TiwayMacro& macro, bool numberLocked, bool typeLocked,
                    CWnd* parent);

  BOOL OnInitDialog() override;
  void OnOK() override;

 protected:
  void DoDataExchange(CDataExchange* dx) override;

 private:
  void EnableReissueDelay();

  bool m_link;
  TiwayMacroLists& m_lists;
  TiwayMacro m_macro;
  std::uint32_t m_original;
  bool m_numberLocked;
  bool m_typeLocked;
  std::vector<std::uint32_t> m_types;     // the memory types of the type list, in its order
  std::vector<std::uint32_t> m_triggers;  // the read macros of the trigger list
};

}  // namespace nx::ti505::tiway_pages
