#include "server/computed/computed_messages.h"

#include "platform/resources/string_table.h"
#include "server/model/driver_host/server_messages.h"

namespace nx::computed {
namespace {

constexpr nx::resources::StringEntry kStrings[] = {
    {kMsgExpressionNotPrepared, u"The expression of computed tag '%s' cannot be used: %s"},
    {kMsgTriggerNotConnected, u"Unable to connect to trigger item '%s' of computed tag '%s'."},
    {kMsgCompleteNotConnected, u"Unable to connect to complete item '%s' of computed tag '%s'."},
    {kMsgElementNotConnected, u"Unable to connect to element item '%s' of complex tag '%s'."},
    {kMsgElementTriggerNotConnected, u"Unable to connect to trigger item '%s' of element '%s' of complex tag '%s'."},
    {kMsgElementCompleteNotConnected, u"Unable to connect to complete item '%s' of element '%s' of complex tag '%s'."},
    {kMsgExpressionSyntax, u"Syntax error in the expression."},
    {kMsgNumberOutOfRange, u"The number is out of range."},
    {kMsgStringNotClosed, u"The string is not closed by a double quote on the same line."},
    {kMsgBlanksBeforeBackslash, u"Blanks are not allowed before a backslash."},
    {kMsgNoSuchTag, u"There is no tag '%s'."},
    {kMsgUnexpected, u"Unexpected '%s'."},
    {kMsgCommaMissing, u"A comma is missing between the arguments of POW."},
    {kMsgOpeningParenthesisMissing, u"'(' is missing after the function name."},
    {kMsgClosingParenthesisMissing, u"')' is missing."},
    {kMsgStringInNumeric, u"A string cannot be used in a numeric expression."},
    {kMsgNumericTagInString, u"Only String tags can be used in a string expression."},
    {kMsgComputedTagOperand, u"'%s' is a computed tag; expressions can only use device tags."},
    {kMsgArrayTagOperand, u"'%s' is an array tag; expressions cannot use arrays."},
    {kMsgExpressionTooDeep, u"The expression is nested too deeply."},
    {kMsgSourceNotConnected, u"Unable to connect to item '%s' of computed tag '%s'."},
    {kMsgSourceCheckFailed,
     u"Computed tag '%s' is not started: a source item is missing, is an array, is a complex tag or refers back "
     u"to the tag."},
    {kMsgGroupTooDeep, u"The group cannot be added: computed tag groups nest at most nine levels deep."},
    {kMsgAliasNameTaken,
     u"The alias name '%s' for '%s' is already used by an alias of '%s'; the alias was named '%s' instead."},
};
const nx::resources::StringTableRegistrar kStringTable{kStrings};

}  // namespace

CString ExpressionMessage(UINT messageId, const WCHAR* argument) {
  constexpr int kMaxLength = 512;
  CString format;
  if (!format.LoadString(messageId)) format.LoadString(kMsgExpressionSyntax);
  CString text;
  text.Format(format, argument);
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

void LogAliasNameTaken(const WCHAR* wanted, const WCHAR* path, const WCHAR* holderPath, const WCHAR* given) {
  LogEventById(kMsgAliasNameTaken, wanted, path, holderPath, given);
}

}  // namespace nx::computed
