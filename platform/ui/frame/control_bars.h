// Tool bars and status bars of a frame (frame_wnd.h). Each runs its items' update handlers
// when the application idles (WM_IDLEUPDATECMDUI): the frame's command targets (the active
// view, its document, the frame, the application) enable and check tool bar buttons and set
// status bar panes' texts through CCmdUI, as they do for menu items. A click on an enabled
// button sends its command to the frame. A button's tip is its command's tip (CommandTip) in
// the resource module current when the buttons or the bitmap were set: the module the bar's
// bitmap comes from, else the one its buttons were set in.
#pragma once

#include <string>
#include <vector>

#include "platform/mfc/cstring.h"
#include "platform/ui/frame/bar_messages.h"
#include "platform/ui/image_list.h"
#include "platform/ui/window.h"

class CControlBar : public CWnd {
 public:
  // Runs the update handlers of the bar's items with `target` as the route's start.
  virtual void OnUpdateCmdUI(CCmdTarget* target, BOOL disableIfNoHandler) = 0;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};

class CToolBar : public CControlBar {
 public:
  using CWnd::Create;
  BOOL Create(CWnd* parent, DWORD style = WS_CHILD | WS_VISIBLE, UINT id = AFX_IDW_TOOLBAR);
  // One button per command, images in order; ID_SEPARATOR makes a gap. The buttons' tips
  // come from the current resource module.
  BOOL SetButtons(const UINT* ids, int count);
  // The buttons' images: bitmap `id` of the current resource module cut into images
  // `imageWidth` pixels wide, its button face colour (192, 192, 192) left out; the buttons'
  // tips are taken from that module again. FALSE when the bar has its images already.
  BOOL LoadBitmap(UINT id, int imageWidth = kImageWidth);
  int GetCount() const { return static_cast<int>(SendMessage(TB_BUTTONCOUNT)); }
  int CommandToIndex(UINT id) const { return static_cast<int>(SendMessage(TB_COMMANDTOINDEX, id)); }
  BOOL IsButtonEnabled(UINT id) const { return SendMessage(TB_ISBUTTONENABLED, id) ? TRUE : FALSE; }
  BOOL IsButtonChecked(UINT id) const { return SendMessage(TB_ISBUTTONCHECKED, id) ? TRUE : FALSE; }

  static constexpr int kImageWidth = 16;

  void OnUpdateCmdUI(CCmdTarget* target, BOOL disableIfNoHandler) override;

 private:
  // Gives every button its command's tip from the current resource module.
  void LoadTips();

  CImageList m_images;
};

class CStatusBar : public CControlBar {
 public:
  using CWnd::Create;
  BOOL Create(CWnd* parent, DWORD style = WS_CHILD | WS_VISIBLE, UINT id = AFX_IDW_STATUS_BAR);
  // One pane per indicator; the first (usually ID_SEPARATOR, the message pane) takes the
  // room the others leave.
  BOOL SetIndicators(const UINT* ids, int count);
  int CommandToIndex(UINT id) const;
  UINT GetItemID(int index) const;
  BOOL SetPaneText(int index, LPCWSTR text);
  CString GetPaneText(int index) const;
  // A pane's indicator, style (SBPS_) and width in pixels; the pane with SBPS_STRETCH takes
  // the room the others leave. Until set, a pane other than the first is kPaneWidth wide.
  void SetPaneInfo(int index, UINT id, UINT style, int width);
  void GetPaneInfo(int index, UINT& id, UINT& style, int& width) const;

  static constexpr int kPaneWidth = 80;

  // A pane whose handler disables it shows no text.
  void OnUpdateCmdUI(CCmdTarget* target, BOOL disableIfNoHandler) override;

 protected:
  // The panes follow the bar's width.
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  BOOL SetParts();

  struct Pane {
    UINT id;
    UINT style;
    int width;
  };
  std::vector<Pane> m_panes;
};

namespace nx::ui {

// A user's click on the button of a command; false when there is no such enabled button.
bool ClickToolBarButton(HWND toolBar, int id);

// The tip of a command's button: a command's string (LoadResourceString by the command's ID)
// is its prompt and, after a line feed, its tip ("prompt\ntip"). Empty when the command has no
// string or its string no tip.
std::u16string CommandTip(UINT command);

// The tip the tool bar's button of the command shows (empty without one).
std::u16string ButtonTip(HWND toolBar, int command);

}  // namespace nx::ui
