/*
 * Obtains the clipboard format's number once, during static initialisation, from its registered
 * name.
 */
#include "plugins/tablogger/ui/clipboard_format.h"

#include "platform/ui/clipboard_formats.h"

namespace nx::tablogger {

const UINT g_cfTabloggerLocalData = RegisterClipboardFormatW(u"NexhostTabloggerLocalData");

}  // namespace nx::tablogger
