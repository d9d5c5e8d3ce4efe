#include <gtest/gtest.h>

#include <optional>
#include <string_view>
#include <vector>

#include "platform/resources/library.h"
#include "platform/ui/bitmap_table.h"
#include "platform/ui/control_messages.h"
#include "platform/ui/dc.h"
#include "platform/ui/resource_module.h"
#include "platform/ui/tests/test_windows.h"

namespace {

using namespace nx::ui;
using nx::ui::testing::RecordingWindow;

TEST(FontTest, MetricsFollowTheFontsHeightAndWidth) {
  struct Case {
    LONG height;
    LONG width;
    FontMetrics expected;
  };
  const Case cases[] = {
      {-11, 0, {11, 5, 9, 2}},
      {16, 0, {16, 7, 13, 3}},
      {0, 0, {16, 7, 13, 3}},
      {-13, 9, {13, 9, 10, 3}},
  };
  for (const Case& c : cases) {
    LOGFONTW font{};
    font.lfHeight = c.height;
    font.lfWidth = c.width;
    const FontMetrics m = MetricsOf(font);
    EXPECT_EQ(m.height, c.expected.height) << c.height;
    EXPECT_EQ(m.averageWidth, c.expected.averageWidth) << c.height;
    EXPECT_EQ(m.ascent, c.expected.ascent) << c.height;
    EXPECT_EQ(m.descent, c.expected.descent) << c.height;
  }
  CFont points;
  ASSERT_TRUE(points.CreatePointFont(80, u"MS Sans Serif"));
  LOGFONTW font;
  ASSERT_EQ(points.GetLogFont(&font), static_cast<int>(sizeof(LOGFONTW)));
  EXPECT_EQ(font.lfHeight, -11);
  EXPECT_EQ(std::u16string(font.lfFaceName), u"MS Sans Serif");
  EXPECT_FALSE(DeleteObject(GetStockObject(DEFAULT_GUI_FONT)));
}

TEST(BitmapTest, BitmapsRecordWhereTheyWereLoadedFrom) {
  HINSTANCE module = reinterpret_cast<HINSTANCE>(GetModuleHandle(nullptr));
  CBitmap fromResources;
  {
    ScopedResourceModule resources(module);
    ASSERT_TRUE(fromResources.LoadBitmap(414));
  }
  const auto source = BitmapSourceOf(fromResources);
  ASSERT_TRUE(source);
  EXPECT_EQ(source->module, module);
  EXPECT_EQ(source->id, 414u);
  EXPECT_EQ(CBitmap::FromHandle(fromResources), &fromResources);
  HANDLE image = LoadImageW(nullptr, MAKEINTRESOURCEW(446), IMAGE_BITMAP, 0, 0, LR_LOADTRANSPARENT);
  EXPECT_EQ(BitmapSourceOf(reinterpret_cast<HBITMAP>(image))->id, 446u);
  EXPECT_EQ(LoadBitmapW(nullptr, u"named"), nullptr);
  DeleteObject(reinterpret_cast<HGDIOBJ>(image));
}

// Two images side by side of 3 by 2 pixels, the second narrower than its room; drawn as they
// are and greyed.
constexpr std::string_view kFirst[] = {"kR.", "wbM"};
constexpr std::string_view kSecond[] = {"N", "?"};
constexpr PictureRows kImages[] = {kFirst, kSecond};
constexpr BitmapDeclaration kBitmaps[] = {
    {6101, {5, 2}, kImages}, {6102, {5, 2}, kImages, true}, {6103, {5, 2}}, {6104, {2, 2}, kImages}};
const BitmapTableRegistrar kBitmapTable{kBitmaps};

TEST(BitmapTest, DrawnBitmapsGiveTheirPixelsImageByImageAndGreyed) {
  constexpr COLORREF face = RGB(192, 192, 192), black = RGB(0, 0, 0), red = RGB(255, 0, 0), white = RGB(255, 255, 255),
                     navy = RGB(0, 0, 128), mask = RGB(255, 0, 255), lime = RGB(0, 255, 0), grey = RGB(128, 128, 128);
  struct Case {
    UINT id;
    std::vector<COLORREF> pixels;
  };
  const Case cases[] = {
      // The second image begins where the first one's rows end; what it leaves out (and a
      // character of no colour) is the face.
      {6101, {black, red, face, lime, face, white, navy, mask, face, face}},
      // Greyed: what is drawn grey, the background below and right of it lit.
      {6102, {grey, grey, face, grey, face, grey, grey, white, face, white}},
      // Cut at the bitmap's width.
      {6104, {black, red, white, navy}},
  };
  for (const Case& c : cases) {
    const std::optional<BitmapPixels> drawn = DeclaredBitmapPixels(nullptr, c.id);
    ASSERT_TRUE(drawn) << c.id;
    EXPECT_EQ(drawn->size.cx * drawn->size.cy, static_cast<LONG>(drawn->pixels.size())) << c.id;
    EXPECT_EQ(drawn->pixels, c.pixels) << c.id;
  }
  EXPECT_FALSE(DeclaredBitmapPixels(nullptr, 6103)) << "declared, not drawn";
  EXPECT_FALSE(DeclaredBitmapPixels(nullptr, 6199)) << "not declared";
  EXPECT_EQ(DeclaredBitmapSize(nullptr, 6103)->cx, 5);
}

TEST(DeviceContextTest, MeasuresWithTheWindowsFont) {
  RecordingWindow window;
  CWnd* edit = CWnd::FromHandle(window.Add(WC_EDIT, 0, 1));
  CFont wide;
  ASSERT_TRUE(wide.CreateFont(-20, 10, 0, 0, FW_BOLD, 0, 0, 0, 0, 0, 0, 0, 0, u"Arial"));
  edit->SetFont(&wide);
  EXPECT_EQ(edit->GetFont(), &wide);
  CClientDC dc(edit);
  EXPECT_EQ(dc.GetTextExtent(CString(u"12345")), CSize(50, 20));
  TEXTMETRICW metrics;
  ASSERT_TRUE(dc.GetTextMetrics(&metrics));
  EXPECT_EQ(metrics.tmHeight, 20);
  EXPECT_EQ(metrics.tmWeight, FW_BOLD);
  CClientDC plain(nullptr);
  EXPECT_EQ(plain.GetTextExtent(CString(u"8")), CSize(7, 16));  // the system font
}

TEST(DeviceContextTest, DrawTextFitsAndPlacesTheText) {
  CDC dc;
  CRect fitted(10, 10, 10, 10);
  EXPECT_EQ(dc.DrawText(CString(u"ab\r\nabcd"), fitted, DT_CALCRECT), 32);
  EXPECT_EQ(fitted, CRect(10, 10, 38, 42));
  EXPECT_TRUE(dc.Records().empty());

  CRect box(0, 0, 100, 40);
  dc.DrawText(CString(u"abcd"), box, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  ASSERT_EQ(dc.Records().size(), 1u);
  EXPECT_EQ(dc.Records()[0].rect, CRect(36, 12, 64, 28));
}

// Paints a hint in blue on a transparent background.
class HintWindow : public RecordingWindow {
 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message != WM_PAINT) return RecordingWindow::WindowProc(message, wParam, lParam);
    CPaintDC dc(this);
    CFont font;
    font.CreateFont(-9, 0, 0, 0, FW_BOLD, 0, TRUE, 0, 0, 0, 0, 0, 0, u"Small Fonts");
    CFont* previous = dc.SelectObject(&font);
    dc.SetTextColor(RGB(0, 0, 255));
    dc.SetBkMode(TRANSPARENT);
    dc.TextOut(4, 4, CString(u"Click here"));
    dc.SelectObject(previous);
    CBrush hollow;
    dc.FillRect(CRect(0, 0, 5, 5), CBrush::FromHandle(reinterpret_cast<HBRUSH>(GetStockObject(NULL_BRUSH))));
    dc.FillSolidRect(CRect(0, 0, 5, 5), RGB(1, 2, 3));
    return 0;
  }
};

