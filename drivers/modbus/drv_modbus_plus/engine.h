// The Modbus Plus driver's requests (its request handler on the network layer): the tags of
// data master devices become Modbus requests and their replies complete the framework's
// requests; tags of the data slave device read and write the adapter's images; tags of
// unsolicited devices read what their node pushed and write through its master path; global
// data tags use the adapter's global data.
#pragma once

#include "drivers/modbus/common/mbplus/layer.h"
#include "drivers/modbus/common/mbplus/tag_requests.h"

class CScanTag;

namespace nx::modbus_plus {

class CMbpRequests final : public nx::mbplus::MbpRequestHandler {
 public:
  explicit CMbpRequests(nx::mbplus::CMbpLayer& layer) : m_layer(layer), m_globalData(layer) {}

  // A new start of the driver logs the missing global data once again.
  void Reset() { m_globalData.Reset(); }

  bool Dispatch(nx::mbplus::CMbpChannel& channel, nx::mbplus::MbpTransaction& transaction) override;
  void PathNotOpen(nx::mbplus::CMbpChannel& channel, nx::mbplus::MbpTransaction& transaction) override;
  nx::mbplus::ReplyStep OnReply(nx::mbplus::CMbpChannel& channel, nx::mbplus::MbpTransaction& transaction) override;
  void FailRequest(nx::mbplus::CMbpChannel& channel, nx::mbplus::MbpTransaction& transaction) override;
  // 2522 for a write, 2523 once per tag for a read, then the request fails.
  void CardFailed(nx::mbplus::CMbpChannel& channel, nx::mbplus::MbpTransaction& transaction, int result) override;

 private:
  // The requests of one Dispatch served without a transaction: 1 when done, 0 when a
  // transaction is to go, -1 when Dispatch is to return.
  int Serve(nx::mbplus::CMbpChannel& channel, CScanTag& record, nx::mbplus::MbpTransaction& transaction);
  // A master write that succeeded: the tag's value (and an unsolicited device's image) take it.
  void AfterWrite(CScanTag& record, const nx::mbplus::MbpTransaction& transaction);

  nx::mbplus::CMbpLayer& m_layer;
  nx::mbplus::CMbpGlobalDataRequests m_globalData;
};

}  // namespace nx::modbus_plus
