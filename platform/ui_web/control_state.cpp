#include "platform/ui_web/control_state.h"

#include <algorithm>
#include <boost/json/array.hpp>

#include "platform/text/utf.h"
#include "platform/ui/control_messages.h"
#include "platform/ui/frame/bar_messages.h"
#include "platform/ui/frame/control_bars.h"
#include "platform/ui/gdi.h"
#include "platform/ui/image_list.h"
#include "platform/ui/list_view_messages.h"
#include "platform/ui/scroll_bars.h"
#include "platform/ui/tab_ctrl.h"
#include "platform/ui/tree_view_messages.h"
#include "platform/ui/window_functions.h"
#include "platform/ui/window_icon.h"
#include "platform/ui_web/pictures.h"
#include "platform/ui_web/shown_tree_items.h"
#include "platform/ui_web/window_ids.h"

namespace nx::ui::web {
namespace {

namespace json = boost::json;

// The items of a list or combo box the page is sent at most; longer lists are list views.
constexpr int kMaxBoxItems = 1000;
// The longest text of an item or cell the page is sent; longer ones are cut.
constexpr int kMaxItemText = 1024;
// The longest tip text shown.
constexpr int kMaxTipText = 4095;
constexpr int kMaxColumns = 64;
constexpr int kMaxParts = 64;
constexpr int kMaxButtons = 256;

// What a button or tool bar leaves out of its pictures: the button face they are drawn on.
// A bitmap loaded for a dialog to show (LR_LOADTRANSPARENT) has the dialog's face in place of
// its button face, so a picture static leaves it out too.
constexpr COLORREF kButtonFace = RGB(192, 192, 192);
// What an icon leaves out of its picture: the mask colour of its transparent pixels.
constexpr COLORREF kIconMask = RGB(255, 0, 255);

json::object PictureState(const std::string& address, LONG left, SIZE size) {
  return json::object{{"address", address}, {"left", left}, {"width", size.cx}, {"height", size.cy}};
}

// The whole of a bitmap shown by a button or a picture static: its picture where its module
// draws it, else true (the page shows the picture's place).
json::value WholePicture(const std::optional<BitmapSource>& source, COLORREF transparent) {
  const std::string address = source ? PictureAddress({*source, transparent}) : std::string();
  if (address.empty()) return true;
  return PictureState(address, 0, source->size);
}

// Image `image` of an image list as the page draws it: the picture of the bitmap that holds
// it and where in the picture it is; nothing when the list has no such image or its bitmap
// is not drawn.
std::optional<json::object> ListImage(HIMAGELIST list, int image) {
  const std::optional<ImageListSource> source = ImageListSourceOf(list);
  if (!source) return std::nullopt;
  const std::optional<ImagePlace> place = FindImage(*source, image);
  if (!place) return std::nullopt;
  const std::string address = PictureAddress({place->bitmap.bitmap, place->bitmap.transparent});
  if (address.empty()) return std::nullopt;
  return PictureState(address, place->column * source->imageSize.cx, source->imageSize);
}

std::string Utf8(std::u16string text) {
  text.resize(std::char_traits<char16_t>::length(text.data()));
  return nx::text::Utf16ToUtf8(text);
}

// The buffer a control copies an item's text into, as its item records ask (pszText,
// cchTextMax).
class ItemText {
 public:
  template <class Item>
  Item& Into(Item& item) {
    item.pszText = m_text.data();
    item.cchTextMax = kMaxItemText + 1;
    return item;
  }
  std::string Take() { return Utf8(std::move(m_text)); }

 private:
  std::u16string m_text = std::u16string(kMaxItemText + 1, u'\0');
};

// The items of a list box (LB_...) or combo box (CB_...), by their messages.
json::array BoxItems(HWND box, UINT countMessage, UINT lengthMessage, UINT textMessage) {
  json::array items;
  const int count = std::min(static_cast<int>(SendMessageW(box, countMessage, 0, 0)), kMaxBoxItems);
  for (int i = 0; i < count; ++i) {
    const auto length = SendMessageW(box, lengthMessage, static_cast<WPARAM>(i), 0);
    std::u16string text(static_cast<std::size_t>(std::max<LRESULT>(length, 0)) + 1, u'\0');
    SendMessageW(box, textMessage, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text.data()));
    items.emplace_back(Utf8(std::move(text)));
  }
  return items;
}

json::array Tabs(HWND tabs) {
  json::array items;
  const int count = std::min(static_cast<int>(SendMessageW(tabs, TCM_GETITEMCOUNT, 0, 0)), kMaxBoxItems);
  for (int i = 0; i < count; ++i) {
    ItemText text;
    TCITEMW item{};
    item.mask = TCIF_TEXT;
    SendMessageW(tabs, TCM_GETITEMW, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&text.Into(item)));
    items.emplace_back(text.Take());
  }
  return items;
}

