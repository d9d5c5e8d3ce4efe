#include "server/model/driver_host/server_messages.h"

#include <cstdarg>
#include <optional>

#include "platform/mfc/cstring.h"
#include "platform/resources/string_table.h"
#include "platform/ui/message_box.h"
#include "server/model/driver_host/runtime_services.h"
#include "server/model/driver_host/server_strings.h"

namespace nx::model::host {
namespace {

CString CutToEventLength(const WCHAR* text) {
  CString cut(text);
  return cut.GetLength() > kMaxEventText ? cut.Left(kMaxEventText) : cut;
}

std::optional<CString> FormatMessageV(UINT messageId, va_list args) {
  std::optional<CString> format = LoadServerText(messageId);
  if (!format) return std::nullopt;
  CString text;
  text.FormatV(*format, args);
  return CutToEventLength(text);
}

UINT IconOfEventType(int eventType) {
  switch (eventType) {
    case kEventError:
      return MB_ICONHAND;
    case kEventWarning:
      return MB_ICONEXCLAMATION;
    default:
      return MB_ICONINFORMATION;
  }
}

}  // namespace

int EventTypeOfMessage(UINT messageId) {
  if (messageId >= 1000 && messageId <= 1999) return kEventError;
  if (messageId >= 2000 && messageId <= 2999) return kEventWarning;
  if (messageId >= 4000 && messageId <= 4999) return kEventFourth;
  return kEventInformation;
}

}  // namespace nx::model::host

void LogEventById(UINT messageId, ...) {
  va_list args;
  va_start(args, messageId);
  std::optional<CString> text = nx::model::host::FormatMessageV(messageId, args);
  va_end(args);
  nx::model::host::Log().AddEvent(nx::model::host::EventTypeOfMessage(messageId), text.value_or(CString()), nullptr);
}

void LogDriverEvent(int eventType, const WCHAR* text, const WCHAR* source) {
  nx::model::host::Log().AddEvent(eventType, nx::model::host::CutToEventLength(text), source);
}

void MessageBoxByType(const WCHAR* text, int eventType) {
  AfxMessageBox(text, MB_OK | nx::model::host::IconOfEventType(eventType));
}

void MessageBoxById(UINT messageId, ...) {
  va_list args;
  va_start(args, messageId);
  std::optional<CString> text = nx::model::host::FormatMessageV(messageId, args);
  va_end(args);
  if (!text) text = CString(nx::resources::MissingTextPlaceholder(messageId).c_str());
  MessageBoxByType(*text, nx::model::host::EventTypeOfMessage(messageId));
}
