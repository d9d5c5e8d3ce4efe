// What the sessions of one port share with it: the site, the socket functions, the I/O
// thread and the gauge of calls into the driver. The port outlives every run of its thread,
// so the sessions' threads may use all of them.
#pragma once

#include "drivers/vallib_3/ports/delivery_gauge.h"
#include "drivers/vallib_3/ports/io_thread.h"
#include "drivers/vallib_3/ports/port_log.h"
#include "drivers/vallib_3/ports/port_site.h"
#include "drivers/vallib_3/ports/socket_api.h"

struct PortResources {
  CPortSite& site;
  const CSocketApi& sockets;
  CDeliveryGauge& deliveries;
  CIoThread& thread;

  CPortLog& Log() { return site.Log(); }
};

// Received bytes: the channel's diagnostics hear the batch, then the driver's receive hook
// gets it byte by byte with the number still to come. An exception from the hook ends the
// batch.
void DeliverReceived(PortResources& port, const BYTE* bytes, DWORD count);
