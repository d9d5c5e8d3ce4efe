// The filter edits of the configuration dialogs, each with its own test of a typed or pasted
// character (platform/ui/filter_edit.h):
//   CNameEdit        every character but '.' (it separates the names of an item path) and '"'
//                    (it ends a quoted name);
//   CIdentifierEdit  letters, digits and '_';
//   CRealNumberEdit  digits, '.', 'E', 'e' and '-';
//   CAllKeysEdit     a name edit that asks the dialog for every key (WM_GETDLGCODE), so that
//                    Enter and Tab reach it.
#pragma once

#include "platform/ui/filter_edit.h"

namespace nx::widgets {

class CNameEdit : public CFilterEdit {
 protected:
  bool IsValidChar(WCHAR ch) const override { return ch != u'.' && ch != u'"'; }
};

class CIdentifierEdit : public CFilterEdit {
 protected:
  bool IsValidChar(WCHAR ch) const override;
};

class CRealNumberEdit : public CFilterEdit {
 protected:
  bool IsValidChar(WCHAR ch) const override;
};

class CAllKeysEdit : public CNameEdit {
 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};

}  // namespace nx::widgets
