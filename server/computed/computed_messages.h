// The messages of the computed tags and aliases: their IDs (their texts are in the resource
// file) and one call per message that logs or shows it.
#pragma once

#include "platform/mfc/cstring.h"
#include "platform/win/types.h"

namespace nx::computed {

enum : UINT {
  kMsgExpressionNotPrepared = 1915,        // tag name, the evaluator's error text
  kMsgTriggerNotConnected = 1916,          // trigger item ID, tag name
  kMsgCompleteNotConnected = 1917,         // complete item ID, tag name
  kMsgElementNotConnected = 1918,          // element item ID, tag name
  kMsgElementTriggerNotConnected = 1919,   // trigger item ID, element item ID, tag name
  kMsgElementCompleteNotConnected = 1920,  // complete item ID, element item ID, tag name
  kMsgSourceNotConnected = 1921,           // source or run item ID, tag name
  kMsgSourceCheckFailed = 1923,            // tag name
  kMsgGroupTooDeep = 2848,                 // (none)
  kMsgAliasNameTaken = 2895,               // alias name wanted, object path, path that holds the name, name given
};

// Messages of the expression parser; each is a format of at most one text argument.
enum : UINT {
  kMsgExpressionSyntax = 5403,           // the fallback text
  kMsgNumberOutOfRange = 5404,           // (none)
  kMsgStringNotClosed = 5405,            // (none)
  kMsgBlanksBeforeBackslash = 5406,      // (none)
  kMsgNoSuchTag = 5407,                  // the name
  kMsgUnexpected = 5408,                 // the character or token
  kMsgCommaMissing = 5409,               // (none)
  kMsgOpeningParenthesisMissing = 5410,  // (none)
  kMsgClosingParenthesisMissing = 5411,  // (none)
  kMsgStringInNumeric = 5412,            // (none)
  kMsgNumericTagInString = 5414,         // (none)
  kMsgComputedTagOperand = 5415,         // the name
  kMsgArrayTagOperand = 5416,            // the name
  kMsgExpressionTooDeep = 5419,          // (none)
};

// The text of an expression parser message with its argument, at most 512 characters; a
// number without a text gives the fallback text, and without the server's texts the
// placeholder of a missing text.
CString ExpressionMessage(UINT messageId, const WCHAR* argument);

void LogExpressionNotPrepared(const WCHAR* tagName, const WCHAR* errorText);
void LogTriggerNotConnected(const WCHAR* itemId, const WCHAR* tagName);
void LogCompleteNotConnected(const WCHAR* itemId, const WCHAR* tagName);
void LogElementNotConnected(const WCHAR* itemId, const WCHAR* tagName);
void LogElementTriggerNotConnected(const WCHAR* triggerId, const WCHAR* elementId, const WCHAR* tagName);
void LogElementCompleteNotConnected(const WCHAR* completeId, const WCHAR* elementId, const WCHAR* tagName);
void LogSourceNotConnected(const WCHAR* itemId, const WCHAR* tagName);
void LogSourceCheckFailed(const WCHAR* tagName);
void ShowGroupTooDeep();
void LogAliasNameTaken(const WCHAR* wanted, const WCHAR* path, const WCHAR* holderPath, const WCHAR* given);

}  // namespace nx::computed
