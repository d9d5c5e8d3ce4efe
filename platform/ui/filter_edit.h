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
  bool IsPristine() const { return pristine_; }

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

  virtual bool IsValidChar(WCHAR ch) const;

  void SetPristine(bool pristine) { pristine_ = pristine; }

 private:
  LRESULT OnChar(UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT OnPaste(UINT message, WPARAM wParam, LPARAM lParam);

  bool pristine_ = true;
};

// A filter edit whose test is given as a function (a name edit that refuses '.' and '"', an
// import file field that takes a fixed set of characters).
class CCharSetEdit : public CFilterEdit {
 public:
  explicit CCharSetEdit(std::function<bool(WCHAR)> accepts) : accepts_(std::move(accepts)) {}

 protected:
  bool IsValidChar(WCHAR ch) const override { return accepts_(ch); }

 private:
  std::function<bool(WCHAR)> accepts_;
};
