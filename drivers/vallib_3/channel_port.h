// The port a channel context opens for a driver whose port the framework owns (interface
// type 2): a serial port, a modem line, an Ethernet encapsulation client or an unsolicited
// listener. The context only sees this interface; the concrete ports come from the
// installed port factory, so tests can put a fake port in their place.
//
// Received bytes go to the context through CPortReceiver, which hands them to the driver
// (drv_ReceiveByte) byte by byte, in arrival order, from whatever thread the port reads on.
#pragma once

#include <memory>

#include "common/contract/com_params.h"
#include "platform/win/types.h"

class CChannel;
class CDevice;

class CPortReceiver {
 public:
  // Bytes that arrived on the port, oldest first.
  virtual void OnBytesReceived(const BYTE* bytes, DWORD count) = 0;

 protected:
  ~CPortReceiver() = default;
};

class CChannelPort {
 public:
  // Closes the port and ends its threads.
  virtual ~CChannelPort() = default;

  // The serial parameters the port opens with (and compares against on a refresh).
  virtual const _tagCOMPARAMS& GetParams() const = 0;
  virtual void SetParams(const _tagCOMPARAMS& params) = 0;

  // Opens with the stored parameters: polling mode unless `overlapped`; `outsideHandle`,
  // when not null, is a line handle that someone else owns (a modem call). False when the
  // port cannot be opened (the port logs why, once per port number).
  virtual bool Open(bool overlapped, void* outsideHandle) = 0;
  virtual void Close() = 0;
  // A valid handle, or for the encapsulation client and the listener a running thread.
  virtual bool IsOpen() const = 0;
  // The outside handle the port was opened on; null when none.
  virtual void* GetOutsideHandle() const = 0;
  // True while an encapsulation client waits for its connection.
  virtual bool IsConnecting() const = 0;
  // True for a serial port (RTS and DTR exist).
  virtual bool IsSerial() const = 0;
  // For the listener (port 102): false when the channel's adapter address, unsolicited
  // port or protocol differ from what the running listener uses.
  virtual bool ListensAsConfigured(CChannel* channel) const = 0;
  // For the encapsulation client: drops the connection so that the next send connects anew.
  virtual void Disconnect() = 0;

  // Bytes sent or queued for sending, 0 on failure. `device` is the device the frame is
  // for (the encapsulation client connects to it); it may be null.
  virtual DWORD Send(const BYTE* data, DWORD length, bool wait, CDevice* device) = 0;
  virtual bool SetRts(bool raise) = 0;
  virtual void SetReportErrors(bool report) = 0;

  // Line services of serial ports (FwSendChar, FwSetDTR, FwRequestBreak, FwGetCharTime); a
  // port that has no such service answers as a closed port does.
  // One character at once, ahead of queued output; false when not sent.
  virtual bool SendChar(BYTE /*character*/, CDevice* /*device*/) { return false; }
  virtual bool SetDtr(bool /*raise*/) { return false; }
  // Holds a break for `characters` character times before the next transmission; the
  // break's length in ms, 0 when the port cannot.
  virtual DWORD RequestBreak(DWORD /*characters*/) { return 0; }
  // One character's time on the line in ms.
  virtual double GetCharTime() const { return 1.0; }
};

// What a port is built for: the driver slot and the receiver of its bytes.
struct PortBinding {
  int slot = -1;
  CPortReceiver* receiver = nullptr;
};

enum class PortKind {
  SerialOrEncapsulation,  // chosen by the port number of its parameters
  Modem,
};

class CChannelPortFactory {
 public:
  virtual ~CChannelPortFactory() = default;
  // A closed port; null when this kind of port cannot be built.
  virtual std::unique_ptr<CChannelPort> Create(PortKind kind, const PortBinding& binding) = 0;
};

// The factory the channel contexts of this driver use; without one installed no port is
// built and GetPort answers null.
CChannelPortFactory* GetChannelPortFactory();
// Installs a factory (null removes it). It must outlive every context that uses it.
void SetChannelPortFactory(CChannelPortFactory* factory);
