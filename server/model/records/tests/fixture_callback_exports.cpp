// The callback setters of a stand-in driver module that never calls back: each takes the
// server's callback and hands it back. Linked into the modules that need nothing more.
#include "platform/win/types.h"
#include "server/model/records/tests/fixture_module_export.h"

class CChannel;

using LogCallback = int (*)(const WCHAR*, const WCHAR*, int);
using GetChannelCallback = CChannel* (*)(const WCHAR*, int);
using ShowHelpCallback = int (*)(const WCHAR*, UINT, DWORD);
FIXTURE_EXPORT LogCallback fn_SetLogMessageCallback(LogCallback callback) { return callback; }
FIXTURE_EXPORT GetChannelCallback fn_SetDriverGetChannelCallback(GetChannelCallback callback) { return callback; }
FIXTURE_EXPORT ShowHelpCallback fn_SetDriverShowHelpCallback(ShowHelpCallback callback) { return callback; }
