// The ADS library's codes for requests that got no reply.
#include <gtest/gtest.h>

#include "drivers/twincat_optilogic/common/tcads/ads_connection.h"
#include "platform/net/socket_errors.h"

namespace nx::tcads {
namespace {

using nx::kit::LinkFailure;

TEST(TransportError, EachFailureHasItsCode) {
  const struct {
    LinkFailure why;
    int connectError;
    LONG code;
  } cases[] = {
      {LinkFailure::TimedOut, 0, 1861},
      {LinkFailure::BadReply, 0, 1861},
      {LinkFailure::ConnectFailed, WSAECONNREFUSED, 10061},
      {LinkFailure::ConnectFailed, WSAETIMEDOUT, 10060},
      {LinkFailure::ConnectFailed, WSAEHOSTUNREACH, 10065},
      {LinkFailure::ConnectFailed, WSAENETUNREACH, 10065},
      {LinkFailure::ConnectFailed, WSAEADDRNOTAVAIL, 10061},
      {LinkFailure::Closed, 0, 10054},
      {LinkFailure::SendFailed, 0, 10054},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(TransportError(c.why, c.connectError), c.code) << static_cast<int>(c.why) << " " << c.connectError;
  }
}

}  // namespace
}  // namespace nx::tcads
