// The line provider's configuration: which AT-command modems, on which serial ports, are
// the line devices (device ID = position in the list), and who answers the line dialogs.
#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/win/types.h"

namespace nx::tapi {

struct ModemLine {
  std::u16string name;
  DWORD permanentLineID = 0;
  std::string port;       // "COMn" or a device path
  bool dataModem = true;  // false: a line that cannot carry data-modem calls
  // Carrier detect while a call is connected; false ends the call as a remote hang-up.
  // Empty: the port's own carrier-detect line is read, where the port has one; on a port
  // without (a pseudo-terminal) the call then lasts until it is dropped.
  std::function<bool()> carrier;
  std::chrono::milliseconds guardTime{1000};     // silence before and after "+++"
  std::chrono::milliseconds replyTimeout{3000};  // wait for "OK" to a command
};

// Replaces the line devices. Applications initialised at that moment receive
// LINE_LINEDEVSTATE with LINEDEVSTATE_REINIT; lines they have open keep working until closed.
// Until it is called, the first lineInitialize takes the lines from the registry.
void SetModemLines(std::vector<ModemLine> lines);

// The lines the registry describes under HKEY_LOCAL_MACHINE\<kModemLinesKey>: one subkey per
// line, in the order of their names, with "Port" (REG_SZ: "COMn" or a device path),
// "PermanentLineID" (REG_DWORD) and "Name" (REG_SZ; the subkey's name when missing). A
// subkey without a port or a line ID is left out.
inline constexpr const char16_t* kModemLinesKey = u"SOFTWARE\\Telephony\\Modem Lines";
std::vector<ModemLine> ReadModemLinesFromRegistry();

// The device configuration dialog: gets the line's configuration bytes and gives the edited
// ones, or nothing when cancelled.
using ConfigDialogAnswerer =
    std::function<std::optional<std::vector<BYTE>>(DWORD deviceID, const std::vector<BYTE>& config)>;
// The dialling properties dialog: true for OK.
using TranslateDialogAnswerer = std::function<bool(DWORD deviceID, const std::u16string& address)>;

// Install answerers (empty: the dialogs are confirmed unchanged) and return the previous ones.
ConfigDialogAnswerer SetConfigDialogAnswerer(ConfigDialogAnswerer answerer);
TranslateDialogAnswerer SetTranslateDialogAnswerer(TranslateDialogAnswerer answerer);

}  // namespace nx::tapi
