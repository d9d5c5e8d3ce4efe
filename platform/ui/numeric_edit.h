// CNumericEdit: a filter edit for whole numbers in one base. Others read and write it in
// decimal whatever base it shows: WM_SETTEXT takes decimal text and shows it in the base,
// WM_GETTEXT answers the value as unsigned decimal (once the control holds a value it set or
// the user typed), so dialog data exchange needs no knowledge of the base. The control
// reads and writes its own text with the internal-access flag set, which lets those
// messages through unchanged. It wants every key (WM_GETDLGCODE).
#pragma once

#include "platform/ui/filter_edit.h"

class CNumericEdit : public CFilterEdit {
 public:
  enum Mode : int { kSigned = 0, kUnsigned = 1, kOctal = 2, kHexadecimal = 3 };

  explicit CNumericEdit(int mode = kUnsigned) : m_mode(mode) {}

  int GetMode() const { return m_mode; }
  // Shows the current value again in the new base.
  void SetMode(int mode);

  // Formats "%d", "%u", "%o" or "%X" by mode; the text changes only when it differs.
  void SetValue(unsigned long value);
  // The text in the mode's base; 0 when it is no number.
  long GetValue();

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  bool IsValidChar(WCHAR ch) const override;

 private:
  class InternalAccess;

  LRESULT AnswerGetText(WPARAM maxCount, LPARAM buffer);
  LRESULT TakeSetText(UINT message, WPARAM wParam, LPARAM lParam);

  int m_mode;
  bool m_internalAccess = false;
};
