// The IDs of the event log's texts in the resource file.
#pragma once

#include "platform/win/types.h"

namespace nx::eventlog {

inline constexpr UINT kMsgLogFileSetAside = 1985;  // the log's path, where its content went
inline constexpr UINT kMsgSettingsAtNextStart = 1863;
inline constexpr UINT kMsgTextExportFailed = 1903;  // the path
inline constexpr UINT kTextUserTitle = 5158;
inline constexpr UINT kTextDateTitle = 5160;
inline constexpr UINT kTextTimeTitle = 5161;
inline constexpr UINT kTextMessageTitle = 5166;
inline constexpr UINT kTextSourceTitle = 5177;
inline constexpr UINT kTextKeepLogging = 5210;
inline constexpr UINT kTextStopLogging = 5212;
inline constexpr UINT kMsgLogFull = 5213;
inline constexpr UINT kMsgLowerMaximum = 5221;
inline constexpr UINT kTextTypeTitle = 5251;
inline constexpr UINT kTextLogFilter = 5141;
inline constexpr UINT kTextLogFileTitle = 5295;
inline constexpr UINT kTextLogExtension = 5312;
inline constexpr UINT kTextServerName = 20002;
inline constexpr UINT kTextHeaderFooterFace = 5237;
inline constexpr UINT kTextContentFace = 5238;
inline constexpr UINT kTextBoldStyle = 5239;
inline constexpr UINT kTextItalicStyle = 5240;
inline constexpr UINT kTextRegularStyle = 5241;
inline constexpr UINT kMsgMarginsTooWide = 5242;  // two key names and the limit
inline constexpr UINT kTextPrintFooter = 5260;    // the server's name
inline constexpr UINT kTextSaveAsExtension = 5309;
inline constexpr UINT kTextSaveAsFilter = 5310;

}  // namespace nx::eventlog
