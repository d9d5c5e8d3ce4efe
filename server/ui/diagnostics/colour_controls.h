// The two colour controls of the diagnostics window: a list of sixteen colours to choose from
// (CColorComboBox, in the display settings), and a control painted in one colour
// (CColorSwatch, the TX and RX colours on the counter form).
#pragma once

#include <array>

#include "platform/ui/controls.h"
#include "platform/ui/gdi.h"

class CDC;

namespace nx::diagnostics {

// In item order: white, light grey, grey, black, magenta, red, dark red, cyan, dark cyan,
// blue, dark blue, green, dark green, olive, yellow, purple.
inline constexpr std::array<COLORREF, 16> kColourTable = {
    RGB(255, 255, 255), RGB(192, 192, 192), RGB(128, 128, 128), RGB(0, 0, 0),    RGB(255, 0, 255), RGB(255, 0, 0),
    RGB(128, 0, 0),     RGB(0, 255, 255),   RGB(0, 128, 128),   RGB(0, 0, 255),  RGB(0, 0, 128),   RGB(0, 255, 0),
    RGB(0, 128, 0),     RGB(128, 128, 0),   RGB(255, 255, 0),   RGB(128, 0, 128)};

// Each item has an empty text and its colour as item data.
class CColorComboBox : public CComboBox {
 public:
  // Takes over the dialog's control; fills it with the table when it is empty, and selects
  // entry 0.
  BOOL Bind(int id, CWnd* parent);
  // The table's entry of that colour, else entry 0.
  void SelectColour(COLORREF colour);
  // The selected item's colour.
  COLORREF GetColour() const;
  // Draws one item: the highlight or window colour behind, a focus rectangle when focused,
  // and for an entry (index not -1) a swatch of its colour 2 pixels inside, framed in black.
  void DrawItem(CDC& dc, int index, const CRect& rect, bool selected, bool focused) const;
};

// Paints its whole client area in its colour.
class CColorSwatch : public CWnd {
 public:
  explicit CColorSwatch(COLORREF colour);

  COLORREF GetColour() const { return m_colour; }
  // Stores the colour, replaces the brush and repaints the control when it exists.
  void SetColour(COLORREF colour);

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  COLORREF m_colour;
  CBrush m_brush;
};

}  // namespace nx::diagnostics
