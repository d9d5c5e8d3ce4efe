#include "platform/ui_web/drawing_state.h"

#include <array>
#include <boost/json/object.hpp>
#include <cstdio>
#include <string>

#include "platform/text/utf.h"
#include "platform/ui_web/pictures.h"

namespace nx::ui::web {
namespace {

namespace json = boost::json;

constexpr std::array<const char*, 11> kKinds{"text",    "fillRect", "frameRect", "focusRect", "rectangle", "line",
                                             "ellipse", "polygon",  "polyline",  "bitmap",    "truncated"};

std::string Colour(COLORREF colour) {
  char text[8];
  std::snprintf(text, sizeof text, "#%02x%02x%02x", static_cast<unsigned>(colour & 0xFF),
                static_cast<unsigned>((colour >> 8) & 0xFF), static_cast<unsigned>((colour >> 16) & 0xFF));
  return text;
}

json::array Rect(const CRect& rect) { return {rect.left, rect.top, rect.right, rect.bottom}; }

json::object Font(const LOGFONTW& font) {
  return {{"height", font.lfHeight},
          {"weight", font.lfWeight},
          {"italic", font.lfItalic != 0},
          {"underline", font.lfUnderline != 0},
          {"face", nx::text::Utf16ToUtf8(std::u16string(font.lfFaceName))}};
}

json::object Pen(const PenInfo& pen) {
  return {{"style", pen.style}, {"width", pen.width}, {"colour", Colour(pen.colour)}};
}

}  // namespace

json::array DescribeDrawing(const std::vector<DrawRecord>& records) {
  json::array out;
  for (const DrawRecord& record : records) {
    json::object drawn;
    drawn["kind"] = kKinds[static_cast<std::size_t>(record.kind)];
    drawn["rect"] = Rect(record.rect);
    if (!record.clip.IsRectEmpty()) drawn["clip"] = Rect(record.clip);
    switch (record.kind) {
      case DrawKind::Text:
        drawn["text"] = nx::text::Utf16ToUtf8(record.text);
        drawn["format"] = record.format;
        drawn["back"] = Colour(record.backColour);
        drawn["opaque"] = record.backMode == OPAQUE;
        drawn["font"] = Font(record.font);
        break;
      case DrawKind::Line:
      case DrawKind::Polyline:
      case DrawKind::Rectangle:
      case DrawKind::Ellipse:
      case DrawKind::Polygon:
        drawn["pen"] = Pen(record.pen);
        break;
      case DrawKind::Truncated:
        drawn["dropped"] = record.dropped;
        break;
      case DrawKind::Bitmap:
        // Copied as it is, nothing left out; where its module does not draw it, its place shows.
        if (std::string address = PictureAddress({record.bitmap, std::nullopt}); !address.empty())
          drawn["picture"] = std::move(address);
        break;
      default:
        break;
    }
    drawn["colour"] = Colour(record.colour);
    if (!record.points.empty()) {
      json::array points;
      for (const POINT& point : record.points) points.emplace_back(json::array{point.x, point.y});
      drawn["points"] = std::move(points);
    }
    out.emplace_back(std::move(drawn));
  }
  return out;
}

}  // namespace nx::ui::web
