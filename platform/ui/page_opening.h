// Opening a page of another program (its address, served on this machine) beside the user's
// view: a request to the installed opener, which a page display carries to the user's browser
// as a new tab. With no opener installed the request is written to stderr and reported as not
// opened. Tests record requests with PageOpeningRecorder.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace nx::ui {

// True when the page was opened.
using PageOpener = std::function<bool(const std::string& address)>;

// Installs the opener for every later request (empty: none) and returns the one it replaces.
PageOpener SetPageOpener(PageOpener opener);

bool OpenPageInNewTab(const std::string& address);

template <typename Request>
class RecordingHook;

// Records the requests made during its lifetime and reports each as opened.
class PageOpeningRecorder {
 public:
  PageOpeningRecorder();
  ~PageOpeningRecorder();
  PageOpeningRecorder(const PageOpeningRecorder&) = delete;
  PageOpeningRecorder& operator=(const PageOpeningRecorder&) = delete;

  std::vector<std::string> Addresses() const;

 private:
  std::unique_ptr<RecordingHook<std::string>> m_hook;
};

}  // namespace nx::ui
