// Port services: frames, characters and line signals on the channel's framework port.
#include <cstring>

#include "drivers/vallib_3/channel_context.h"
#include "drivers/vallib_3/channel_port.h"
#include "drivers/vallib_3/services.h"

namespace {

CChannelPort* PortOf(CChannelContext* context) { return context != nullptr ? context->GetPort(false) : nullptr; }

CChannelPort* SerialPortOf(CChannelContext* context) {
  CChannelPort* port = PortOf(context);
  return port != nullptr && port->IsSerial() ? port : nullptr;
}

}  // namespace

int FwSendData(CChannelContext* context, const void* data, DWORD length, bool wait, CDevice* device) {
  if (data == nullptr) return 0;
  CChannelPort* port = PortOf(context);
  if (port == nullptr) return 0;
  if (length == 0) length = static_cast<DWORD>(std::strlen(static_cast<const char*>(data)));
  return static_cast<int>(port->Send(static_cast<const BYTE*>(data), length, wait, device));
}

int FwSendChar(CChannelContext* context, BYTE character, CDevice* device) {
  CChannelPort* port = PortOf(context);
  return port != nullptr && port->SendChar(character, device) ? 1 : 0;
}

int FwSetRTS(CChannelContext* context, bool raise) {
  CChannelPort* port = SerialPortOf(context);
  return port != nullptr && port->SetRts(raise) ? 1 : 0;
}

int FwSetDTR(CChannelContext* context, bool raise) {
  CChannelPort* port = SerialPortOf(context);
  return port != nullptr && port->SetDtr(raise) ? 1 : 0;
}

void FwClosePort(CChannelContext* context) {
  if (context == nullptr) return;
  if (CChannelPort* port = context->GetOpenPort()) port->Close();
}

DWORD FwRequestBreak(CChannelContext* context, DWORD characters) {
  CChannelPort* port = SerialPortOf(context);
  return port != nullptr ? port->RequestBreak(characters) : 0;
}

double FwGetCharTime(CChannelContext* context) {
  CChannelPort* port = context != nullptr ? context->GetOpenPort() : nullptr;
  return port != nullptr ? port->GetCharTime() : 1.0;
}
