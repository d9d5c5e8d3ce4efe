#include "server/runtime/plugin_hosts/plugin_help.h"

#include "platform/mfc/cstring.h"
#include "platform/ui/beep.h"
#include "platform/ui/help.h"
#include "server/model/driver_host/runtime_services.h"
#include "server/model/driver_host/server_messages.h"
#include "server/model/driver_host/wrapper_bindings.h"
#include "server/runtime/plugin_hosts/plugin_texts.h"

namespace nx::plugins {
namespace {

constexpr UINT kSimpleBeep = 0xFFFFFFFFu;
constexpr UINT kContextHelpCommand = 1;

}  // namespace

void ShowPlugInHelp(HWND window, const WCHAR* helpPath, UINT command, DWORD data) {
  const CString path(helpPath);
  if (path.Right(4).CompareNoCase(u".chm") == 0) {
    const bool context = command == kContextHelpCommand;
    CHelpwrapBinding* helpwrap = nx::model::host::App().GetHelpwrap();
    const bool shown =
        helpwrap != nullptr &&
        helpwrap->HtmlHelp(window, path, context ? HH_HELP_CONTEXT : HH_DISPLAY_TOPIC, context ? data : 0) != nullptr;
    if (!shown) {
      CString text;
      text.Format(PlugInText(kMsgHelpFileNotOpened), path);
      MessageBoxByType(text, nx::model::host::kEventWarning);
    }
  } else if (path.Right(4).CompareNoCase(u".hlp") == 0) {
    WinHelpW(window, path, command, data);
  } else {
    MessageBeep(kSimpleBeep);
  }
}

}  // namespace nx::plugins
