/*
 * Holds the display metrics installed for the process and works out the fixed rules that hold
 * without any. Setting and reading exchange or copy a shared pointer under one mutex, so a caller
 * can go on measuring with the metrics it got while another thread installs new ones.
 */
#include "platform/ui/display_metrics.h"

#include <cstdlib>
#include <mutex>

#include "platform/sync/ordered_mutex.h"
#include "platform/ui/gdi.h"

namespace nx::ui {
namespace {

struct Installed {
  nx::sync::OrderedMutex mutex{nx::sync::LockLevel::kUiState};
  std::shared_ptr<const DisplayMetrics> metrics = std::make_shared<FixedDisplayMetrics>();
};

Installed& TheMetrics() {
  static auto* installed = new Installed();
  return *installed;
}

}  // namespace

FontMetrics FixedDisplayMetrics::MetricsOf(const LOGFONTW& font) const {
  const LONG height = font.lfHeight == 0 ? 16 : std::abs(font.lfHeight);
  // Adding half the divisor rounds to the nearest: a height of 16 gives a width of 120 / 16 = 7
  // and, below, an ascent of 66 / 5 = 13 and a descent of 3.
  const LONG width = font.lfWidth > 0 ? font.lfWidth : (height * 7 + 8) / 16;
  const LONG ascent = (height * 4 + 2) / 5;
  return {height, width, ascent, height - ascent};
}

CSize FixedDisplayMetrics::MeasureText(const LOGFONTW& font, std::u16string_view text) const {
  const FontMetrics metrics = MetricsOf(font);
  return {static_cast<LONG>(text.size()) * metrics.averageWidth, metrics.height};
}

std::shared_ptr<const DisplayMetrics> SetDisplayMetrics(std::shared_ptr<const DisplayMetrics> metrics) {
  if (!metrics) metrics = std::make_shared<FixedDisplayMetrics>();
  Installed& installed = TheMetrics();
  std::lock_guard lock(installed.mutex);
  std::swap(installed.metrics, metrics);
  return metrics;
}

std::shared_ptr<const DisplayMetrics> CurrentDisplayMetrics() {
  Installed& installed = TheMetrics();
  std::lock_guard lock(installed.mutex);
  return installed.metrics;
}

CRect ScreenArea() { return CRect(CPoint(0, 0), CurrentDisplayMetrics()->ScreenSize()); }

}  // namespace nx::ui
