#include "platform/ui/help.h"

#include <iostream>

#include "platform/text/utf.h"
#include "platform/ui/process_hook.h"

namespace nx::ui {
namespace {

ProcessHook<HelpSink>& Sink() {
  static auto* hook = new ProcessHook<HelpSink>();
  return *hook;
}

}  // namespace

HelpSink SetHelpSink(HelpSink sink) { return Sink().Exchange(std::move(sink)); }

bool ShowHelp(const HelpRequest& request) {
  if (HelpSink sink = Sink().Get()) return sink(request);
  std::cerr << "help not available: " << text::Utf16ToUtf8(request.file) << " command " << request.command << " data "
            << request.data << '\n';
  return false;
}

HelpRecorder::HelpRecorder() : m_hook(std::make_unique<RecordingHook<HelpRequest>>(Sink())) {}

HelpRecorder::~HelpRecorder() = default;

std::vector<HelpRequest> HelpRecorder::Requests() const { return m_hook->Requests(); }

}  // namespace nx::ui

BOOL WinHelpW(HWND, LPCWSTR file, UINT command, ULONG_PTR data) {
  return nx::ui::ShowHelp({file ? std::u16string(file) : std::u16string(), command, data}) ? TRUE : FALSE;
}
