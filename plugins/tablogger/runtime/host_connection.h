// The plug-in's connection to its host: the two host-callback objects that the host handed
// over through fn_ConnectRuntime and fn_ConnectApplet (null until then, never cleared; a
// later connection with another object replaces the stored one).
#pragma once

class ILoggerHostCallback;

namespace nx::tablogger {

ILoggerHostCallback* RuntimeCallback();
ILoggerHostCallback* AppletCallback();

}  // namespace nx::tablogger

extern "C" {
// 0 for a null callback or when the hand-over fails; else 1. A callback equal to the stored
// one is not attached again.
int fn_ConnectRuntime(ILoggerHostCallback* callback);
int fn_ConnectApplet(ILoggerHostCallback* callback);
}
