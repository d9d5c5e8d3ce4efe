/*
 * Registers the formats during static initialization, so a static initializer in another source
 * file must not read these numbers: it may run first and still see 0.
 */
#include "server/model/driver_host/clipboard_formats.h"

#include "platform/ui/clipboard_formats.h"

const UINT g_cfChannel = RegisterClipboardFormatW(u"NexhostChannel");
const UINT g_cfDevice = RegisterClipboardFormatW(u"NexhostDevice");
const UINT g_cfTagGroup = RegisterClipboardFormatW(u"NexhostTagGroup");
const UINT g_cfTag = RegisterClipboardFormatW(u"NexhostTag");
const UINT g_cfAdvancedTagGroup = RegisterClipboardFormatW(u"NexhostAdvancedTagGroup");
const UINT g_cfAdvancedTag = RegisterClipboardFormatW(u"NexhostAdvancedTag");
const UINT g_cfLocalData = RegisterClipboardFormatW(u"NexhostLocalData");
