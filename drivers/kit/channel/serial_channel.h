// A channel object on a serial line (or the framework's encapsulation port): the kit's serial
// master on the channel's port runs the request cycle (the send, the time-out counted in ticks,
// attempts, the quiet line after a time-out), and the object holds the framework's request in
// flight from Hold to End, giving it back should the channel go first.
//
// The driver gives what is protocol: its receiver (`SerialReceiver`: the framing of replies),
// Serve (what a request of the framework becomes: a transaction begun with its first frame, or
// the request served at once), where it has it StartOwnWork (work of its own that holds the
// requests back) and the master's OnFrame verdicts; a request whose last attempt
// timed out fails (kit::FailRequest) and a frame that gets no reply ends its transaction, unless
// the driver says otherwise.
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
  void Tick(DWORD elapsedMs) { m_master.Tick(elapsedMs); }
  void ReceiveByte(BYTE byte, DWORD pending) { m_master.ReceiveByte(byte, pending); }

 protected:
  SerialChannel(ChannelSlot slot, SerialReceiver& receiver, const SerialMasterRules& rules);
  ~SerialChannel() override;

  // What a request of the framework becomes.
  virtual Taken Serve(CScanTag& record) = 0;
  // Before a request is taken: true while work of the driver's own holds the line (a tag
  // generation), and no request is taken now.
  virtual bool StartOwnWork() { return false; }

  // The request the next transaction is for: in flight until End.
  void Hold(CScanTag& record) { m_record = &record; }
  // Begins the transaction of the request held with its first frame (and that frame's step):
  // the device's attempts and request time-out, the other settings `transaction`'s. Started, or
  // ServedLocally when the frame does not fit (the request failed).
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
