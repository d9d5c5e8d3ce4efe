#include "platform/ui_web/page_modality.h"

#include "platform/ui_web/file_dialog_window.h"
#include "platform/ui_web/message_box_window.h"
#include "platform/ui_web/page_drag.h"
#include "platform/ui_web/popup_menu_window.h"

namespace nx::ui::web {

PageModality::PageModality()
    : m_previousAnswerer(SetMessageBoxAnswerer(ShowMessageBoxWindow)),
      m_previousDriver(SetModalDriver(RunModalLoop)),
      m_previousMenus(SetPopupMenuAnswerer(ShowPopupMenuWindow)),
      m_previousDrags(SetDragAnswerer(AnswerPageDrag)),
      m_previousFiles(SetFileDialogAnswerer(ShowFileDialogWindow)) {}

PageModality::~PageModality() {
  SetFileDialogAnswerer(std::move(m_previousFiles));
  SetDragAnswerer(std::move(m_previousDrags));
  SetPopupMenuAnswerer(std::move(m_previousMenus));
  SetModalDriver(std::move(m_previousDriver));
  SetMessageBoxAnswerer(std::move(m_previousAnswerer));
}

}  // namespace nx::ui::web
