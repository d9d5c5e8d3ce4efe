// The value of one cookie in a request's Cookie header ("a=1; b=2"), or empty.
#pragma once

#include <string>
#include <string_view>

namespace nx::ui::web {

inline constexpr std::string_view kSessionCookie = "nx_session";

std::string FindCookie(std::string_view header, std::string_view name);

}  // namespace nx::ui::web
