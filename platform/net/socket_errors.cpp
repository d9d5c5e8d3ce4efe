/*
 * Translates errno values and getaddrinfo results into Winsock codes, and turns such a code back
 * into words. Both translations are plain switches without shared state; the resolver one passes
 * system failures on to the errno one. The text function has no table of its own: it runs the
 * errno translation over candidate values until one gives the wanted code, so a case added to that
 * switch can change the texts too.
 */
#include "platform/net/socket_errors.h"

#include <netdb.h>

#include <cerrno>
#include <cstring>

namespace nx::net {

int WsaErrorFromErrno(int error) {
  switch (error) {
    // Success needs its own case, since the default would turn it into WSASYSCALLFAILURE.
    case 0:
      return 0;
    case EINTR:
      return WSAEINTR;
    case EBADF:
      return WSAEBADF;
    case EACCES:
    case EPERM:
      return WSAEACCES;
    case EFAULT:
      return WSAEFAULT;
    case EINVAL:
      return WSAEINVAL;
    case EMFILE:
    case ENFILE:
      return WSAEMFILE;
    case EAGAIN:
      return WSAEWOULDBLOCK;  // EWOULDBLOCK is the same value here
    case EINPROGRESS:
      return WSAEINPROGRESS;
    case EALREADY:
      return WSAEALREADY;
    case ENOTSOCK:
      return WSAENOTSOCK;
    case EDESTADDRREQ:
      return WSAEDESTADDRREQ;
    case EMSGSIZE:
      return WSAEMSGSIZE;
    case EPROTOTYPE:
      return WSAEPROTOTYPE;
    case ENOPROTOOPT:
      return WSAENOPROTOOPT;
    case EPROTONOSUPPORT:
      return WSAEPROTONOSUPPORT;
    case ESOCKTNOSUPPORT:
      return WSAESOCKTNOSUPPORT;
    case EOPNOTSUPP:
      return WSAEOPNOTSUPP;
    case EPFNOSUPPORT:
      return WSAEPFNOSUPPORT;
    case EAFNOSUPPORT:
      return WSAEAFNOSUPPORT;
    case EADDRINUSE:
      return WSAEADDRINUSE;
    case EADDRNOTAVAIL:
      return WSAEADDRNOTAVAIL;
    case ENETDOWN:
      return WSAENETDOWN;
    case ENETUNREACH:
      return WSAENETUNREACH;
    case ENETRESET:
      return WSAENETRESET;
    case ECONNABORTED:
    case EPIPE:
      return WSAECONNABORTED;
    case ECONNRESET:
      return WSAECONNRESET;
    case ENOBUFS:
    case ENOMEM:
      return WSAENOBUFS;
    case EISCONN:
      return WSAEISCONN;
    case ENOTCONN:
      return WSAENOTCONN;
    case ESHUTDOWN:
      return WSAESHUTDOWN;
    case ETOOMANYREFS:
      return WSAETOOMANYREFS;
    case ETIMEDOUT:
      return WSAETIMEDOUT;
    case ECONNREFUSED:
      return WSAECONNREFUSED;
    case ELOOP:
      return WSAELOOP;
    case ENAMETOOLONG:
      return WSAENAMETOOLONG;
    case EHOSTDOWN:
      return WSAEHOSTDOWN;
    case EHOSTUNREACH:
      return WSAEHOSTUNREACH;
    case ENOTEMPTY:
      return WSAENOTEMPTY;
    case EUSERS:
      return WSAEUSERS;
    case EDQUOT:
      return WSAEDQUOT;
    case ESTALE:
      return WSAESTALE;
    case EREMOTE:
      return WSAEREMOTE;
    default:
      return WSASYSCALLFAILURE;
  }
}

// systemError counts only for EAI_SYSTEM, and other results ignore it. The caller has to save
// errno straight after getaddrinfo, before another call can overwrite it.
int WsaErrorFromAddrInfo(int result, int systemError) {
  switch (result) {
    case 0:
      return 0;
    case EAI_NONAME:
      return WSAHOST_NOT_FOUND;
    case EAI_AGAIN:
      return WSATRY_AGAIN;
    case EAI_FAIL:
      return WSANO_RECOVERY;
    case EAI_NODATA:
    case EAI_ADDRFAMILY:
      return WSANO_DATA;
    case EAI_BADFLAGS:
      return WSAEINVAL;
    case EAI_FAMILY:
      return WSAEAFNOSUPPORT;
    case EAI_SOCKTYPE:
      return WSAESOCKTNOSUPPORT;
    case EAI_SERVICE:
      return WSATYPE_NOT_FOUND;
    case EAI_MEMORY:
      return WSA_NOT_ENOUGH_MEMORY;
    case EAI_SYSTEM:
      // Passing 0 on would come back as 0 and report a failed lookup as success, so a missing
      // cause becomes WSASYSCALLFAILURE. With EMFILE as the cause the result is 10024.
      return systemError != 0 ? WsaErrorFromErrno(systemError) : WSASYSCALLFAILURE;
    default:
      return WSANO_RECOVERY;
  }
}

std::string SocketErrorText(int wsaError) {
  // The highest errno value that maps to the code names it (EACCES before EPERM, EMFILE
  // before ENFILE: the ones a socket call gives); strerrordesc_np is thread-safe
  // and not localised. Every errno value without a counterpart gives WSASYSCALLFAILURE, so
  // none of them names that one.
  constexpr int kLastErrno = 133;
  // For WSAEACCES (10013) the count runs down from 133 to EACCES (13) and returns its text before
  // EPERM (1) is reached. It stops above 0, so code 0 matches nothing and gives "error 0".
  for (int error = kLastErrno; wsaError != WSASYSCALLFAILURE && error > 0; --error) {
    const char* description = strerrordesc_np(error);
    // Numbers without an errno name have a null description, which must not be made into a string.
    if (description != nullptr && WsaErrorFromErrno(error) == wsaError) return description;
  }
  // Codes that only the resolver translation gives end here, such as 11001.
  return "error " + std::to_string(wsaError);
}

}  // namespace nx::net
