// The Modbus Plus driver's requests (its request handler on the network layer): the tags of
// data master devices become Modbus requests and their replies complete the framework's
// requests; tags of the data slave device read and write the adapter's images; tags of
// unsolicited devices read what their node pushed and write through its master path; global
// data tags use the adapter's global data.
#pragma once

#include "drivers/modbus/common/mbplus/layer.h"
#include "drivers/modbus/common/mbplus/tag_requests.h"

class CScanTag;

namespace modbus_plus {

class CMbpRequests final : public mbplus::MbpRequestHandler {
 public:
  explicit CMbpRequests(mbplus::CMbpLayer& layer) : m_layer(layer), m_globalData(layer) {}

  // A new start of the driver logs the missing global data once again.
  void Reset() { m_globalData.Reset(); }

  bool Dispatch(mbplus::CMbpChannel& channel, mbplus::MbpTransaction& transaction) override;
  void PathNotOpen(mbplus::CMbpChannel& channel, mbplus::MbpTransaction& transaction) override;
  mbplus::ReplyStep OnReply(mbplus::CMbpChannel& channel, mbplus::MbpTransaction& transaction) override;
  void FailRequest(mbplus::CMbpChannel& channel, mbplus::MbpTransaction& transaction) override;
  // 2522 for a write, 2523 once per tag for a read, then the request fails.
  void CardFailed(mbplus::CMbpChannel& channel, mbplus::MbpTransaction& transaction, int result) override;

 private:
  // The requests of one Dispatch served without a transaction: 1 when done, 0 when a
  // transaction is to go, -1 when Dispatch is to return.
  int Serve(mbplus::CMbpChannel& channel, CScanTag& record, mbplus::MbpTransaction& transaction);
  // A master write that succeeded: the tag's value (and an unsolicited device's image) take it.
  void AfterWrite(CScanTag& record, const mbplus::MbpTransaction& transaction);

  mbplus::CMbpLayer& m_layer;
  mbplus::CMbpGlobalDataRequests m_globalData;
};

}  // namespace modbus_plus
