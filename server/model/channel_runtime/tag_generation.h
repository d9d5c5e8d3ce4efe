// The hand-over of a driver's generated tags to the main window's thread, which inserts them
// into their device while the driver's thread waits (CChannel::OnAddTags).
#pragma once

#include "platform/win/types.h"

namespace nx::model {

// WM_ADD_GENERATED_TAGS: WPARAM 0, LPARAM the CTagDatabaseContainer. The handler returns
// non-zero when the tags were inserted.
inline constexpr UINT kAddGeneratedTagsMessage = 1330;
// How long the driver's thread waits for the main window, in milliseconds.
inline constexpr UINT kAddGeneratedTagsTimeoutMs = 300000;
// The pause before the hand-over, in milliseconds.
inline constexpr DWORD kAddGeneratedTagsDelayMs = 501;

}  // namespace nx::model
