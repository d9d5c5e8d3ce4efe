#include "drivers/yokogawa/common/recorder/exchange_support.h"

#include <algorithm>

#include "common/contract/device.h"
#include "common/contract/tag.h"
#include "drivers/protocols/yokogawa/recorder_commands.h"
#include "drivers/vallib_3/scan/scan_tag.h"
#include "drivers/vallib_3/services.h"
#include "drivers/yokogawa/common/recorder/recorder_settings.h"
#include "drivers/yokogawa/common/recorder/recorder_strings.h"
#include "drivers/yokogawa/common/recorder/write_commands.h"
#include "platform/mfc/cstring_view.h"
#include "platform/text/utf.h"

namespace nx::yokogawa::recorder {

std::string NarrowText(const CString& text, std::size_t limit) {
  return text::Utf16ToUtf8(ViewOf(text)).substr(0, limit);
}

std::string_view FrameText(std::span<const std::uint8_t> frame) {
  return {reinterpret_cast<const char*>(frame.data()), frame.size()};
}

CString DeviceNameOf(const CScanTag& record) {
  CString device;
  record.GetDeviceName(device);
  return device;
}

const WCHAR* TagAddressOf(const CScanTag& record) {
  const WCHAR* address = record.tag != nullptr ? record.tag->GetAddress() : nullptr;
  return address != nullptr ? address : u"";
}

void LogForDevice(UINT message, const CScanTag& record) {
  FwLogMessage(message, static_cast<const WCHAR*>(DeviceNameOf(record)));
}

void LogForTag(UINT message, const CScanTag& record) {
  FwLogMessage(message, static_cast<const WCHAR*>(DeviceNameOf(record)), TagAddressOf(record));
}

LoginTurn TakeLoginStatus(const StatusReply& status, std::atomic<std::uint32_t>& state, bool userNameJustGiven,
                          CDevice& device) {
  if (status.accepted) {
    state.fetch_and(~(kLoginSteps | kGreetingPending));
    return {.kind = LoginTurn::Next};
  }
  switch (status.code) {
    case 400:
      state.fetch_or(kUserNamePending);
      return {.kind = LoginTurn::Next};
    case 401:
      state.fetch_or(kPasswordPending);
      return {.kind = LoginTurn::Next};
    case 402:
      // Asked again for what was just given: the log-in goes no further.
      if (userNameJustGiven) return {.kind = LoginTurn::Refused, .code = 402, .message = strings::kLoginNotAccepted};
      state.fetch_or(kUserNameAgainPending);
      return {.kind = LoginTurn::Next};
    case 403:
      return {.kind = LoginTurn::Refused, .code = 403, .message = strings::kLoginFailed};
    case 404: {
      // Logged once until a request succeeds.
      auto* settings = dynamic_cast<CRecorderSettings*>(device.GetCustomProp());
      const bool first = settings != nullptr && settings->SetNoMoreLoginsMark(true);
      return {.kind = LoginTurn::Refused, .code = 404, .message = first ? strings::kNoMoreLogins : 0};
    }
    default:
      return {.kind = LoginTurn::Other, .code = status.code};
  }
}

std::string KeptCommandReply(std::string_view reply, std::size_t limit) {
  std::string kept(reply.substr(0, reply.size() > limit ? limit - 2 : reply.size()));
  std::replace_if(
      kept.begin(), kept.end(), [](char c) { return c == '\r' || c == '\n'; }, ' ');
  return kept;
}

DataTime LocalDataTime() {
  const ClockTime now = LocalClock();
  return {static_cast<std::uint8_t>(now.year % 100), static_cast<std::uint8_t>(now.month),
          static_cast<std::uint8_t>(now.day),        static_cast<std::uint8_t>(now.hour),
          static_cast<std::uint8_t>(now.minute),     static_cast<std::uint8_t>(now.second)};
}

}  // namespace nx::yokogawa::recorder
