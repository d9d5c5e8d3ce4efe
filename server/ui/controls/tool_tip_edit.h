// CToolTipEdit: an edit control that shows its whole text in a tooltip while the pointer
// rests on it and the text is too wide for it. The tip appears at the first move over the
// control, stays for four seconds at the most, and comes back only after the pointer has
// left the control; typing hides it.
#pragma once

#include "platform/ui/controls.h"

namespace nx::controls {

// Tooltip messages of the tip's look.
inline constexpr UINT TTM_SETTIPBKCOLOR = WM_USER + 19;
inline constexpr UINT TTM_SETTIPTEXTCOLOR = WM_USER + 20;
inline constexpr UINT TTM_SETMARGIN = WM_USER + 26;

class CToolTipEdit : public CEdit {
 public:
  static constexpr UINT_PTR kTimerId = 1;
  static constexpr UINT kTimerMs = 100;
  static constexpr int kShowTicks = 40;  // timer periods the tip stays

  ~CToolTipEdit() override;

  bool IsTipShown() const { return m_shown; }
  // The timer periods since the tip was shown (0: not shown since the pointer came).
  int GetDisplayCount() const { return m_count; }
  CToolTipCtrl& GetToolTip() { return m_tip; }

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  void PreSubclassWindow() override;

 private:
  TOOLINFOW ToolInfo(LPWSTR text = nullptr) const;
  bool TextFits();
  void ShowTip();
  void HideTip();
  void OnMouseMove(CPoint point);
  void OnTick();

  CToolTipCtrl m_tip;
  bool m_shown = false;
  bool m_pointerInside = false;
  int m_count = 0;
};

}  // namespace nx::controls
