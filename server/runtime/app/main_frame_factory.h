// How the application makes its main window: one factory that the configuration window
// replaces with its own frame. Until it does, the main window is a plain frame with the
// application's title, which the browser display shows.
#pragma once

#include <functional>
#include <memory>

#include "platform/mfc/cstring.h"

class CFrameWnd;

namespace nx::app {

// Makes and creates the main window with the window class name and the title; null when the
// window cannot be created.
using MainFrameFactory = std::function<std::unique_ptr<CFrameWnd>(const CString& className, const CString& title)>;

// Installs the factory (empty: the plain frame) and returns the one it replaces.
MainFrameFactory InstallMainFrameFactory(MainFrameFactory factory);
std::unique_ptr<CFrameWnd> CreateMainFrame(const CString& className, const CString& title);

}  // namespace nx::app
