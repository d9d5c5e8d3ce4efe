// The entry through which a program opens the data exchange client's main window in its own
// process: the module "dxclient.dll" exports "DxClientOpen" and "DxClientClose" with C
// linkage. Both run on the caller's user-interface thread, which then serves the client's
// windows with its own message loop. A program that loads the module by name keeps it
// loaded until it has called DxClientClose.
#pragma once

#include <cstdint>

#include "platform/win/types.h"

inline constexpr const WCHAR* kDxClientModuleName = u"dxclient.dll";
inline constexpr const char* kDxClientOpenName = "DxClientOpen";
inline constexpr const char* kDxClientCloseName = "DxClientClose";

// Set in DxClientStart::flags: the client is the process's own program, so that closing its
// main window ends the message loop (PostQuitMessage).
inline constexpr std::uint32_t kDxClientOwnsProcess = 0x1;

struct DxClientStart {
  std::uint32_t size = sizeof(DxClientStart);
  std::uint32_t flags = 0;
  // The client's program file: its ini file and help folder are named after it.
  const WCHAR* programPath = nullptr;
  // The command line's parameters, each a separate text; `argumentCount` of them.
  const WCHAR* const* arguments = nullptr;
  std::uint32_t argumentCount = 0;
  // Set by DxClientOpen when it opened the window: the client's main window.
  HWND mainWindow = nullptr;
};

// What DxClientOpen answers.
enum DxClientOpenResult : std::int32_t {
  kDxClientOpened = 0,     // the main window was made and shown
  kDxClientBroughtUp = 1,  // a client already ran (in this process or another): its window came forward
  kDxClientFailed = -1,    // the start-up failed (no text module, no window); nothing is left open
};

using DxClientOpenFunction = std::int32_t (*)(DxClientStart* start);
// Closes the main window if it is open and ends the client; nothing when none runs.
using DxClientCloseFunction = void (*)();