TEST(DeviceContextTest, AWindowsPaintingIsRecorded) {
  HintWindow window;
  const auto drawn = PaintWindow(window);
  ASSERT_EQ(drawn.size(), 2u);  // the hollow brush fills nothing
  EXPECT_EQ(drawn[0].kind, DrawKind::Text);
  EXPECT_EQ(drawn[0].text, u"Click here");
  EXPECT_EQ(drawn[0].colour, RGB(0, 0, 255));
  EXPECT_EQ(drawn[0].backMode, TRANSPARENT);
  EXPECT_EQ(drawn[0].font.lfWeight, FW_BOLD);
  EXPECT_EQ(drawn[0].font.lfUnderline, TRUE);
  EXPECT_EQ(drawn[0].rect, CRect(4, 4, 44, 13));
  EXPECT_EQ(drawn[1].kind, DrawKind::FillRect);
  EXPECT_EQ(drawn[1].colour, RGB(1, 2, 3));
  EXPECT_EQ(PaintWindow(window).size(), 2u);  // each paint starts afresh
}

// A scrolled gauge: shapes with a pen, drawn off screen and copied in, under a clip.
class GaugeWindow : public RecordingWindow {
 public:
  int shapes = 3;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message != WM_PAINT) return RecordingWindow::WindowProc(message, wParam, lParam);
    CPaintDC dc(this);
    CDC canvas;
    canvas.CreateCompatibleDC(&dc);
    CBitmap surface;
    surface.CreateCompatibleBitmap(&dc, 50, 50);
    canvas.SelectObject(&surface);
    CPen red(PS_SOLID, 2, RGB(255, 0, 0));
    canvas.SelectObject(&red);
    CBrush green(RGB(0, 255, 0));
    canvas.SelectObject(&green);
    canvas.Ellipse(CRect(0, 0, 20, 20));
    const POINT needle[] = {{10, 10}, {40, 5}, {12, 14}};
    for (int shape = 1; shape < shapes; ++shape) canvas.Polygon(needle, 3);

    const int saved = dc.SaveDC();
    dc.SetViewportOrg(0, -30);  // scrolled down by 30
    dc.IntersectClipRect(0, 40, 200, 200);
    dc.BitBlt(100, 40, 50, 50, &canvas, 0, 0, SRCCOPY);
    dc.RestoreDC(saved);
    dc.MoveTo(0, 0);
    dc.LineTo(5, 5);
    return 0;
  }
};

