// The packet collector of a channel in unsolicited mode: received bytes become packets, each
// recognised by its leading key bytes as the frame of the first device whose profile registers
// an unsolicited transaction under that key, and whole when the transaction's first Read
// Response says so. A key no device knows, or a packet that fills the buffer, starts the dead
// time, in which bytes are dropped; a packet not whole within the receive time-out (from its
// first byte) is dropped. Whole packets wait in a queue for the channel to run them.
//
// Bytes and ticks reach it under the driver's channel table lock, so it needs no lock of its
// own.
#pragma once

#include <deque>
#include <memory>
#include <optional>
#include <vector>

#include "drivers/usercfg/txndrv/channel_settings.h"
#include "drivers/usercfg/txndrv/frame_end.h"
#include "platform/win/types.h"
#include "tools/txnedit/model/device_profile.h"
#include "tools/txnedit/model/steps.h"
#include "tools/txnedit/model/transaction.h"

class CChannel;
class CDevice;

namespace nx::txndrv {

class TxnGlobalData;
class TxnValueConverter;

struct TxnUnsolicitedPacket {
  CDevice* device = nullptr;
  std::shared_ptr<txn::CTxnDeviceProfile> profile;  // holds the transaction while it waits
  txn::CTxnTransaction* transaction = nullptr;
  // The frame end of its first Read Response, and where the transaction goes on after it
  // (inside a function block, whose steps the run takes afresh: `inner`).
  TxnFrameEnd frameEnd;
  int step = 0;
  int inner = 0;
  std::vector<BYTE> bytes;
};

class TxnUnsolicitedCollector {
 public:
  enum class State : BYTE { kIdle = 0, kKey = 1, kBody = 2, kDeadTime = 3 };

  // `globals`: the function blocks a transaction may begin with.
  TxnUnsolicitedCollector(CChannel* channel, TxnGlobalData& globals, TxnValueConverter& converter);

  // True when the byte made a packet whole (it is queued).
  bool Feed(BYTE byte);
  // The receive time-out and the dead time, counted in the tick's counted milliseconds.
  void Tick(DWORD countedMs);
  std::optional<TxnUnsolicitedPacket> Take();

  State GetState() const { return m_state; }
  std::size_t Queued() const { return m_queue.size(); }

 private:
  TxnChannelSettings Settings() const;
  void CheckKey();
  // The device and transaction registered under the packet's key; false when none.
  bool FindTransaction();
  // The first step other than a Comment must be a Read Response (or a function block whose
  // first such step is one); false otherwise.
  bool FindFirstReadResponse();
  void CheckBody();
  void StartDeadTime();
  void Drop();

  CChannel* m_channel;
  TxnGlobalData& m_globals;
  TxnValueConverter& m_converter;
  State m_state = State::kIdle;
  DWORD m_timerMs = 0;
  DWORD m_receiveTimeoutMs = 0;
  DWORD m_deadTimeMs = 0;
  std::size_t m_keyLength = 0;
  TxnUnsolicitedPacket m_packet;
  std::deque<TxnUnsolicitedPacket> m_queue;
};

}  // namespace nx::txndrv
