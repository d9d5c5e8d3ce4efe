// The plug-in's connection to its host: the two host-callback objects that the host handed
// over through fn_ConnectRuntime and fn_ConnectApplet (null until then, never cleared; a
// later connection with another object replaces the stored one).
#pragma once

#include "platform/win/types.h"

class ILoggerHostCallback;

namespace nx::tablogger {

ILoggerHostCallback* RuntimeCallback();
ILoggerHostCallback* AppletCallback();
// The plug-in module's own handle, null while it is not loaded as a module (linked into a
// program, the program's resources stand in).
HINSTANCE ResourceModule();

}  // namespace nx::tablogger

extern "C" {
// 0 for a null callback or when the hand-over fails; else 1. A callback equal to the stored
// one is not attached again.
int fn_ConnectRuntime(ILoggerHostCallback* callback);
int fn_ConnectApplet(ILoggerHostCallback* callback);
}
