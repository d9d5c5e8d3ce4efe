// One datagram that the channel's node routed to a device client, with the addresses it came
// from; the client decodes the headers again from `raw` when it takes the message.
#pragma once

#include "drivers/kit/queues/locked_queue.h"
#include "drivers/protocols/bacnet/datagrams.h"

namespace nx::bacnet {

struct ReceivedMessage {
  Bytes raw;
  BipAddress source{};             // the original source: a BBMD's forward names the device
  NetworkAddress sourceAddress{};  // the NPDU's source, else the channel's network and `source`
};

// Filled by the node's receive thread, emptied by the engine thread.
using ReceiveQueue = kit::LockedQueue<ReceivedMessage>;

}  // namespace nx::bacnet
