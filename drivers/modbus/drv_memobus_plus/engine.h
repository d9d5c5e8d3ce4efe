// The Memobus Plus driver's requests (its request handler on the network layer): the tags of
// data master devices become Modbus and Memobus requests and their replies complete the
// framework's requests; tags of the data slave device read and write the adapter's images;
// global data tags use the adapter's global data, which only the mailbox library has.
#pragma once

#include "drivers/modbus/common/mbplus/layer.h"
#include "drivers/modbus/common/mbplus/tag_requests.h"

class CScanTag;

namespace nx::memobus_plus {

class CMemobusRequests final : public nx::mbplus::MbpRequestHandler {
 public:
  explicit CMemobusRequests(nx::mbplus::CMbpLayer& layer) : m_layer(layer), m_globalData(layer) {}

  // A new start of the driver logs the missing global data once again.
  void Reset() { m_globalData.Reset(); }

  bool Dispatch(nx::mbplus::CMbpChannel& channel, nx::mbplus::MbpTransaction& transaction) override;
  void PathNotOpen(nx::mbplus::CMbpChannel& channel, nx::mbplus::MbpTransaction& transaction) override;
  nx::mbplus::ReplyStep OnReply(nx::mbplus::CMbpChannel& channel, nx::mbplus::MbpTransaction& transaction) override;
  void FailRequest(nx::mbplus::CMbpChannel& channel, nx::mbplus::MbpTransaction& transaction) override;

 private:
  // A request served without a transaction: 1 when done, 0 when a transaction is to go, -1
  // when Dispatch is to return.
  int Serve(nx::mbplus::CMbpChannel& channel, CScanTag& record, nx::mbplus::MbpTransaction& transaction);

  nx::mbplus::CMbpLayer& m_layer;
  nx::mbplus::CMbpGlobalDataRequests m_globalData;
};

}  // namespace nx::memobus_plus
