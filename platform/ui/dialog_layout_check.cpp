/*
 * Measures the controls of a dialog template against the dialog's size, their own captions and
 * each other, and reports each mismatch as a LayoutFault. CheckDialogLayout works on one template
 * from its numbers alone, without making a window: Drawn gives a control's rectangle, Shown and
 * CaptionRoom its caption and the room for it, and WrappedExtent the size of text broken into
 * lines. CheckDialogLayouts runs it over the templates registered for a module and turns the
 * faults into lines of text.
 */
#include "platform/ui/dialog_layout_check.h"

#include <algorithm>
#include <optional>

#include "platform/text/utf.h"
#include "platform/ui/control_messages.h"
#include "platform/ui/gdi.h"

namespace nx::ui {
namespace {

constexpr LONG kComboFieldHeight = 24;  // a closed combo box's field
constexpr LONG kCheckBoxWidth = 18;     // the box and the gap before a check box's caption
constexpr LONG kButtonMargin = 4;       // a push button's edges either side of its caption

bool Is(const ControlTemplate& control, const WCHAR* className) {
  // Compares the characters, case included, because equal class names may stand at different
  // addresses.
  return std::u16string_view(control.className) == std::u16string_view(className);
}

DWORD ButtonType(const ControlTemplate& control) { return control.style & BS_TYPEMASK; }

bool IsGroupBox(const ControlTemplate& control) { return Is(control, WC_BUTTON) && ButtonType(control) == BS_GROUPBOX; }

// The rectangle the control draws in.
CRect Drawn(const ControlTemplate& control) {
  CRect rect(control.rect);
  // The low two style bits hold the kind of combo box. Except for CBS_SIMPLE, whose list is always
  // open, the template's rectangle includes the dropped list: {10, 10, 110, 130} counts as {10,
  // 10, 110, 34}. The minimum leaves a lower rectangle as it is.
  if (Is(control, WC_COMBOBOX) && (control.style & 3) != CBS_SIMPLE) {
    rect.bottom = std::min(rect.bottom, rect.top + kComboFieldHeight);
  }
  return rect;
}

// The caption as drawn: "&&" is one "&", a single "&" marks the next letter.
std::u16string Shown(std::u16string_view text) {
  std::u16string shown;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Skips the mark and keeps what follows it: "Sa&ve" gives "Save". A "&" at the very end marks
    // nothing and stays.
    if (text[i] == u'&' && i + 1 < text.size()) ++i;
    shown += text[i];
  }
  return shown;
}

// The room the control gives its caption, or none for a control that draws no caption.
std::optional<CSize> CaptionRoom(const ControlTemplate& control) {
  const CRect rect(control.rect);
  if (Is(control, WC_STATIC)) return CSize(rect.Width(), rect.Height());
  if (!Is(control, WC_BUTTON) || (control.style & (BS_ICON | BS_BITMAP)) != 0) return std::nullopt;
  switch (ButtonType(control)) {
    case BS_GROUPBOX:
      return CSize(rect.Width() - 2 * kButtonMargin, rect.Height());
    case BS_PUSHBUTTON:
    case BS_DEFPUSHBUTTON:
      return CSize(rect.Width() - 2 * kButtonMargin, rect.Height());
    default:
      // Check boxes, radio buttons and the remaining kinds. In a control narrower than
      // kCheckBoxWidth the room is negative, so that any caption counts as cut.
      return CSize(rect.Width() - kCheckBoxWidth, rect.Height());
  }
}

// The extent of the text broken into lines at its line breaks and, where a line is wider
// than `width`, before the word that does not fit.
CSize WrappedExtent(const LOGFONTW& font, std::u16string_view text, LONG width) {
  const LONG lineHeight = MetricsOf(font).height;
  LONG widest = 0;
  LONG lines = 0;
  std::size_t start = 0;
  // The "<=" gives an empty text one line and a text ending in a line break a last, empty one:
  // "OK\n" is two lines high.
  while (start <= text.size()) {
    std::size_t end = text.find(u'\n', start);
    if (end == std::u16string_view::npos) end = text.size();
    std::u16string_view paragraph = text.substr(start, end - start);
    if (!paragraph.empty() && paragraph.back() == u'\r') paragraph.remove_suffix(1);
    std::u16string line;
    for (std::size_t at = 0; at <= paragraph.size();) {
      std::size_t space = paragraph.find(u' ', at);
      if (space == std::u16string_view::npos) space = paragraph.size();
      const std::u16string_view word = paragraph.substr(at, space - at);
      std::u16string longer = line.empty() ? std::u16string(word) : line + u" " + std::u16string(word);
      // Breaks only a line that already has a word, so a word wider than the width stands alone
      // and makes the extent too wide, which the caller reports. At 7 pixels a character and a
      // width of 70, "Block size limit" becomes "Block size" (70, which still fits) and "limit".
      if (!line.empty() && MeasureText(font, longer).cx > width) {
        widest = std::max(widest, MeasureText(font, line).cx);
        ++lines;
        longer = std::u16string(word);
      }
      line = std::move(longer);
      at = space + 1;
    }
    widest = std::max(widest, MeasureText(font, line).cx);
    ++lines;
    start = end + 1;
  }
  return CSize(widest, lines * lineHeight);
}

}  // namespace

