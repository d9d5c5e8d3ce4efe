#include "server/runtime/app/main_frame_factory.h"

#include <utility>

#include "platform/ui/frame/frame_wnd.h"

namespace nx::app {
namespace {

MainFrameFactory& Installed() {
  static MainFrameFactory factory;
  return factory;
}

std::unique_ptr<CFrameWnd> CreatePlainFrame(const CString&, const CString& title) {
  auto frame = std::make_unique<CFrameWnd>();
  if (!frame->Create(title, WS_OVERLAPPEDWINDOW | WS_VISIBLE, RECT{0, 0, 800, 600})) return nullptr;
  return frame;
}

}  // namespace

MainFrameFactory InstallMainFrameFactory(MainFrameFactory factory) {
  return std::exchange(Installed(), std::move(factory));
}

std::unique_ptr<CFrameWnd> CreateMainFrame(const CString& className, const CString& title) {
  return Installed() ? Installed()(className, title) : CreatePlainFrame(className, title);
}

}  // namespace nx::app
