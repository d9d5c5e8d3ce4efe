#include "drivers/vallib_3/ports/port_resources.h"

#include "common/contract/channel.h"

void DeliverReceived(PortResources& port, const BYTE* bytes, DWORD count) {
  if (count == 0) return;
  port.site.Channel()->OnRxFrame(bytes, count);
  try {
    port.deliveries.Run([&] { port.site.Deliver(bytes, count); });
  } catch (...) {
    // The driver's hook failed on a byte: the rest of the batch is dropped.
  }
}
