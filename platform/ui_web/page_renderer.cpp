#include "platform/ui_web/page_renderer.h"

#include <algorithm>
#include <boost/json/array.hpp>
#include <boost/json/serialize.hpp>

#include "platform/sync/current_thread.h"
#include "platform/sync/message_window.h"
#include "platform/text/utf.h"
#include "platform/ui/clipboard.h"
#include "platform/ui/window_class.h"
#include "platform/ui/window_functions.h"
#include "platform/ui_web/window_ids.h"
#include "platform/ui_web/window_state.h"

namespace nx::ui::web {
namespace {

// The longest clipboard text handed to the browser, in UTF-16 units.
constexpr std::size_t kMaxClipboardText = 1 << 20;

std::string WindowsMessage(boost::json::array changes) {
  return boost::json::serialize(boost::json::object{{"type", "windows"}, {"changes", std::move(changes)}});
}

// The window and its children, parents before children.
void AddTree(HWND window, WindowIds& ids, boost::json::array& out) {
  out.emplace_back(DescribeWindow(window, ids));
  for (HWND child = GetWindow(window, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT))
    AddTree(child, ids, out);
}

}  // namespace

PageRenderer::PageRenderer(WindowIds& ids, Send send)
    : m_ids(ids),
      m_send(std::move(send)),
      m_previous(SetWindowEventSink(this)),
      m_clipboardSequence(GetClipboardSequenceNumber()) {}

PageRenderer::~PageRenderer() { SetWindowEventSink(m_previous); }

void PageRenderer::OnWindowChanges(const std::vector<WindowChanges>& batch) {
  boost::json::array changes;
  for (const auto& [window, what] : batch) {
    if ((what & kWindowDestroyed) != 0 || !IsWindow(window)) {
      if (const std::uint32_t id = m_ids.Forget(window); id != 0)
        changes.emplace_back(boost::json::object{{"id", id}, {"destroyed", true}});
    } else {
      changes.emplace_back(DescribeWindow(window, m_ids));
    }
  }
  if (!changes.empty()) m_send(WindowsMessage(std::move(changes)));
  SendClipboardText();
}

void PageRenderer::SendClipboardText() {
  const DWORD sequence = GetClipboardSequenceNumber();
  if (sequence == m_clipboardSequence) return;
  m_clipboardSequence = sequence;
  std::optional<std::u16string> text = ReadClipboardText(nullptr);
  if (!text || text->size() > kMaxClipboardText) return;
  m_send(boost::json::serialize(boost::json::object{{"type", "clipboard"}, {"text", nx::text::Utf16ToUtf8(*text)}}));
}

void PageRenderer::SendWindows(const std::vector<HWND>& topLevel) {
  boost::json::array changes;
  for (HWND window : topLevel)
    if (IsWindow(window)) AddTree(window, m_ids, changes);
  m_send(WindowsMessage(std::move(changes)));
}

void PageRenderer::SendAllWindows() {
  std::vector<HWND> windows = TopLevelWindows();
  std::erase_if(windows, [](HWND window) { return GetWindowThreadProcessId(window, nullptr) != GetCurrentThreadId(); });
  std::reverse(windows.begin(), windows.end());
  SendWindows(windows);
}

}  // namespace nx::ui::web
