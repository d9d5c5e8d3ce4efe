#include "platform/ui/help.h"

#include <iostream>
#include <mutex>

#include "platform/sync/ordered_mutex.h"
#include "platform/text/utf.h"
#include "platform/ui/process_hook.h"

namespace nx::ui {
namespace {

ProcessHook<HelpSink>& Sink() {
  static auto* hook = new ProcessHook<HelpSink>();
  return *hook;
}

}  // namespace

struct HelpRecorder::Record {
  nx::sync::OrderedMutex mutex{nx::sync::LockLevel::kUiState};
  std::vector<HelpRequest> requests;
};

HelpSink SetHelpSink(HelpSink sink) { return Sink().Exchange(std::move(sink)); }

bool ShowHelp(const HelpRequest& request) {
  if (HelpSink sink = Sink().Get()) return sink(request);
  std::cerr << "help not available: " << text::Utf16ToUtf8(request.file) << " command " << request.command << " data "
            << request.data << '\n';
  return false;
}

HelpRecorder::HelpRecorder() : m_record(std::make_shared<Record>()) {
  m_previous = SetHelpSink([record = m_record](const HelpRequest& request) {
    std::lock_guard lock(record->mutex);
    record->requests.push_back(request);
    return true;
  });
}

HelpRecorder::~HelpRecorder() { SetHelpSink(std::move(m_previous)); }

std::vector<HelpRequest> HelpRecorder::Requests() const {
  std::lock_guard lock(m_record->mutex);
  return m_record->requests;
}

}  // namespace nx::ui

BOOL WinHelpW(HWND, LPCWSTR file, UINT command, ULONG_PTR data) {
  return nx::ui::ShowHelp({file ? std::u16string(file) : std::u16string(), command, data}) ? TRUE : FALSE;
}
