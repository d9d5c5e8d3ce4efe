// The user's input as the page sends it: one JSON object a message, naming the window by
// the number the page was given (window_ids.h). Parsing checks the shape and bounds of each
// field; whether the window exists is checked where the input is taken (page_input_sink.h).
//   {"type":"click","window":N}
//   {"type":"text","window":N,"text":"..."}          replaces an edit's text
//   {"type":"choose","window":N,"index":I}           an item of a combo or list box, a list
//                                                    view's row, a tab, a tree view's shown
//                                                    item or a tool bar's button
//   {"type":"key","window":N,"key":K,"modifiers":M}  a virtual-key code pressed in the window,
//                                                    M (optional) holding 1 Shift, 2 Ctrl, 4 Alt
//   {"type":"command","window":N,"command":C}        a command chosen from the window's menu bar
//   {"type":"paste","window":N,"text":"..."}         the browser's clipboard text pasted (Ctrl+V)
//                                                    into the window
//   {"type":"drag","window":N,"x":X,"y":Y,"target":M,"tx":TX,"ty":TY}
//                                                    a drag with the left button from (X, Y) in
//                                                    N's client area to (TX, TY) in M's
//   {"type":"scroll","window":N,"index":I}           a list view's top row as the page shows it
//   {"type":"spin","window":N,"steps":S}             an up-down's arrows pressed S times (-: down)
//   {"type":"expand","window":N,"index":I}           a tree view's shown item's button clicked
//   {"type":"dblclick","window":N,"index":I}         a list view's row or a tree view's shown
//                                                    item double-clicked
//   {"type":"context","window":N,"index":I}          a right click on a list view's row or a
//                                                    tree view's shown item (-1: off the items),
//                                                    or on another window (I -1)
//   {"type":"focus","window":N}                      the window took the page's focus
//   {"type":"dropdown","window":N}                   a combo box pressed to open its list
//   {"type":"close","window":N}                      a top-level window's close box clicked
//   {"type":"move","window":N,"x":X,"y":Y}           a top-level window dragged by its caption
//                                                    to (X, Y) on the screen
//   {"type":"hover","window":N,"x":X,"y":Y}          the pointer came to (X, Y) in the window's
//                                                    client area (a list cell it entered)
//   {"type":"indicator","window":N,"icon":I,"button":B}
//                                                    the status indicator I of the window clicked
//                                                    with the left (B 0) or the right (B 1) button
//   {"type":"viewport","width":W,"height":H}        the screen the windows stand on: the
//                                                    browser's viewport less what the page draws
//                                                    around a top-level window's rectangle (names
//                                                    no window: `window` stays 0)
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

namespace nx::ui::web {

inline constexpr std::size_t kMaxPageText = 4096;  // UTF-16 units of a text
inline constexpr std::int64_t kMaxItemIndex = 1'000'000;
inline constexpr std::int64_t kMaxSpinSteps = 100;
inline constexpr unsigned kShift = 1, kControl = 2, kAlt = 4;
inline constexpr std::int64_t kMaxCoordinate = 32767;
// A viewport smaller than this is taken as this (a browser window shrunk to nothing would
// otherwise squeeze every window to nothing).
inline constexpr std::int64_t kLeastViewport = 200;

struct PageInput {
  enum class Kind {
    kClick,
    kText,
    kChoose,
    kKey,
    kScroll,
    kSpin,
    kExpand,
    kCommand,
    kDrag,
    kPaste,
    kIndicator,
    kDoubleClick,
    kContextMenu,
    kFocus,
    kDropDown,
    kClose,
    kMove,
    kHover,
    kViewport
  };
  Kind kind = Kind::kClick;
  std::uint32_t window = 0;
  // kChoose, kContextMenu: the item (-1: none); kKey: the virtual-key code; kScroll: the top
  // row; kSpin: the steps; kExpand, kDoubleClick: the item; kCommand: the command;
  // kIndicator: the icon
  std::int32_t index = 0;
  std::u16string text;                   // kText
  std::uint8_t modifiers = 0;            // kKey, kChoose: kShift | kControl | kAlt
  std::uint32_t target = 0;              // kDrag: the window dropped on
  std::array<std::int32_t, 4> points{};  // kDrag: x, y in the window, x, y in the target;
                                         // kMove: x, y on the screen; kHover: x, y in the
                                         // window; kViewport: width, height
  bool rightButton = false;              // kIndicator
  friend bool operator==(const PageInput&, const PageInput&) = default;
};

struct PageInputError {
  std::string reason;
};

std::variant<PageInput, PageInputError> ParsePageInput(std::string_view message);

}  // namespace nx::ui::web
