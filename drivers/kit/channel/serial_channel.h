// A channel object on a serial line (or the framework's encapsulation port): the kit's serial
// master on the channel's port runs the request cycle (the send, the time-out counted in ticks,
// attempts, the quiet line after a time-out), and the object holds the framework's request in
// flight from Hold to End, giving it back should the channel go first.
//
// The driver gives what is protocol: its receiver (`SerialReceiver`: the framing of replies),
// Serve (what a request of the framework becomes: a transaction begun with its first frame, or
// the request served at once) and the master's OnFrame verdicts; a request whose last attempt
// timed out fails (kit::FailRequest) and a frame that gets no reply ends its transaction, unless
// the driver says otherwise. Where it has them, the driver also gives its own work before the
// requests (StartOwnWork: a tag generation that holds them, a transaction of its own), its own
// use of a tick (EveryTick) or of a received byte (TakeOwnByte: a job the device starts itself),
// and another count of attempts for a request (AttemptsOf).
//
// Threads: the framework serialises Tick, ReceiveByte and DecodeTagValue with its channel table
// lock, so the object needs no lock of its own.
#pragma once

#include <cstdint>
#include <span>

#include "drivers/kit/channel/channel_object.h"
#include "drivers/kit/transport/channel_serial_port.h"
#include "drivers/kit/transport/serial_master.h"

namespace nx::kit {

class SerialChannel : public ChannelObject, protected SerialClient {
 public:
  void Tick(DWORD elapsedMs) {
    if (EveryTick(elapsedMs)) m_master.Tick(elapsedMs);
  }
  void ReceiveByte(BYTE byte, DWORD pending) {
    if (!TakeOwnByte(byte, pending)) m_master.ReceiveByte(byte, pending);
  }

 protected:
  SerialChannel(ChannelSlot slot, SerialReceiver& receiver, const SerialMasterRules& rules);
  ~SerialChannel() override;

  // What a request of the framework becomes.
  virtual Taken Serve(CScanTag& record) = 0;
  // Between transactions, before a request is taken: true when the driver holds the requests
  // this pass (a tag generation runs, or waits to be handed over) or has begun a transaction of
  // its own (Master().Begin).
  virtual bool StartOwnWork() { return false; }
  // First on every tick; false: the master does not tick (a wait of the driver's own runs).
  virtual bool EveryTick(DWORD /*elapsedMs*/) { return true; }
  // A received byte, before the master sees it: true when the driver took it (a job the device
  // starts while no transaction runs, a collector of unasked frames, a line whose idle bytes
  // mean nothing).
  virtual bool TakeOwnByte(BYTE /*byte*/, DWORD /*pending*/) { return false; }
  // The attempts a request of `device` has (Begin): by default the device's setting.
  virtual RequestAttempts AttemptsOf(CDevice& device) const { return RequestAttempts::Of(device); }

  // The request the next transaction is for: in flight until End.
  void Hold(CScanTag& record) { m_record = &record; }
  // Begins the transaction of the request held with its first frame (and that frame's step):
  // the device's attempts (AttemptsOf) and request time-out, the other settings
  // `transaction`'s. Started, or ServedLocally when the frame does not fit (the request failed).
  Taken Begin(std::span<const std::uint8_t> frame, SerialTransaction transaction = {}, const SerialStep& step = {});
  // The same without the frame, for a driver whose steps set their own frames (a set-up step
  // before the request's, Master().SetFrame): the transaction is open and the first step's frame
  // is the driver's to set before the call returns.
  void Open(SerialTransaction transaction = {});
  // The transaction is over (its request completed or failed); the next request follows.
  void End();
  // The request in flight (null between transactions).
  CScanTag* Record() const { return m_record; }
  // A member read with its block, served from the block's last read (DecodeTagValue).
  Taken ServeFromBlock(CScanTag& record);

  SerialMaster& Master() { return m_master; }
  SerialPort& Port() { return m_port; }

  // The serial master's hooks the kit answers.
  Taken TakeNextRequest(SerialMaster& master) final;
  void OnTimedOut(SerialMaster& master) override;
  void OnSentWithoutReply(SerialMaster& master) override;

 private:
  ChannelSerialPort m_port;
  SerialMaster m_master;
  CScanTag* m_record = nullptr;
};

}  // namespace nx::kit
