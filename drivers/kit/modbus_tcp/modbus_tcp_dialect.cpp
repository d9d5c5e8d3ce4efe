#include "drivers/kit/modbus_tcp/modbus_tcp_dialect.h"

#include "common/contract/device.h"
#include "drivers/kit/modbus_tcp/ipv4_device_id.h"
#include "drivers/kit/modbus_tcp/modbus_tcp_fields.h"
#include "drivers/kit/modbus_tcp/modbus_tcp_request.h"
#include "drivers/vallib_3/scan/scan_tag.h"
#include "drivers/vallib_3/services.h"

namespace nx::modbus {

CScanTag* ModbusTcpDialect::NextRequest(CChannelContext* context) const { return FwGetNextRequest(context, 0); }

std::optional<TcpTarget> ModbusTcpDialect::TargetOf(CScanTag& record) const {
  CDevice* device = record.device;
  const WCHAR* id = device->GetStringId();
  // An ID that is no address reaches no device: the socket refuses all bits set.
  return TcpTarget{.slot = device->GetDriverNum(),
                   .address = ParseIpv4DeviceId(id != nullptr ? id : u"").value_or(0xFFFFFFFFu),
                   .port = PeerPort(device),
                   .unit = TcpFieldsOf(record).unitId};
}

std::optional<Request> ModbusTcpDialect::BuildRead(CScanTag& record) const {
  const std::uint16_t start = PrepareTcpRead(record);
  return BuildTcpRead(record, ReadStart(TcpFieldsOf(record), start));
}

std::optional<Request> ModbusTcpDialect::BuildWrite(CScanTag& record, std::uint16_t currentRegister) const {
  return BuildTcpWrite(record, currentRegister);
}

// A reply in the read's function that does not fit the request has a bad length; any other is
// the device's exception, with its code where the reply carries one.
ReadRefusal ModbusTcpDialect::RefusalOf(const CScanTag& record, const Verdict&,
                                        std::span<const std::uint8_t> pdu) const {
  if (pdu[0] == TcpFieldsOf(record).readFunction) {
    return {.message = tcp_message::kBadLength, .end = RefusalEnd::NotResponding};
  }
  if (pdu.size() > 1 && pdu[1] == exception::kIllegalDataAddress) {
    return {.message = tcp_message::kBadAddress, .end = RefusalEnd::IllegalAddressDeviceError};
  }
  return {.message = tcp_message::kException, .text = RefusalText::DeviceRangeCode, .once = true};
}

WriteRefusal ModbusTcpDialect::WriteRefusalOf(const CScanTag&, const Verdict&) const { return {}; }

int ModbusTcpDialect::ShownAddress(const ModbusTcpFields& fields, std::uint16_t start) const {
  return static_cast<int>(AreaDigit(fields.area)) * 100000 + start + (fields.addressBaseOne ? 1 : 0);
}

}  // namespace nx::modbus
