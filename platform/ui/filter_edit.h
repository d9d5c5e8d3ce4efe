// CFilterEdit: an edit control that lets through only the characters its test accepts. A
// typed printable character that fails the test is refused with a beep; control keys pass.
// A paste goes ahead only when the clipboard holds Unicode text of which every character
// passes; otherwise it beeps and pastes nothing. The base test refuses every character;
// variants give their own.
#pragma once

#include <functional>

#include "platform/ui/controls.h"

class CFilterEdit : public CEdit {
 public:
  CFilterEdit() = default;

  // True until the user types a character the test accepts.
  bool IsPristine() const { return m_pristine; }

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

  virtual bool IsValidChar(WCHAR ch) const;

  void SetPristine(bool pristine) { m_pristine = pristine; }

 private:
  LRESULT OnChar(UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT OnPaste(UINT message, WPARAM wParam, LPARAM lParam);

  bool m_pristine = true;
};

// A filter edit whose test is given as a function (a name edit that refuses '.' and '"', an
// import file field that takes a fixed set of characters).
class CCharSetEdit : public CFilterEdit {
 public:
  explicit CCharSetEdit(std::function<bool(WCHAR)> accepts) : m_accepts(std::move(accepts)) {}

 protected:
  bool IsValidChar(WCHAR ch) const override { return m_accepts(ch); }

 private:
  std::function<bool(WCHAR)> m_accepts;
};
