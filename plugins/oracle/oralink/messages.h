// The connector's event texts: every message goes to the server's event log as an error,
// through COraclePlugin::LogError, with the exception's 8-bit text in place of the message.
#pragma once

#include "platform/mfc/cstring.h"

namespace nx::oralink {

enum MessageId : int {
  kMsgInitializeFailed = 52512,
  kMsgUninitializeFailed = 52513,
  kMsgRegisterMocConnection = 52514,
  kMsgUnregisterMocConnection = 52515,
  kMsgRegisterMesConnection = 52516,
  kMsgUnregisterMesConnection = 52517,
  kMsgRegisterMocItem = 52520,
  kMsgUnregisterMocItem = 52521,
  kMsgRegisterMesItem = 52522,
  kMsgUnregisterMesItem = 52523,
  kMsgUpdateMocItem = 52524,
  kMsgUpdateMesItem = 52525,
  kMsgMultidimensionalArray = 52528,
  kMsgBadName = 52504,
  kMsgDuplicateConnection = 52505,
  kMsgDuplicateItem = 52507,
  kMsgBadExpireRate = 52510,
  kMsgUnknownMocTag = 52511,
  kMsgUnknownMesTag = 52526,
};

inline constexpr const char* kUnexpectedException = "unexpected exception thrown";

// The message's text with its arguments in order: each "%s" takes the next wide text, each
// "%S" the next 8-bit text.
CString MessageText(MessageId id, const CString& first = CString(), const CString& second = CString(),
                    const char* message = nullptr);

}  // namespace nx::oralink
