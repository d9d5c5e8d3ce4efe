// The messages a port logs, one operation per message of the framework's table. The
// driver's implementation formats them from its string table (port_messages.cpp); tests
// record them.
#pragma once

#include "platform/win/types.h"

class CPortLog {
 public:
  virtual ~CPortLog() = default;

  // 1007 "%s does not exist." with "COM<port>".
  virtual void PortMissing(LONG port) = 0;
  // 1002 "%s is in use by another application." with "COM<port>".
  virtual void PortInUse(LONG port) = 0;
  // 1008 "Error opening %s [OS Error == %d]" with "COM<port>" and the system error.
  virtual void PortOpenFailed(LONG port, DWORD error) = 0;
  // 1003 "Unable to set comm parameters on COM%d [OS Error == %d]".
  virtual void CommParamsFailed(LONG port, DWORD error) = 0;
  // 2002 "Communications error on COM%d [%s]" with the seven error flags (line_errors.h).
  virtual void LineError(LONG port, const WCHAR* flags) = 0;
  // 1006 "Unable to create serial I/O thread."
  virtual void IoThreadFailed() = 0;
  // 1009 "Winsock V1.1 or higher must be installed to use Ethernet Encapsulation mode."
  virtual void WinsockMissing() = 0;
  // 1010 "Winsock initialization failed (OS Error = %d)"
  virtual void WinsockStartupFailed(int error) = 0;
  // 1011 "Winsock shut down failed (OS Error = %d)"
  virtual void WinsockCleanupFailed(int error) = 0;
  // 1012 "Unable to bind to adapter: '%s'.  Connect failed."
  virtual void AdapterBindFailed(const WCHAR* adapter) = 0;
  // 1013 "Unable to bind to adapter '%s' on port '%d' on channel '%s'. ..."
  virtual void ChannelBindFailed(const WCHAR* adapter, int port, const WCHAR* channel) = 0;
};
