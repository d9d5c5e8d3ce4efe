/*
 * Builds an event text in two steps: a fixed pattern is chosen by message ID, then walked once
 * from left to right while the arguments are put in place of its markers. No state is kept between
 * calls.
 */
#include "plugins/oracle/oralink/messages.h"

namespace nx::oralink {
namespace {

// In the patterns with two "%s", the first stands for the item and the second for the connection,
// so callers have to pass them in that order. A pattern holds at most one "%S".
const WCHAR* Template(MessageId id) {
  switch (id) {
    case kMsgInitializeFailed:
      return u"Failed to initialize Oracle interface (%S).";
    case kMsgUninitializeFailed:
      return u"Failed to uninitialize Oracle interface (%S).";
    case kMsgRegisterMocConnection:
      return u"Failed to register MOC connection '%s' with the Oracle interface (%S).";
    case kMsgUnregisterMocConnection:
      return u"Failed to unregister MOC connection '%s' with the Oracle interface (%S).";
    case kMsgRegisterMesConnection:
      return u"Failed to register MES connection '%s' with the Oracle interface (%S).";
    case kMsgUnregisterMesConnection:
      return u"Failed to unregister MES connection '%s' with the Oracle interface (%S).";
    case kMsgRegisterMocItem:
      return u"Failed to register MOC item '%s' on connection '%s' with the Oracle interface (%S).";
    case kMsgUnregisterMocItem:
      return u"Failed to unregister MOC item '%s' on connection '%s' with the Oracle interface (%S).";
    case kMsgRegisterMesItem:
      return u"Failed to register MES item '%s' on connection '%s' with the Oracle interface (%S).";
    case kMsgUnregisterMesItem:
      return u"Failed to unregister MES item '%s' on connection '%s' with the Oracle interface (%S).";
    case kMsgUpdateMocItem:
      return u"Failed to send data update for MOC item '%s' on connection  '%s' with the Oracle interface (%S).";
    case kMsgUpdateMesItem:
      return u"Failed to send data update for MES item '%s' on connection  '%s' with the Oracle interface (%S).";
    case kMsgMultidimensionalArray:
      return u"Failed to send update for MOC item '%s' on connection '%s'.  Multidimensional arrays are not "
             u"supported.";
    case kMsgBadName:
      return u"Names must contain one or more characters and can not contain periods, double quotations or start "
             u"with an underscore.";
    case kMsgDuplicateConnection:
      return u"A connection with the name '%s' already exists.";
    case kMsgDuplicateItem:
      return u"An item with the reference '%s' already exists.";
    case kMsgBadExpireRate:
      return u"The rate must be within the range of 10 milliseconds and 49 days.";
    case kMsgUnknownMocTag:
      return u"Tag '%s' does not exist or you are trying to add a dynamic reference which is not allowed for MOC "
             u"connections.";
    case kMsgUnknownMesTag:
      return u"Tag '%s' does not exist or you are trying to add a dynamic, complex or array reference which is not "
             u"allowed for MES connections.";
  }
  // Keeps the result non-null for a value that matches no case, since MessageText reads through
  // the pointer without checking it.
  return u"";
}

}  // namespace

// Substituted by hand, so that a name holding '%' is copied as it is.
CString MessageText(MessageId id, const CString& first, const CString& second, const char* message) {
  // An array lets the loop take the texts by position.
  const CString texts[] = {first, second};
  int nextText = 0;
  CString result;
  // For kMsgRegisterMocItem with "Speed", "Line1" and "timeout" the result is: Failed to register
  // MOC item 'Speed' on connection 'Line1' with the Oracle interface (timeout).
  for (const WCHAR* at = Template(id); *at != 0; ++at) {
    // Reading at[1] stays inside the pattern: at[0] is not the final zero, so at worst at[1] is.
    if (at[0] == u'%' && at[1] == u's') {
      // A third "%s" would be dropped without reading past the two texts.
      if (nextText < 2) result += texts[nextText++];
      // Moves to the marker's letter; the loop's own step then passes it.
      ++at;
    } else if (at[0] == u'%' && at[1] == u'S') {
      // A null message is replaced first, so CString is built from a valid pointer. The 8-bit text
      // is widened here, and using it doesn't advance the count of wide texts.
      result += CString(message != nullptr ? message : "");
      ++at;
    } else {
      // A '%' followed by another character is no marker and is copied like the rest.
      result += *at;
    }
  }
  return result;
}

}  // namespace nx::oralink
