// Helpers shared by the internal tags of channels and devices: the values the tags take,
// the conversions of a client's written value, and making, finding and updating the tags
// in their group.
#pragma once

#include "common/values/datatype.h"
#include "platform/com/variant.h"
#include "platform/mfc/cstring.h"
#include "platform/win/types.h"
#include "server/model/tags/value.h"

class CInternalTag;
class CTagGroup;

namespace nx::model {

// "UDP" or "TCP/IP", the texts of the encapsulation protocol tags.
inline constexpr const WCHAR* kProtocolTextUdp = u"UDP";
inline constexpr const WCHAR* kProtocolTextTcpIp = u"TCP/IP";

CValue BoolValue(bool value);
CValue LongValue(LONG value);
CValue DWordValue(DWORD value);
CValue TextValue(const WCHAR* text);
// "TCP/IP" for any protocol but 0, else "UDP".
CValue ProtocolValue(int protocol);

// A client's written value as a truth value, a signed or an unsigned 32-bit number, by the
// rules of the value holder (CValue).
bool ToBool(const VARIANT& value);
LONG ToLong(const VARIANT& value);
DWORD ToDWord(const VARIANT& value);
// The text of a string value; any other value gives an empty text.
CString ToText(const VARIANT& value);
// 0 for "UDP", 1 for "TCP/IP" (case ignored); false for any other text.
bool TextToProtocol(const CString& text, int& protocol);

// Makes an internal tag named by the message text, gives it its first value (published to
// its clients) and the description when one is given, and adds it to the group's tags.
CInternalTag* AddInternalTag(CTagGroup& group, UINT nameId, DATATYPE type, bool writable, const VARIANT& value,
                             const WCHAR* description = nullptr);
// The internal tag of that name in the group, or null (also for a null group).
CInternalTag* FindInternalTag(CTagGroup* group, UINT nameId);
// Gives the tag of that name in the group the value, when the group has that tag.
void UpdateInternalTag(CTagGroup* group, UINT nameId, const VARIANT& value);

}  // namespace nx::model
