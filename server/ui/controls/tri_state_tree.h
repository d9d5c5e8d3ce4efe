// CTriStateTreeCtrl: a tree whose items may be check boxes or radio buttons, drawn by their
// image: 0 an unchecked box, 1 a checked box, 2 an unselected radio button, 3 a selected
// one; any other image is a plain item. A left click on such an item, or Space on the
// selected one, toggles it (a read-only item never changes by the user; with TVS_EDITLABELS
// a click edits the label instead). Selecting a radio button unselects the selected radio
// buttons of its run: the radio items among its consecutive siblings before and after it, up
// to the first sibling that is not one. Every change of state tells the parent by WM_NOTIFY
// TSN_CHECKCHANGED with an NMTRISTATECHANGE.
//
// The images come from bitmaps 487 (light background) and 488 (dark background); a
// background whose red, green and blue sum below 300 takes the dark ones.
#pragma once

#include <map>

#include "platform/ui/image_list.h"
#include "platform/ui/tree_ctrl.h"

namespace nx::controls {

inline constexpr UINT TSN_CHECKCHANGED = static_cast<UINT>(-489);

struct NMTRISTATECHANGE {
  NMHDR hdr;
  HTREEITEM item;
  DWORD_PTR key;  // 0 for an item without a key
  int oldState;
  int newState;
};

// Tree-view background colour messages (the colour, or CLR_NONE for the system's).
inline constexpr UINT TVM_SETBKCOLOR = TV_FIRST + 29;
inline constexpr UINT TVM_GETBKCOLOR = TV_FIRST + 31;
inline constexpr COLORREF CLR_NONE = 0xFFFFFFFF;

class CTriStateTreeCtrl : public CTreeCtrl {
 public:
  enum Image : int { kUnchecked = 0, kChecked = 1, kRadioOff = 2, kRadioOn = 3 };
  static constexpr UINT kLightBitmap = 487;
  static constexpr UINT kDarkBitmap = 488;

  using CTreeCtrl::InsertItem;
  // An item that has children to show (cChildren 1), expanded when asked.
  HTREEITEM InsertItem(LPCWSTR text, HTREEITEM parent, bool expanded, int image, int selectedImage,
                       HTREEITEM insertAfter = TVI_LAST);
  // A check box under the key; 0 for a null key or one already in use.
  HTREEITEM InsertCheckItem(DWORD_PTR key, LPCWSTR text, HTREEITEM parent, bool checked,
                            HTREEITEM insertAfter = TVI_LAST, bool readOnly = false);

  // 1 checked or selected, 0 not, -1 a plain item.
  int GetCheck(HTREEITEM item) const;
  int GetCheckByKey(DWORD_PTR key) const { return GetCheck(FindItem(key)); }
  void SetCheck(HTREEITEM item, int state);
  HTREEITEM FindItem(DWORD_PTR key) const;

  // Adds a masked bitmap to the light images and the dark one (or, without one, the same
  // bitmap) to the dark images; the index in the light images.
  int AddBitmap(UINT bitmapId, COLORREF mask, UINT darkBitmapId = 0, COLORREF darkMask = 0);

  bool IsDarkBackground() const { return m_dark; }

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
  void PreSubclassWindow() override;

 private:
  static constexpr COLORREF kMaskColour = 0x00C0C0C0;  // RGB(192, 192, 192)

  bool SetUpImages();
  void ChooseImages();
  int GetImage(HTREEITEM item) const;
  void SetImage(HTREEITEM item, int image);
  void ChangeState(HTREEITEM item, int image, int oldState, int newState);
  void Toggle(HTREEITEM item);

  CImageList m_lightImages;
  CImageList m_darkImages;
  bool m_dark = false;
  COLORREF m_background = CLR_NONE;
  std::map<DWORD_PTR, HTREEITEM> m_itemsByKey;
  std::map<HTREEITEM, bool> m_readOnly;
};

}  // namespace nx::controls
