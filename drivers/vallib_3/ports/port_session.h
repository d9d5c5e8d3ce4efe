// One opening of a port: a serial line, an encapsulation client or a listener, from its
// open to its close. Each opening gets a session of its own, so that a thread of an
// earlier opening that is still winding down shares no line, socket or frame with the
// next.
#pragma once

#include "platform/win/types.h"

class CChannel;
class CDevice;

class CPortSession {
 public:
  virtual ~CPortSession() = default;

  // A valid line, or for the socket sessions a running thread.
  virtual bool IsOpen() const = 0;
  // Bytes sent or queued; 0 on failure.
  virtual DWORD Send(const BYTE* data, DWORD length, bool wait, CDevice* device) = 0;
  // One character at once, ahead of a waiting frame; false when not sent.
  virtual bool SendChar(BYTE character, CDevice* device) = 0;
  // Stops the session's thread (within the session's bound) and releases its line.
  virtual void Close() = 0;

  // Serial lines only.
  virtual bool SetRts(bool /*raise*/) { return false; }
  virtual bool SetDtr(bool /*raise*/) { return false; }
  virtual void* OutsideHandle() const { return nullptr; }
  virtual void SetReportErrors(bool /*report*/) {}
  // Asks for a break of `characters` character times before the next frame; its length
  // in ms, 0 when the line cannot.
  virtual DWORD RequestBreak(DWORD /*characters*/) { return 0; }
  // The encapsulation client only.
  virtual bool IsConnecting() const { return false; }
  virtual void Disconnect() {}
  // The listener only.
  virtual bool ListensAsConfigured(CChannel& /*channel*/) const { return true; }
};
