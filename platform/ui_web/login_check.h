// The check of a user's name and password before a browser may open the page from another
// machine; the server's user manager answers it.
#pragma once

#include <string_view>

namespace nx::ui::web {

class LoginCheck {
 public:
  virtual ~LoginCheck() = default;
  // Called on the server's thread; must not wait on the user-interface thread.
  virtual bool CheckLogin(std::string_view user, std::string_view password) = 0;
};

}  // namespace nx::ui::web
