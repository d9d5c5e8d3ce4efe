// The Triggers page of a log group: the group's triggers in a list (name, description,
// interval, logging on data change, type), with Add, Modify and Delete. A group keeps at least
// one trigger, so the last one cannot be deleted. The column widths are kept in the host's
// profile.
#pragma once

#include "platform/ui/list_ctrl.h"
#include "plugins/tablogger/ui/tab_page.h"

namespace nx::tablogger {

class CTriggerObj;

class CTriggerTabPage final : public CTabPage {
 public:
  static constexpr UINT kTemplate = 1003;
  static constexpr UINT kList = 53045;
  static constexpr UINT kAdd = 53046;
  static constexpr UINT kModify = 53047;
  static constexpr UINT kDelete = 53048;
  static constexpr UINT kGroupBox = 53044;
  static constexpr const char16_t* kSection = u"TriggerItemView";
  static constexpr int kColumnCount = 5;

  CTriggerTabPage();

  void SetLogGroup(CLogGroupObj* group) override;
  CListCtrl& GetList() { return m_list; }
  // A name no trigger of the group has: "Untitled", else the counter appended to the last
  // candidate until one is free ("Untitled0", "Untitled01", ...).
  static CString UniqueTriggerName(CLogGroupObj& group);

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  void OnShow();
  // The group box reaches 10 pixels short of the page's right edge, the list 10 inside it, and
  // the buttons stand in a row along the list's right end, 20 pixels apart; nothing moves
  // when the page is too narrow for them.
  void LayOut();
  // Makes a trigger of a new name with the wizard; a trigger the wizard or the group refuses
  // is dropped.
  void OnAdd();
  void OnModify();
  void OnDelete();
  void UpdateButtons();
  void AppendRow(CTriggerObj* trigger);

  CLogGroupObj* m_group = nullptr;
  bool m_initialised = false;
  CListCtrl m_list;
};

}  // namespace nx::tablogger
