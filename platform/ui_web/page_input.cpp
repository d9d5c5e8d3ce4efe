#include "platform/ui_web/page_input.h"

#include <algorithm>
#include <boost/json/parse.hpp>
#include <boost/json/value.hpp>

#include "platform/text/utf.h"

namespace nx::ui::web {
namespace {

namespace json = boost::json;

// Only flat objects of a few fields are ever sent: deeper nesting is refused while parsing.
constexpr std::size_t kMaxDepth = 2;

const json::value* Field(const json::object& object, std::string_view name) { return object.if_contains(name); }

bool ReadInteger(const json::object& object, std::string_view name, std::int64_t low, std::int64_t high,
                 std::int64_t& out) {
  const json::value* value = Field(object, name);
  if (value == nullptr || !value->is_int64()) return false;
  out = value->get_int64();
  return out >= low && out <= high;
}

// The keys held (kShift | kControl | kAlt), where the message names them.
bool ReadModifiers(const json::object& object, PageInput& input) {
  if (Field(object, "modifiers") == nullptr) return true;
  std::int64_t number = 0;
  if (!ReadInteger(object, "modifiers", 0, kShift | kControl | kAlt, number)) return false;
  input.modifiers = static_cast<std::uint8_t>(number);
  return true;
}

}  // namespace

std::variant<PageInput, PageInputError> ParsePageInput(std::string_view message) {
  json::parse_options options;
  options.max_depth = kMaxDepth;
  boost::system::error_code error;
  const json::value parsed = json::parse(message, error, {}, options);
  if (error) return PageInputError{"not a JSON message: " + error.message()};
  if (!parsed.is_object()) return PageInputError{"not a JSON object"};
  const json::object& object = parsed.get_object();

  const json::value* type = Field(object, "type");
  if (type == nullptr || !type->is_string()) return PageInputError{"no type"};
  const json::string& name = type->get_string();

  PageInput input;
  std::int64_t number = 0;
  if (name == "viewport") {
    input.kind = PageInput::Kind::kViewport;
    if (!ReadInteger(object, "width", 1, kMaxCoordinate, number)) return PageInputError{"no valid size"};
    input.points[0] = static_cast<std::int32_t>(std::max(number, kLeastViewport));
    if (!ReadInteger(object, "height", 1, kMaxCoordinate, number)) return PageInputError{"no valid size"};
    input.points[1] = static_cast<std::int32_t>(std::max(number, kLeastViewport));
    return input;
  }
  if (!ReadInteger(object, "window", 1, UINT32_MAX, number)) return PageInputError{"no valid window"};
  input.window = static_cast<std::uint32_t>(number);

  if (name == "click" || name == "focus" || name == "dropdown" || name == "close") {
    input.kind = name == "click"      ? PageInput::Kind::kClick
                 : name == "focus"    ? PageInput::Kind::kFocus
                 : name == "dropdown" ? PageInput::Kind::kDropDown
                                      : PageInput::Kind::kClose;
  } else if (name == "move" || name == "hover") {
    input.kind = name == "move" ? PageInput::Kind::kMove : PageInput::Kind::kHover;
    if (!ReadInteger(object, "x", -kMaxCoordinate, kMaxCoordinate, number)) return PageInputError{"no valid point"};
    input.points[0] = static_cast<std::int32_t>(number);
    if (!ReadInteger(object, "y", -kMaxCoordinate, kMaxCoordinate, number)) return PageInputError{"no valid point"};
    input.points[1] = static_cast<std::int32_t>(number);
  } else if (name == "text" || name == "paste") {
    input.kind = name == "text" ? PageInput::Kind::kText : PageInput::Kind::kPaste;
    const json::value* text = Field(object, "text");
    if (text == nullptr || !text->is_string()) return PageInputError{"no text"};
    const json::string& utf8 = text->get_string();
    if (utf8.size() > kMaxPageText * 3) return PageInputError{"text too long"};
    input.text = nx::text::Utf8ToUtf16(std::string_view(utf8.data(), utf8.size()));
    if (input.text.size() > kMaxPageText) return PageInputError{"text too long"};
  } else if (name == "choose" || name == "context") {
    input.kind = name == "choose" ? PageInput::Kind::kChoose : PageInput::Kind::kContextMenu;
    if (!ReadInteger(object, "index", -1, kMaxItemIndex, number)) return PageInputError{"no valid index"};
    input.index = static_cast<std::int32_t>(number);
    if (name == "choose" && !ReadModifiers(object, input)) return PageInputError{"no valid modifiers"};
  } else if (name == "key") {
    input.kind = PageInput::Kind::kKey;
    if (!ReadInteger(object, "key", 1, 254, number)) return PageInputError{"no valid key"};
    input.index = static_cast<std::int32_t>(number);
    if (!ReadModifiers(object, input)) return PageInputError{"no valid modifiers"};
  } else if (name == "scroll" || name == "expand" || name == "dblclick") {
    input.kind = name == "scroll"   ? PageInput::Kind::kScroll
                 : name == "expand" ? PageInput::Kind::kExpand
                                    : PageInput::Kind::kDoubleClick;
    if (!ReadInteger(object, "index", 0, kMaxItemIndex, number)) return PageInputError{"no valid index"};
    input.index = static_cast<std::int32_t>(number);
  } else if (name == "command") {
    input.kind = PageInput::Kind::kCommand;
    if (!ReadInteger(object, "command", 1, 0xFFFF, number)) return PageInputError{"no valid command"};
    input.index = static_cast<std::int32_t>(number);
  } else if (name == "drag") {
    input.kind = PageInput::Kind::kDrag;
    if (!ReadInteger(object, "target", 1, UINT32_MAX, number)) return PageInputError{"no valid target"};
    input.target = static_cast<std::uint32_t>(number);
    const char* const names[] = {"x", "y", "tx", "ty"};
    for (std::size_t i = 0; i < input.points.size(); ++i) {
      if (!ReadInteger(object, names[i], -kMaxCoordinate, kMaxCoordinate, number))
        return PageInputError{"no valid point"};
      input.points[i] = static_cast<std::int32_t>(number);
    }
  } else if (name == "spin") {
    input.kind = PageInput::Kind::kSpin;
    if (!ReadInteger(object, "steps", -kMaxSpinSteps, kMaxSpinSteps, number) || number == 0)
      return PageInputError{"no valid steps"};
    input.index = static_cast<std::int32_t>(number);
  } else if (name == "indicator") {
    input.kind = PageInput::Kind::kIndicator;
    if (!ReadInteger(object, "icon", 0, 0xFFFF, number)) return PageInputError{"no valid icon"};
    input.index = static_cast<std::int32_t>(number);
    if (!ReadInteger(object, "button", 0, 1, number)) return PageInputError{"no valid button"};
    input.rightButton = number == 1;
  } else {
    return PageInputError{"unknown type"};
  }
  return input;
}

}  // namespace nx::ui::web
