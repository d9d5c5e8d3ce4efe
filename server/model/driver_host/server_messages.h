// Messages of the server by ID: the ID's range chooses the event type and the message box
// icon (1000-1999 error, 2000-2999 warning, 4000-4999 the fourth type, others
// information). Texts are formatted printf-style and cut to 4095 characters.
#pragma once

#include "platform/win/types.h"

namespace nx::model::host {

inline constexpr int kEventInformation = 0;
inline constexpr int kEventWarning = 1;
inline constexpr int kEventError = 2;
inline constexpr int kEventFourth = 3;

// Longest text the event log takes, in characters.
inline constexpr int kMaxEventText = 4095;

int EventTypeOfMessage(UINT messageId);

}  // namespace nx::model::host

// Logs the ID's text formatted with the arguments (texts as const WCHAR*), without a source:
// the server itself. A missing text logs an empty message.
void LogEventById(UINT messageId, ...);
// Logs the text unchanged ("%" is not interpreted), cut to 4095 characters.
void LogDriverEvent(int eventType, const WCHAR* text, const WCHAR* source);
// A modal box with an OK button: type 2 stop icon, 1 exclamation, others information.
void MessageBoxByType(const WCHAR* text, int eventType);
// Shows the ID's text formatted with the arguments with the icon of the ID's range; a
// missing text shows "<<Message text unavailable for ID '%d'>>".
void MessageBoxById(UINT messageId, ...);
