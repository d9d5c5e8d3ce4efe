// The driver's message for each error status 1 to 17 an agent answers a read of one tag with.
#pragma once

#include <string>

namespace nx::snmp::test {

// `address` the tag's address, `device` "Channel.Device".
inline std::u16string ErrorStatusMessage(int status, const std::u16string& address, const std::u16string& device) {
  // {a} stands for the address, {d} for the device, {o} for "'address' on 'device'".
  static const char16_t* const kMessages[] = {
      u"The response message for the current transaction on '{d}' would have been too large, and has been discarded "
      u"by the remote device.",
      u"The remote device reports that the requested name '{a}' does not exist on '{d}'.",
      u"Address {a} in '{d}' contains a bad value",
      u"Address {o} is read-only",
      u"Address {o} has reported an unknown error",
      u"Access to address {o} is not permitted",
      u"Address {o} has the wrong datatype specified",
      u"Data for address {o} has the wrong length",
      u"Data for address {o} has the wrong encoding",
      u"Data for address {o} has the wrong value",
      u"No permission to create address {o}",
      u"Data for address {o} has an inconsistent value",
      u"Address {o} is unavailable",
      u"Commit action for address '{a}' '{d}' has failed",
      u"Undo action for address {o} has failed",
      u"Authorization for address {o} has failed",
      u"Address {o} is not writable",
  };
  if (status < 1 || status > 17) return {};
  std::u16string text = kMessages[status - 1];
  const std::u16string on = u"'" + address + u"' on '" + device + u"'";
  for (const auto& [mark, value] : {std::pair{u"{a}", &address}, {u"{d}", &device}, {u"{o}", &on}}) {
    for (std::size_t at = text.find(mark); at != std::u16string::npos; at = text.find(mark, at + value->size())) {
      text.replace(at, 3, *value);
    }
  }
  return text;
}

}  // namespace nx::snmp::test
