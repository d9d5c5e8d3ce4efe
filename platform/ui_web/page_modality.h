// Modal dialogs, message boxes and popup menus answered from the page. While a PageModality
// lives, a modal dialog runs its real loop (RunModalLoop) until the user ends it in the page,
// a message box or popup menu is shown as a window the page draws (message_box_window.h,
// popup_menu_window.h), a drag and drop is answered with the page's drop (page_drag.h), a
// file dialog is the page's own over the server's folders (file_dialog_window.h), and a help
// file, which the page cannot show, is answered with a message box that says so.
#pragma once

#include "platform/ui/drag_drop.h"
#include "platform/ui/file_dialog.h"
#include "platform/ui/help.h"
#include "platform/ui/menu.h"
#include "platform/ui/message_box.h"
#include "platform/ui/modal.h"

namespace nx::ui::web {

class PageModality {
 public:
  PageModality();
  ~PageModality();
  PageModality(const PageModality&) = delete;
  PageModality& operator=(const PageModality&) = delete;

 private:
  MessageBoxAnswerer m_previousAnswerer;
  ModalDriver m_previousDriver;
  PopupMenuAnswerer m_previousMenus;
  DragAnswerer m_previousDrags;
  FileDialogAnswerer m_previousFiles;
  HelpSink m_previousHelp;
};

}  // namespace nx::ui::web
