// This computer's host name and host name look-ups (IPv4, through the system's resolver).
#include <cstring>
#include <string>
#include <vector>

#include "platform/net/host_names.h"
#include "platform/net/socket_errors.h"
#include "wrappers/socket_shim/shim_exports.h"
#include "wrappers/socket_shim/shim_state.h"
#include "wrappers/socket_shim/socket_access.h"

namespace {

using nx::socket_shim::Fail;

// The calling thread's last answer of GETHOSTBYNAME, with the storage its pointers use.
struct HostAnswer {
  std::string name;
  std::vector<ULONG> addresses;  // network byte order
  std::vector<char*> addressList;
  char* noAliases[1] = {nullptr};
  winsock::hostent entry{};
};

thread_local HostAnswer t_answer;

winsock::hostent* Fill(HostAnswer& answer, const char* name, const std::vector<std::uint32_t>& addresses) {
  answer.name = name;
  answer.addresses.clear();
  for (const std::uint32_t address : addresses) answer.addresses.push_back(nx::socket_shim::HostToNetwork32(address));
  answer.addressList.clear();
  for (ULONG& address : answer.addresses) answer.addressList.push_back(reinterpret_cast<char*>(&address));
  answer.addressList.push_back(nullptr);
  answer.entry.h_name = answer.name.data();
  answer.entry.h_aliases = answer.noAliases;
  answer.entry.h_addrtype = winsock::kWsAfInet;
  answer.entry.h_length = sizeof(ULONG);
  answer.entry.h_addr_list = answer.addressList.data();
  return &answer.entry;
}

}  // namespace

int GETHOSTNAME(char* name, int length) {
  if (nx::socket_shim::NotStarted()) return winsock::kSocketError;
  if (name == nullptr || length <= 0) return Fail(WSAEFAULT);
  std::string own;
  if (const int error = nx::net::LocalHostName(own)) return Fail(error);
  if (own.size() >= static_cast<std::size_t>(length)) return Fail(WSAEFAULT);
  std::memcpy(name, own.c_str(), own.size() + 1);
  return 0;
}

winsock::hostent* GETHOSTBYNAME(const char* name) {
  if (nx::socket_shim::NotStarted()) return nullptr;
  if (name == nullptr) {
    Fail(WSAEFAULT);
    return nullptr;
  }
  std::vector<std::uint32_t> addresses;
  int error = nx::net::ResolveIPv4(name, addresses);
  if (error == 0 && addresses.empty()) error = WSANO_DATA;
  if (error != 0) {
    Fail(error);
    return nullptr;
  }
  return Fill(t_answer, name, addresses);
}
