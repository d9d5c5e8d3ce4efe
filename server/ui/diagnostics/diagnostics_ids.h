// The numbers the channel diagnostics window shares with the resource file: its texts, its
// dialog templates and their controls, its commands and its status message.
#pragma once

#include "platform/sync/message_queue.h"
#include "platform/win/types.h"

namespace nx::diagnostics {

// Texts.
inline constexpr UINT kTextWindowTitle = 5248;  // the channel's name
inline constexpr UINT kTextStatusIdle = 5254;
inline constexpr UINT kTextStatusActive = 5255;
inline constexpr UINT kTextStatusPaused = 5257;
inline constexpr UINT kTextResume = 5297;
inline constexpr UINT kTextPause = 5298;
inline constexpr UINT kTextSettingsCaption = 5358;
inline constexpr UINT kTextHexOnly = 7715;
inline constexpr UINT kTextPrintableAsCharacters = 7716;
inline constexpr UINT kTextEqualColours = 1871;
inline constexpr UINT kTextFileNotCreated = 1911;  // the file's path
// The save dialog's default extension and filter, shared with the event log's export.
inline constexpr UINT kTextSaveAsExtension = 5309;
inline constexpr UINT kTextSaveAsFilter = 5310;

// Commands of the terminal view's context menu; each item's text is the string of its number.
inline constexpr UINT kCommandCopy = 5246;
inline constexpr UINT kCommandAutoScroll = 5247;
inline constexpr UINT kCommandDisplaySettings = 5250;
inline constexpr UINT kCommandAlwaysOnTop = 5261;
inline constexpr UINT kCommandSaveAsText = 5372;

// Dialog templates.
inline constexpr UINT kStatusFormTemplate = 449;
inline constexpr UINT kBufferSizePageTemplate = 450;
inline constexpr UINT kDisplayPageTemplate = 451;

// Controls of the counter form (template 449).
inline constexpr int kSentBytesText = 1113;
inline constexpr int kReceivedBytesText = 1114;
inline constexpr int kGoodReadsText = 1115;
inline constexpr int kFailedReadsText = 1116;
inline constexpr int kGoodWritesText = 1117;
inline constexpr int kFailedWritesText = 1118;
inline constexpr int kStatusText = 1121;
inline constexpr int kTxSwatch = 1187;
inline constexpr int kPauseButton = 1188;
inline constexpr int kRxSwatch = 1189;
inline constexpr int kClearButton = 1190;
inline constexpr int kDisplayModeList = 1191;
inline constexpr int kPauseOnErrorButton = 1193;

// Controls of the buffer size page (template 450).
inline constexpr int kBufferSizeList = 1119;

// Controls of the display page (template 451).
inline constexpr int kBackgroundColourList = 1185;
inline constexpr int kPreviewText = 1186;
inline constexpr int kTxColourList = 1187;
inline constexpr int kRxColourList = 1189;
inline constexpr int kFaceList = 1190;
inline constexpr int kSizeList = 1192;

// The window's 100 ms tick tells the counter form the capture status (WPARAM): 0 no traffic
// counted yet, 1 traffic, 2 the terminal view is paused.
inline constexpr UINT WM_DIAGNOSTICSSTATUS = WM_USER + 1;
inline constexpr int kStatusIdle = 0;
inline constexpr int kStatusActive = 1;
inline constexpr int kStatusPaused = 2;

// The main window's message that shows a help topic (WPARAM 0, LPARAM the topic), and the
// topic of the display settings.
inline constexpr UINT WM_SHOWHELPTOPIC = WM_USER + 402;
inline constexpr LPARAM kDisplaySettingsHelpTopic = 1017;

}  // namespace nx::diagnostics
