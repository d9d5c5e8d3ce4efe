// The base of the pages of the log group's tabbed view: a form view over the page's dialog
// template that shows one log group's settings (or none) and opens its help topic on F1.
#pragma once

#include <span>
#include <string_view>

#include "platform/ui/frame/form_view.h"

class CListCtrl;

namespace nx::tablogger {

class CLogGroupObj;

class CTabPage : public CFormView {
 public:
  CTabPage(UINT templateId, UINT helpContext) : CFormView(templateId), m_helpContext(helpContext) {}

  // Shows the group's settings; null: none.
  virtual void SetLogGroup(CLogGroupObj* group) = 0;
  // The page's help topic through the host's help.
  virtual void ShowHelp();

  // A list's report columns with the titles' texts, each as wide as the profile's entry of its
  // index in `section` says, or, when that is missing or negative, the list's client width
  // divided by the column's divisor.
  static void InsertProfileColumns(CListCtrl& list, std::u16string_view section, std::span<const UINT> titles,
                                   std::span<const int> divisors);
  static void StoreColumnWidths(CListCtrl& list, std::u16string_view section, int columns);
  // Selects and focuses the list's first row, when there is one.
  static void SelectFirstRow(CListCtrl& list);

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  UINT m_helpContext;
};

}  // namespace nx::tablogger