TEST(DeviceContextTest, OffScreenShapesAreCopiedMovedAndClipped) {
  GaugeWindow window;
  const auto drawn = PaintWindow(window);
  ASSERT_EQ(drawn.size(), 4u);
  EXPECT_EQ(drawn[0].kind, DrawKind::Ellipse);
  EXPECT_EQ(drawn[0].rect, CRect(100, 10, 120, 30));  // at 100,40 scrolled up by 30
  EXPECT_EQ(drawn[0].clip, CRect(100, 10, 150, 60));  // the copied area within the clip
  EXPECT_EQ(drawn[0].colour, RGB(0, 255, 0));
  EXPECT_EQ(drawn[0].pen.colour, RGB(255, 0, 0));
  EXPECT_EQ(drawn[0].pen.width, 2);
  EXPECT_EQ(drawn[1].kind, DrawKind::Polygon);
  ASSERT_EQ(drawn[1].points.size(), 3u);
  EXPECT_EQ(CPoint(drawn[1].points[1]), CPoint(140, 15));
  EXPECT_EQ(drawn[3].kind, DrawKind::Line);  // after RestoreDC: no origin, no clip
  EXPECT_EQ(drawn[3].rect, CRect(0, 0, 5, 5));
  EXPECT_TRUE(drawn[3].clip.IsRectEmpty());
  EXPECT_EQ(drawn[3].pen.colour, RGB(0, 0, 0));
}

TEST(DeviceContextTest, AFrameThatDoesNotFitSaysHowMuchItLost) {
  GaugeWindow window;
  window.shapes = static_cast<int>(kMaxDrawnRecords) + 10;
  const auto drawn = PaintWindow(window);
  ASSERT_EQ(drawn.size(), kMaxDrawnRecords);
  EXPECT_EQ(drawn.back().kind, DrawKind::Truncated);
  // Every record drawn is either kept or counted.
  EXPECT_EQ(drawn.back().dropped + drawn.size() - 1, static_cast<std::size_t>(window.shapes) + 1);
  window.shapes = 1;
  EXPECT_EQ(PaintWindow(window).size(), 2u);  // the next frame replaces it whole
}

}  // namespace
