/*
 * Keeps one process-wide opener behind a lock and runs a copy of it outside that lock, so an
 * opener may itself install another.
 */
#include "platform/ui/page_opening.h"

#include <iostream>

#include "platform/ui/process_hook.h"

namespace nx::ui {
namespace {

ProcessHook<PageOpener>& Opener() {
  // Never deleted, so a request made while statics are destroyed still finds it.
  static auto* hook = new ProcessHook<PageOpener>();
  return *hook;
}

}  // namespace

PageOpener SetPageOpener(PageOpener opener) { return Opener().Exchange(std::move(opener)); }

bool OpenPageInNewTab(const std::string& address) {
  if (PageOpener opener = Opener().Get()) return opener(address);
  std::cerr << "no page display to open " << address << '\n';
  return false;
}

PageOpeningRecorder::PageOpeningRecorder() : m_hook(std::make_unique<RecordingHook<std::string>>(Opener())) {}

PageOpeningRecorder::~PageOpeningRecorder() = default;

std::vector<std::string> PageOpeningRecorder::Addresses() const { return m_hook->Requests(); }

}  // namespace nx::ui