std::vector<LayoutFault> CheckDialogLayout(const DialogTemplate& form) {
  std::vector<LayoutFault> faults;
  // The stock font that CreateTemplateControls gives the controls, so the captions are measured in
  // the font they are made with.
  const LOGFONTW font = FontOf(reinterpret_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT)));
  const CRect dialog(CPoint(0, 0), CSize(form.size));
  for (std::size_t each = 0; each < form.controls.size(); ++each) {
    const ControlTemplate& control = form.controls[each];
    const CRect rect = Drawn(control);
    if (rect.left < dialog.left || rect.top < dialog.top || rect.right > dialog.right || rect.bottom > dialog.bottom) {
      faults.push_back({form.id, control.id, "outside the dialog"});
    }
    if (const std::optional<CSize> room = CaptionRoom(control); room && control.text && *control.text) {
      const bool multiline = Is(control, WC_STATIC) || (control.style & BS_MULTILINE) != 0;
      const std::u16string shown = Shown(control.text);
      const CSize extent = multiline ? WrappedExtent(font, shown, room->cx) : CSize(MeasureText(font, shown));
      if (extent.cx > room->cx || extent.cy > room->cy) {
        faults.push_back({form.id, control.id, "caption \"" + nx::text::Utf16ToUtf8(shown) + "\" cut"});
      }
    }
    // Hidden controls, group boxes and up-downs leave only the overlap test; the tests for the
    // dialog's edges and the caption above hold for them too.
    if (control.hidden || IsGroupBox(control) || Is(control, UPDOWN_CLASS)) continue;
    // Starting after the control itself reports each overlapping pair once, under the control that
    // comes first.
    for (std::size_t other = each + 1; other < form.controls.size(); ++other) {
      const ControlTemplate& next = form.controls[other];
      if (next.hidden || IsGroupBox(next) || Is(next, UPDOWN_CLASS)) continue;
      CRect common;
      if (common.IntersectRect(rect, Drawn(next))) {
        faults.push_back({form.id, control.id, "overlaps control " + std::to_string(next.id)});
      }
    }
  }
  return faults;
}

std::vector<std::string> CheckDialogLayouts(HINSTANCE module) {
  std::vector<std::string> faults;
  for (UINT id : ListDialogTemplateIds(module)) {
    const DialogTemplate* form = FindDialogTemplate(module, id);
    if (form == nullptr) continue;
    for (const LayoutFault& fault : CheckDialogLayout(*form)) {
      faults.push_back("dialog " + std::to_string(fault.dialog) + ", control " + std::to_string(fault.control) + ": " +
                       fault.what);
    }
  }
  return faults;
}

}  // namespace nx::ui
