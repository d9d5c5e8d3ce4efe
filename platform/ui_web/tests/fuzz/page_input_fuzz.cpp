// The page's input as the server reads it: a WebSocket message, a Cookie header, a request
// target (a page file or a picture). Each parse must end in a value or a refusal, never a fault.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/ui_web/cookies.h"
#include "platform/ui_web/page_files.h"
#include "platform/ui_web/page_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const auto parsed = nx::ui::web::ParsePageInput(text);
  if (const auto* input = std::get_if<nx::ui::web::PageInput>(&parsed)) {
    // Every input names a window but the viewport, which names none and has a size within
    // its bounds.
    const auto inBounds = [](std::int32_t size) {
      return size >= nx::ui::web::kLeastViewport && size <= nx::ui::web::kMaxCoordinate;
    };
    const bool viewport = input->kind == nx::ui::web::PageInput::Kind::kViewport;
    if (viewport ? input->window != 0 || !inBounds(input->points[0]) || !inBounds(input->points[1])
                 : input->window == 0)
      __builtin_trap();
    if (input->text.size() > nx::ui::web::kMaxPageText) __builtin_trap();
  }
  (void)nx::ui::web::FindCookie(text, nx::ui::web::kSessionCookie);
  if (const auto file = nx::ui::web::PageFileOf(text)) {
    if (file->name.find('/') != std::string::npos || file->name.find("..") != std::string::npos) __builtin_trap();
  }
  if (const auto number = nx::ui::web::PictureNumberOf(text)) {
    // Only the one spelling of a number names a picture.
    if (text != "/pictures/" + std::to_string(*number) + ".png") __builtin_trap();
  }
  return 0;
}
