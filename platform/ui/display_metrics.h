// What the user interface measures by: the screen, its resolution and the metrics of fonts.
// A renderer with a real display installs its own (the browser's measures); without one the
// fixed rules below hold, so that pixel rules come out the same everywhere: a 1280 by 1024
// screen at 96 dots per inch; a font's cell height is the magnitude of its lfHeight (16 when
// 0), every character is as wide as its average width (lfWidth when given, else
// (height * 7 + 8) / 16), and 4/5 of the height (rounded) lies above the base line. A
// top-level window with a menu has its menu bar's bottom 43 pixels below its top edge, as the
// page draws it (platform/ui_web/page: a border of 1, a caption of 22, a menu bar of 20).
#pragma once

#include <memory>
#include <string_view>

#include "platform/ui/geometry.h"
#include "platform/win/types.h"

struct LOGFONTW;

namespace nx::ui {

struct FontMetrics {
  LONG height;
  LONG averageWidth;
  LONG ascent;
  LONG descent;
};

class DisplayMetrics {
 public:
  virtual ~DisplayMetrics() = default;
  virtual CSize ScreenSize() const = 0;
  virtual int DotsPerInch() const = 0;
  virtual FontMetrics MetricsOf(const LOGFONTW& font) const = 0;
  // One line of text in the font.
  virtual CSize MeasureText(const LOGFONTW& font, std::u16string_view text) const = 0;
  // From a top-level window's top edge to the bottom of its menu bar, as they are drawn.
  virtual int MenuBarBottom() const = 0;
};

// The fixed rules.
class FixedDisplayMetrics : public DisplayMetrics {
 public:
  CSize ScreenSize() const override { return {1280, 1024}; }
  int DotsPerInch() const override { return 96; }
  FontMetrics MetricsOf(const LOGFONTW& font) const override;
  CSize MeasureText(const LOGFONTW& font, std::u16string_view text) const override;
  int MenuBarBottom() const override { return 43; }
};

// The fixed rules on a screen of another size (a renderer's viewport).
class SizedScreenMetrics : public FixedDisplayMetrics {
 public:
  explicit SizedScreenMetrics(CSize screen) : m_screen(screen) {}
  CSize ScreenSize() const override { return m_screen; }

 private:
  CSize m_screen;
};

// Installs the metrics for the whole process (null: the fixed rules again) and returns the
// ones replaced. Installed metrics must answer from any thread.
std::shared_ptr<const DisplayMetrics> SetDisplayMetrics(std::shared_ptr<const DisplayMetrics> metrics);
std::shared_ptr<const DisplayMetrics> CurrentDisplayMetrics();

// The screen as a rectangle at 0,0.
CRect ScreenArea();

}  // namespace nx::ui
