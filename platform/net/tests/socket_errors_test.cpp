/*
 * Checks both translations into Winsock codes and the way back to words, with one table of cases
 * per function. The tables for the translations spell the expected codes as numbers rather than
 * constants, so a wrong value in the header fails here as well. A failed row prints its input and
 * the loop goes on to the next one.
 */
#include "platform/net/socket_errors.h"

#include <gtest/gtest.h>
#include <netdb.h>

#include <cerrno>

namespace nx::net {
namespace {

TEST(WsaErrorFromErrno, MapsEachSystemErrorToItsWinsockCode) {
  struct Case {
    int error;
    int want;
  };
  // Errno values that share a code each have a row, such as EACCES and EPERM with 10013. EIO and
  // ENOENT stand for the values that have no case and fall to the default.
  const Case cases[] = {
      {0, 0},
      {EINTR, 10004},
      {EBADF, 10009},
      {EACCES, 10013},
      {EPERM, 10013},
      {EFAULT, 10014},
      {EINVAL, 10022},
      {EMFILE, 10024},
      {ENFILE, 10024},
      {EAGAIN, 10035},
      {EWOULDBLOCK, 10035},
      {EINPROGRESS, 10036},
      {EALREADY, 10037},
      {ENOTSOCK, 10038},
      {EDESTADDRREQ, 10039},
      {EMSGSIZE, 10040},
      {EPROTOTYPE, 10041},
      {ENOPROTOOPT, 10042},
      {EPROTONOSUPPORT, 10043},
      {ESOCKTNOSUPPORT, 10044},
      {EOPNOTSUPP, 10045},
      {EPFNOSUPPORT, 10046},
      {EAFNOSUPPORT, 10047},
      {EADDRINUSE, 10048},
      {EADDRNOTAVAIL, 10049},
      {ENETDOWN, 10050},
      {ENETUNREACH, 10051},
      {ENETRESET, 10052},
      {ECONNABORTED, 10053},
      {EPIPE, 10053},
      {ECONNRESET, 10054},
      {ENOBUFS, 10055},
      {ENOMEM, 10055},
      {EISCONN, 10056},
      {ENOTCONN, 10057},
      {ESHUTDOWN, 10058},
      {ETOOMANYREFS, 10059},
      {ETIMEDOUT, 10060},
      {ECONNREFUSED, 10061},
      {ELOOP, 10062},
      {ENAMETOOLONG, 10063},
      {EHOSTDOWN, 10064},
      {EHOSTUNREACH, 10065},
      {ENOTEMPTY, 10066},
      {EUSERS, 10068},
      {EDQUOT, 10069},
      {ESTALE, 10070},
      {EREMOTE, 10071},
      {EIO, 10107},
      {ENOENT, 10107},
  };
  for (const auto& c : cases) EXPECT_EQ(WsaErrorFromErrno(c.error), c.want) << "errno " << c.error;
}

TEST(WsaErrorFromAddrInfo, MapsResolverResults) {
  struct Case {
    int result;
    int systemError;
    int want;
  };
  // The two EAI_SYSTEM rows differ only in the cause: EMFILE goes through the errno translation to
  // 10024, while 0 must not come out as success.
  const Case cases[] = {
      {0, 0, 0},
      {EAI_NONAME, 0, 11001},
      {EAI_AGAIN, 0, 11002},
      {EAI_FAIL, 0, 11003},
      {EAI_NODATA, 0, 11004},
      {EAI_ADDRFAMILY, 0, 11004},
      {EAI_BADFLAGS, 0, 10022},
      {EAI_FAMILY, 0, 10047},
      {EAI_SOCKTYPE, 0, 10044},
      {EAI_SERVICE, 0, 10109},
      {EAI_MEMORY, 0, 8},
      {EAI_SYSTEM, EMFILE, 10024},
      {EAI_SYSTEM, 0, 10107},  // a system failure without a cause is still a failure
  };
  for (const auto& c : cases) EXPECT_EQ(WsaErrorFromAddrInfo(c.result, c.systemError), c.want) << "result " << c.result;
}

// WSAEACCES shows the search order: EPERM maps to it too but has another text. The last two codes
// have no words, 10107 because the search skips it and 11001 because no errno value maps to it.
TEST(SocketErrorText, GivesTheReasonInWords) {
  const struct {
    int code;
    const char* want;
  } cases[] = {
      {WSAEADDRINUSE, "Address already in use"}, {WSAEACCES, "Permission denied"},
      {WSAECONNREFUSED, "Connection refused"},   {WSASYSCALLFAILURE, "error 10107"},
      {WSAHOST_NOT_FOUND, "error 11001"},
  };
  for (const auto& c : cases) EXPECT_EQ(SocketErrorText(c.code), c.want) << "code " << c.code;
}

}  // namespace
}  // namespace nx::net
