#include "platform/ui_web/ui_thread_input.h"

#include <string>

#include "platform/sync/message_window.h"
#include "platform/ui/control_messages.h"
#include "platform/ui/list_view_messages.h"
#include "platform/ui/ui_thread.h"
#include "platform/ui/user_input.h"
#include "platform/ui/window_functions.h"
#include "platform/ui_web/window_state.h"

namespace nx::ui::web {
namespace {

bool Choose(HWND window, int index) {
  const std::u16string name = WindowClassName(window);
  if (name == WC_COMBOBOX || name == WC_LISTBOX) return user::ChooseItem(window, index);
  if (name == WC_LISTVIEW) return user::ClickListItem(window, index);
  return false;
}

}  // namespace

bool ApplyPageInput(HWND window, const PageInput& input) {
  if (!IsWindow(window)) return false;
  switch (input.kind) {
    case PageInput::Kind::kClick:
      return user::Click(window);
    case PageInput::Kind::kText:
      return user::ReplaceText(window, input.text);
    case PageInput::Kind::kChoose:
      return Choose(window, input.index);
    case PageInput::Kind::kKey:
      return user::PressKey(window, static_cast<WPARAM>(input.index));
  }
  return false;
}

void UiThreadInput::OnPageInput(HWND window, const PageInput& input) {
  PostToUiThread([window, input] { ApplyPageInput(window, input); });
}

}  // namespace nx::ui::web
