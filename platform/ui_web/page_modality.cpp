#include "platform/ui_web/page_modality.h"

#include "platform/ui_web/message_box_window.h"
#include "platform/ui_web/page_drag.h"
#include "platform/ui_web/popup_menu_window.h"

namespace nx::ui::web {

PageModality::PageModality()
    : previousAnswerer_(SetMessageBoxAnswerer(ShowMessageBoxWindow)),
      previousDriver_(SetModalDriver(RunModalLoop)),
      previousMenus_(SetPopupMenuAnswerer(ShowPopupMenuWindow)),
      previousDrags_(SetDragAnswerer(AnswerPageDrag)) {}

PageModality::~PageModality() {
  SetDragAnswerer(std::move(previousDrags_));
  SetPopupMenuAnswerer(std::move(previousMenus_));
  SetModalDriver(std::move(previousDriver_));
  SetMessageBoxAnswerer(std::move(previousAnswerer_));
}

}  // namespace nx::ui::web
