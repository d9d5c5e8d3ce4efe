// The threads of this driver module that use Windows Sockets, counted under one lock: the
// first to come starts Windows Sockets (version 1.1), the last to go cleans it up.
#pragma once

class CPortLog;
class CSocketApi;

// Counts the calling thread in, starting Windows Sockets when it is the first. False when
// the start-up failed (1009 for a version the wrapper does not offer, else 1010 with the
// result): the thread is not counted and must end.
bool EnterWinsock(const CSocketApi& sockets, CPortLog& log);
// Counts the calling thread out, cleaning up when it was the last (1011 when that fails).
void LeaveWinsock(const CSocketApi& sockets, CPortLog& log);