std::string CellText(HWND list, int row, int column) {
  ItemText text;
  LVITEMW item{};
  item.iSubItem = column;
  SendMessageW(list, LVM_GETITEMTEXTW, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&text.Into(item)));
  return text.Take();
}

// A list view: its columns, and of its rows only those from the top one (its vertical
// scroll position, which the page sets) that fit its height.
void DescribeListView(HWND list, json::object& out) {
  json::array columns;
  for (int i = 0; i < kMaxColumns; ++i) {
    ItemText text;
    LVCOLUMNW column{};
    column.mask = LVCF_TEXT | LVCF_WIDTH;
    if (!SendMessageW(list, LVM_GETCOLUMNW, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&text.Into(column))))
      break;
    columns.emplace_back(json::object{{"text", text.Take()}, {"width", column.cx}});
  }
  const int count = static_cast<int>(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0));
  RECT client{};
  GetClientRect(list, &client);
  const int fit = std::max(1, (client.bottom - client.top) / kListRowHeight);
  const int top = std::clamp(GetScrollPos(list, SB_VERT), 0, std::max(0, count - 1));
  const int cells = std::max<int>(1, static_cast<int>(columns.size()));
  json::array rows;
  for (int row = top; row < std::min(count, top + fit); ++row) {
    json::array cellsOfRow;
    for (int column = 0; column < cells; ++column) cellsOfRow.emplace_back(CellText(list, row, column));
    rows.emplace_back(std::move(cellsOfRow));
  }
  json::array selected;
  for (int row = top; row < std::min(count, top + fit); ++row)
    if (SendMessageW(list, LVM_GETITEMSTATE, static_cast<WPARAM>(row), LVIS_SELECTED) != 0) selected.emplace_back(row);
  // The rows' images from the small image list, beside their first cells.
  if (const auto images = reinterpret_cast<HIMAGELIST>(SendMessageW(list, LVM_GETIMAGELIST, LVSIL_SMALL, 0))) {
    json::array pictures;
    for (int row = top; row < std::min(count, top + fit); ++row) {
      LVITEMW item{};
      item.mask = LVIF_IMAGE;
      item.iItem = row;
      SendMessageW(list, LVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item));
      std::optional<json::object> picture = ListImage(images, item.iImage);
      pictures.emplace_back(picture ? json::value(std::move(*picture)) : json::value(nullptr));
    }
    out["pictures"] = std::move(pictures);
  }
  out["columns"] = std::move(columns);
  out["count"] = count;
  out["top"] = top;
  out["rows"] = std::move(rows);
  out["selected"] = std::move(selected);
}

// The image a tree item shows (its selected image while selected); the parent is asked for
// an image it keeps itself, as the tree asks it when it draws the item.
int TreeItemImage(HWND tree, const TVITEMW& item) {
  const bool selected = (item.state & TVIS_SELECTED) != 0;
  const int image = selected ? item.iSelectedImage : item.iImage;
  if (image != I_IMAGECALLBACK) return image;
  NMTVDISPINFOW info{};
  info.hdr = NMHDR{tree, static_cast<UINT_PTR>(GetDlgCtrlID(tree)), TVN_GETDISPINFOW};
  info.item = item;
  info.item.mask = selected ? TVIF_SELECTEDIMAGE : TVIF_IMAGE;
  info.item.pszText = nullptr;
  info.item.cchTextMax = 0;
  SendMessageW(GetParent(tree), WM_NOTIFY, info.hdr.idFrom, reinterpret_cast<LPARAM>(&info));
  return selected ? info.item.iSelectedImage : info.item.iImage;
}

