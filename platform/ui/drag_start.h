// When a press of the left button on an item of a control becomes a drag: once the pointer,
// with the button still held, has moved more than kDragDistance pixels from the press in
// either direction. The control then tells its parent that a drag begins (TVN_BEGINDRAGW,
// LVN_BEGINDRAG), once per press. From the press on the control holds the mouse capture, so
// that it follows the pointer also when it moves off the control (onto a drop target beside
// it); it lets go when the button comes up or the drag begins.
#pragma once

#include <cstdlib>
#include <optional>

#include "platform/ui/geometry.h"
#include "platform/ui/mouse.h"
#include "platform/ui/window_messages.h"
#include "platform/win/types.h"

namespace nx::ui {

inline constexpr int kDragDistance = 4;

// The point of a mouse message.
inline POINT PointOf(LPARAM lParam) { return {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}; }

template <typename Item>
class DragStart {
 public:
  // Follows the WM_LBUTTONDOWN, WM_MOUSEMOVE and WM_LBUTTONUP of the control `window`:
  // `itemAt(point)` is the item under a press (std::nullopt: none), `begin(item, pressPoint)`
  // tells the parent.
  template <typename ItemAt, typename Begin>
  void Track(HWND window, UINT message, WPARAM keys, LPARAM lParam, ItemAt itemAt, Begin begin) {
    const POINT point = PointOf(lParam);
    if (message == WM_LBUTTONDOWN) {
      if (m_pressed) Release(window);  // a press whose release never came
      const std::optional<Item> item = itemAt(point);
      m_pressed = item.has_value();
      if (m_pressed) {
        m_item = *item;
        ::SetCapture(window);
      }
      m_from = point;
      return;
    }
    if (!m_pressed) return;
    if (message == WM_LBUTTONUP || (message == WM_MOUSEMOVE && (keys & MK_LBUTTON) == 0)) {
      Release(window);
    } else if (message == WM_MOUSEMOVE &&
               (std::abs(point.x - m_from.x) > kDragDistance || std::abs(point.y - m_from.y) > kDragDistance)) {
      Release(window);
      begin(m_item, m_from);
    }
  }

 private:
  void Release(HWND window) {
    m_pressed = false;
    if (::GetCapture() == window) ::ReleaseCapture();
  }

  Item m_item{};
  POINT m_from{};
  bool m_pressed = false;
};

}  // namespace nx::ui
