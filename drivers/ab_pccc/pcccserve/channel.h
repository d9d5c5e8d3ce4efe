// The unsolicited server's one channel at run time: about once a second (every 100th tick) it
// checks its device's port and starts the listener, restarting it when the port changed; on
// every tick it serves up to 200 of the framework's tag requests from the data table.
#pragma once

#include <memory>

#include "drivers/ab_pccc/pcccserve/data_table.h"
#include "drivers/ab_pccc/pcccserve/unsolicited_server.h"
#include "drivers/kit/channel/channel_object.h"
#include "platform/win/types.h"

class CScanTag;

namespace nx::pcccserve {

// What the driver keeps from start to stop: the table, the listener and the idle time.
struct ServerState {
  explicit ServerState(net::Timeout idleClose) : idle(idleClose) {}
  DataTable table;
  UnsolicitedServer server{table};
  const net::Timeout idle;
  // Marked running from the first start, good or failed, until the port changes.
  bool running = false;
  int port = -1;
};

class CUnsolChannel final : public kit::ChannelObject {
 public:
  static constexpr int kTicksPerCheck = 100;
  static constexpr int kRequestsPerTick = 200;

  CUnsolChannel(kit::ChannelSlot slot, ServerState& state);

  void Tick(DWORD elapsedMs);

 private:
  void CheckServer();
  void ServeRequest(CScanTag* tag);

  ServerState& m_state;
  int m_ticks = 1;
};

}  // namespace nx::pcccserve