void DescribeTreeView(HWND tree, json::object& out) {
  const auto images = reinterpret_cast<HIMAGELIST>(SendMessageW(tree, TVM_GETIMAGELIST, TVSIL_NORMAL, 0));
  json::array items;
  for (const ShownTreeItem& shown : ShownTreeItems(tree)) {
    ItemText text;
    TVITEMW item{};
    item.mask = TVIF_HANDLE | TVIF_TEXT | TVIF_STATE | TVIF_CHILDREN | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_PARAM;
    item.hItem = shown.item;
    item.stateMask = TVIS_EXPANDED | TVIS_SELECTED | TVIS_BOLD;
    SendMessageW(tree, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&text.Into(item)));
    const bool hasChildren =
        item.cChildren != 0 || SendMessageW(tree, TVM_GETNEXTITEM, TVGN_CHILD, reinterpret_cast<LPARAM>(shown.item));
    json::object entry{{"level", shown.level},
                       {"text", text.Take()},
                       {"expanded", (item.state & TVIS_EXPANDED) != 0},
                       {"children", hasChildren},
                       {"selected", (item.state & TVIS_SELECTED) != 0}};
    // Only a bold item says so: most trees have none.
    if ((item.state & TVIS_BOLD) != 0) entry["bold"] = true;
    if (std::optional<json::object> picture = images ? ListImage(images, TreeItemImage(tree, item)) : std::nullopt)
      entry["picture"] = std::move(*picture);
    items.emplace_back(std::move(entry));
  }
  out["items"] = std::move(items);
}

void DescribeStatusBar(HWND bar, json::object& out) {
  int edges[kMaxParts] = {};
  const int count =
      std::min(static_cast<int>(SendMessageW(bar, SB_GETPARTS, kMaxParts, reinterpret_cast<LPARAM>(edges))), kMaxParts);
  json::array parts;
  for (int part = 0; part < count; ++part) {
    const auto length = LOWORD(static_cast<DWORD>(SendMessageW(bar, SB_GETTEXTLENGTHW, static_cast<WPARAM>(part), 0)));
    std::u16string text(static_cast<std::size_t>(length) + 1, u'\0');
    SendMessageW(bar, SB_GETTEXTW, static_cast<WPARAM>(part), reinterpret_cast<LPARAM>(text.data()));
    parts.emplace_back(json::object{{"text", Utf8(std::move(text))}, {"right", edges[part]}});
  }
  out["parts"] = std::move(parts);
}

void DescribeToolBar(HWND bar, json::object& out) {
  const int count = std::min(static_cast<int>(SendMessageW(bar, TB_BUTTONCOUNT, 0, 0)), kMaxButtons);
  const auto images = reinterpret_cast<HIMAGELIST>(SendMessageW(bar, TB_GETIMAGELIST, 0, 0));
  json::array buttons;
  for (int i = 0; i < count; ++i) {
    TBBUTTON button{};
    SendMessageW(bar, TB_GETBUTTON, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&button));
    const bool separator = (button.fsStyle & TBSTYLE_SEP) != 0;
    json::object entry{{"command", button.idCommand},
                       {"image", button.iBitmap},
                       {"separator", separator},
                       {"enabled", (button.fsState & TBSTATE_ENABLED) != 0},
                       {"checked", (button.fsState & TBSTATE_CHECKED) != 0},
                       {"tip", separator ? std::string() : Utf8(ButtonTip(bar, button.idCommand))}};
    if (std::optional<json::object> picture = separator ? std::nullopt : ListImage(images, button.iBitmap))
      entry["picture"] = std::move(*picture);
    buttons.emplace_back(std::move(entry));
  }
  out["buttons"] = std::move(buttons);
}

json::array Tools(HWND tips, WindowIds& ids) {
  json::array tools;
  const int count = std::min(static_cast<int>(SendMessageW(tips, TTM_GETTOOLCOUNT, 0, 0)), kMaxButtons);
  for (int i = 0; i < count; ++i) {
    TOOLINFOW tool{};
    tool.cbSize = sizeof(tool);
    if (!SendMessageW(tips, TTM_ENUMTOOLSW, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&tool))) break;
    std::u16string text(kMaxItemText + 1, u'\0');
    tool.lpszText = text.data();
    SendMessageW(tips, TTM_GETTEXTW, kMaxItemText + 1, reinterpret_cast<LPARAM>(&tool));
    // A tool of part of a window (a list's cell) shows its tip while the pointer is on it:
    // it is the tooltip's shown tool, not the window's title.
    if ((tool.uFlags & TTF_IDISHWND) == 0) continue;
    HWND shown = reinterpret_cast<HWND>(tool.uId);
    if (!IsWindow(shown)) continue;
    tools.emplace_back(json::object{{"window", ids.IdOf(shown)}, {"text", Utf8(std::move(text))}});
  }
  return tools;
}

