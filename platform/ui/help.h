// Help for code below the user interface: a request to show a topic of a help file goes to
// the installed sink. There is no help viewer here: with no sink installed the request is
// written to stderr and reported as not shown. Tests record requests with HelpRecorder.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/win/types.h"

inline constexpr UINT HELP_CONTEXT = 0x0001;
inline constexpr UINT HELP_QUIT = 0x0002;
inline constexpr UINT HELP_INDEX = 0x0003;
inline constexpr UINT HELP_FINDER = 0x000B;
inline constexpr UINT HH_DISPLAY_TOPIC = 0x0000;
inline constexpr UINT HH_HELP_CONTEXT = 0x000F;

namespace nx::ui {

struct HelpRequest {
  std::u16string file;
  UINT command;
  ULONG_PTR data;
};

// True when the help was shown.
using HelpSink = std::function<bool(const HelpRequest& request)>;

// Installs the sink for every later request (empty: none) and returns the one it replaces.
HelpSink SetHelpSink(HelpSink sink);

bool ShowHelp(const HelpRequest& request);

template <typename Request>
class RecordingHook;

// Records the requests made during its lifetime and reports each as shown.
class HelpRecorder {
 public:
  HelpRecorder();
  ~HelpRecorder();
  HelpRecorder(const HelpRecorder&) = delete;
  HelpRecorder& operator=(const HelpRecorder&) = delete;

  std::vector<HelpRequest> Requests() const;

 private:
  std::unique_ptr<RecordingHook<HelpRequest>> m_hook;
};

}  // namespace nx::ui

BOOL WinHelpW(HWND window, LPCWSTR file, UINT command, ULONG_PTR data);
