#include "tests/example_driver/eth/engine.h"

#include "common/contract/device.h"
#include "drivers/kit/blocks/block_placement.h"
#include "drivers/kit/blocks/request_outcome.h"
#include "drivers/vallib_3/scan/scan_tag.h"
#include "drivers/vallib_3/services.h"
#include "tests/example_driver/eth/device_id.h"

namespace nx::example {

void RegisterExchange::ReleaseRequests() const {
  if (record != nullptr) FwReleaseRequest(record);
}

void CRegisterEthChannel::Serve(CScanTag& record) {
  CDevice* device = record.device;
  if (device == nullptr) {
    FwReleaseRequest(&record);
    return;
  }
  if (!record.flags.writeRequest && !kit::ReadsFromDevice(record)) {
    kit::ServeBlockMember(&record, [this](CScanTag* member) { DecodeTagValue(member); });
    return;
  }
  const WCHAR* id = device->GetStringId();
  const auto endpoint = StationEndpoint(id != nullptr ? id : u"");
  auto transfer = TransferOf(record);
  if (!endpoint || !transfer) {
    kit::FailRequest(&record);
    return;
  }
  RegisterExchange exchange{
      .record = &record, .target = kit::LinkTargetOf(Channel(), *device, *endpoint), .transfer = std::move(*transfer)};
  Start(std::move(exchange), *device, device->GetDriverNum());
}

bool CRegisterEthChannel::SendAttempt(RegisterExchange& exchange, RegisterLink& link) {
  exchange.transfer.request.sequence = ++link.Parts().sequence;
  const Bytes frame = EncodeRequest(exchange.transfer.request);
  return link.For(!m_tcp, exchange.target.connectTimeoutMs)
      .Request(exchange.target.peer, frame, exchange.target.timeoutMs);
}

void CRegisterEthChannel::JudgeReply(std::span<const std::uint8_t> frame) {
  RegisterExchange& exchange = Current();
  const RegisterReply reply = CheckReply(exchange.transfer.request, frame);
  switch (reply.cause) {
    case ReplyCause::Ok:
      if (TakeReply(*exchange.record, exchange.transfer, reply.data)) {
        Finish();
      } else {
        SendAgain();  // the write of the register read first
      }
      return;
    case ReplyCause::Refused:
      Refused(*Finish().record);
      return;
    default:
      RetryNow();
      return;
  }
}

void CRegisterEthChannel::OnSpent(RegisterExchange done) { kit::FailRequest(done.record); }

}  // namespace nx::example