// The tip the tooltip shows, with its tool's window and rectangle in that window.
std::optional<json::object> ShownTip(HWND tips, WindowIds& ids) {
  TOOLINFOW tool{};
  tool.cbSize = sizeof(tool);
  if (!SendMessageW(tips, TTM_GETCURRENTTOOLW, 0, reinterpret_cast<LPARAM>(&tool)) || !IsWindow(tool.hwnd)) {
    return std::nullopt;
  }
  std::u16string text(kMaxTipText + 1, u'\0');
  text.resize(static_cast<std::size_t>(GetWindowTextW(tips, text.data(), kMaxTipText + 1)));
  return json::object{{"window", ids.IdOf(tool.hwnd)},
                      {"text", Utf8(std::move(text))},
                      {"rect", json::array{tool.rect.left, tool.rect.top, tool.rect.right, tool.rect.bottom}}};
}

}  // namespace

void DescribeControl(HWND window, const std::u16string& className, WindowIds& ids, json::object& out) {
  if (className == WC_BUTTON) {
    out["check"] = SendMessageW(window, BM_GETCHECK, 0, 0);
    // A button that shows a picture in place of its caption (the caption stays its tip): the
    // picture, where its module draws it.
    const auto bitmap = reinterpret_cast<HBITMAP>(SendMessageW(window, BM_GETIMAGE, IMAGE_BITMAP, 0));
    if (bitmap != nullptr) out["picture"] = WholePicture(BitmapSourceOf(bitmap), kButtonFace);
  } else if (className == WC_STATIC) {
    // A picture static shows its bitmap or icon in place of its text.
    const DWORD type = static_cast<DWORD>(GetWindowLongW(window, GWL_STYLE)) & SS_TYPEMASK;
    if (type == SS_BITMAP) {
      const auto bitmap = reinterpret_cast<HBITMAP>(SendMessageW(window, STM_GETIMAGE, IMAGE_BITMAP, 0));
      if (bitmap != nullptr) out["picture"] = WholePicture(BitmapSourceOf(bitmap), kButtonFace);
    } else if (type == SS_ICON) {
      const auto icon = reinterpret_cast<HICON>(SendMessageW(window, STM_GETICON, 0, 0));
      if (icon != nullptr) out["picture"] = WholePicture(IconSourceOf(icon), kIconMask);
    }
  } else if (className == WC_LISTBOX) {
    out["items"] = BoxItems(window, LB_GETCOUNT, LB_GETTEXTLEN, LB_GETTEXT);
    out["selection"] = SendMessageW(window, LB_GETCURSEL, 0, 0);
  } else if (className == WC_COMBOBOX) {
    out["items"] = BoxItems(window, CB_GETCOUNT, CB_GETLBTEXTLEN, CB_GETLBTEXT);
    out["selection"] = SendMessageW(window, CB_GETCURSEL, 0, 0);
  } else if (className == WC_TABCONTROL) {
    out["items"] = Tabs(window);
    out["selection"] = SendMessageW(window, TCM_GETCURSEL, 0, 0);
  } else if (className == UPDOWN_CLASS) {
    int lower = 0;
    int upper = 0;
    SendMessageW(window, UDM_GETRANGE32, reinterpret_cast<WPARAM>(&lower), reinterpret_cast<LPARAM>(&upper));
    out["position"] = SendMessageW(window, UDM_GETPOS32, 0, 0);
    out["range"] = {lower, upper};
  } else if (className == WC_LISTVIEW) {
    DescribeListView(window, out);
  } else if (className == WC_TREEVIEW) {
    DescribeTreeView(window, out);
  } else if (className == STATUSCLASSNAMEW) {
    DescribeStatusBar(window, out);
  } else if (className == TOOLBARCLASSNAMEW) {
    DescribeToolBar(window, out);
  } else if (className == TOOLTIPS_CLASS) {
    out["tools"] = Tools(window, ids);
    if (std::optional<json::object> shown = ShownTip(window, ids)) {
      out["shown"] = std::move(*shown);
    } else {
      out["shown"] = nullptr;
    }
  }
}

}  // namespace nx::ui::web
