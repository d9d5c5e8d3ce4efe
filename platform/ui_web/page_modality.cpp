#include "platform/ui_web/page_modality.h"

#include <string>

#include "platform/paths/paths.h"
#include "platform/ui_web/file_dialog_window.h"
#include "platform/ui_web/message_box_window.h"
#include "platform/ui_web/page_drag.h"
#include "platform/ui_web/popup_menu_window.h"

namespace nx::ui::web {
namespace {

// The page has no viewer of the help files: the user is told so instead of nothing happening.
bool SayHelpCannotShow(const HelpRequest& request) {
  const std::u16string text = u"The help \"" + std::u16string(nx::paths::FileName(request.file)) +
                              u"\" cannot be shown here: this display has no viewer of help files.";
  MessageBoxW(nullptr, text.c_str(), u"Help", MB_OK | MB_ICONINFORMATION);
  return false;
}

}  // namespace

PageModality::PageModality()
    : m_previousAnswerer(SetMessageBoxAnswerer(ShowMessageBoxWindow)),
      m_previousDriver(SetModalDriver(RunModalLoop)),
      m_previousMenus(SetPopupMenuAnswerer(ShowPopupMenuWindow)),
      m_previousDrags(SetDragAnswerer(AnswerPageDrag)),
      m_previousFiles(SetFileDialogAnswerer(ShowFileDialogWindow)),
      m_previousHelp(SetHelpSink(SayHelpCannotShow)) {}

PageModality::~PageModality() {
  SetHelpSink(std::move(m_previousHelp));
  SetFileDialogAnswerer(std::move(m_previousFiles));
  SetDragAnswerer(std::move(m_previousDrags));
  SetPopupMenuAnswerer(std::move(m_previousMenus));
  SetModalDriver(std::move(m_previousDriver));
  SetMessageBoxAnswerer(std::move(m_previousAnswerer));
}

}  // namespace nx::ui::web
