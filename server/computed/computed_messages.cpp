/*
 * Builds the texts of expression errors and sends the computed tags' events to the server's
 * message functions. ExpressionMessage returns its text to the caller; the Log functions pass an
 * ID and its arguments to the event log, and ShowGroupTooDeep alone opens a message box.
 */
#include "server/computed/computed_messages.h"

#include <optional>

#include "platform/resources/string_table.h"
#include "server/model/driver_host/server_messages.h"
#include "server/model/driver_host/server_strings.h"

namespace nx::computed {

CString ExpressionMessage(UINT messageId, const WCHAR* argument) {
  constexpr int kMaxLength = 512;
  // Three steps, each tried only when the one before gave nothing: the message's own text, the
  // general syntax text, then a placeholder made from the ID that was asked for, not from the
  // fallback's ID.
  std::optional<CString> format = nx::model::host::LoadServerText(messageId);
  if (!format) format = nx::model::host::LoadServerText(kMsgExpressionSyntax);
  if (!format) format = CString(nx::resources::MissingTextPlaceholder(messageId).c_str());
  CString text;
  text.Format(*format, argument);
  // The cut comes after formatting, so a long argument counts towards the 512 characters.
  return text.GetLength() > kMaxLength ? text.Left(kMaxLength) : text;
}

void LogExpressionNotPrepared(const WCHAR* tagName, const WCHAR* errorText) {
  LogEventById(kMsgExpressionNotPrepared, tagName, errorText);
}

void LogTriggerNotConnected(const WCHAR* itemId, const WCHAR* tagName) {
  LogEventById(kMsgTriggerNotConnected, itemId, tagName);
}

void LogCompleteNotConnected(const WCHAR* itemId, const WCHAR* tagName) {
  LogEventById(kMsgCompleteNotConnected, itemId, tagName);
}

void LogElementNotConnected(const WCHAR* itemId, const WCHAR* tagName) {
  LogEventById(kMsgElementNotConnected, itemId, tagName);
}

// All three arguments have the same type, so a swapped pair compiles; the order must stay that
// listed beside the message ID.
void LogElementTriggerNotConnected(const WCHAR* triggerId, const WCHAR* elementId, const WCHAR* tagName) {
  LogEventById(kMsgElementTriggerNotConnected, triggerId, elementId, tagName);
}

void LogElementCompleteNotConnected(const WCHAR* completeId, const WCHAR* elementId, const WCHAR* tagName) {
  LogEventById(kMsgElementCompleteNotConnected, completeId, elementId, tagName);
}

void LogSourceNotConnected(const WCHAR* itemId, const WCHAR* tagName) {
  LogEventById(kMsgSourceNotConnected, itemId, tagName);
}

void LogSourceCheckFailed(const WCHAR* tagName) { LogEventById(kMsgSourceCheckFailed, tagName); }

void ShowGroupTooDeep() { MessageBoxById(kMsgGroupTooDeep); }

// The path between the two names is the object that wanted the alias; the holder's path follows
// it.
void LogAliasNameTaken(const WCHAR* wanted, const WCHAR* path, const WCHAR* holderPath, const WCHAR* given) {
  LogEventById(kMsgAliasNameTaken, wanted, path, holderPath, given);
}

}  // namespace nx::computed
