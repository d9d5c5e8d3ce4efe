// What the recorder channels share of their exchanges: the texts of frames and settings, the
// messages naming a request's device and tag, a changed log-in, the turns of the log-in
// dialogue, the last command's reply as it is kept, and the PC's clock as the data's time.
#pragma once

#include <atomic>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "drivers/protocols/yokogawa/binary_data.h"
#include "drivers/protocols/yokogawa/recorder_commands.h"
#include "drivers/protocols/yokogawa/recorder_replies.h"
#include "drivers/yokogawa/common/recorder/recorder_link.h"
#include "platform/mfc/cstring.h"

class CDevice;
class CScanTag;

namespace nx::yokogawa::recorder {

// A setting's text in 8-bit characters, at most `limit` bytes.
std::string NarrowText(const CString& text, std::size_t limit);
std::string_view FrameText(std::span<const std::uint8_t> frame);

CString DeviceNameOf(const CScanTag& record);
const WCHAR* TagAddressOf(const CScanTag& record);
// The message with the record's device name, and with its tag's address after it.
void LogForDevice(UINT message, const CScanTag& record);
void LogForTag(UINT message, const CScanTag& record);

// The log-in a link's connection is made with: another than the last closes the connection, so
// that the next step greets and logs in anew.
template <typename Link>
void TakeLogin(Link& link, std::string login) {
  RecorderLinkCore& parts = link.Parts();
  if (parts.login == login) return;
  if (!parts.login.empty()) {
    // The steps owed start from the greeting now, before the close has reached the link.
    link.CloseSoon();
    MarkClosed(parts.state);
  }
  parts.login = std::move(login);
}

// A status line of the log-in: the next step (accepted, or asked for the user name with 400, the
// password with 401, the user name again with 402), or the log-in refused with the code's
// message (402 right after the user name, 403, 404 logged once until a request succeeds: its
// message 0 after), or none of these codes. The state word takes the steps asked for.
struct LoginTurn {
  enum Kind : std::uint8_t { Next, Refused, Other } kind = Other;
  int code = 0;
  UINT message = 0;
};
LoginTurn TakeLoginStatus(const StatusReply& status, std::atomic<std::uint32_t>& state, bool userNameJustGiven,
                          CDevice& device);

// The reply to a command written as it stands, kept for the "Command" item: cut to its limit
// less two, its line ends as blanks.
std::string KeptCommandReply(std::string_view reply, std::size_t limit = kCommandTextLimit);

// The PC's clock now as the date and time of data.
DataTime LocalDataTime();

}  // namespace nx::yokogawa::recorder
