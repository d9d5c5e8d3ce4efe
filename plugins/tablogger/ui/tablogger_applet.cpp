#include "plugins/tablogger/ui/tablogger_applet.h"

namespace nx::tablogger {

int CTabloggerApplet::HasContent(int* modified) {
  if (modified != nullptr) *modified = 0;
  return 0;
}

}  // namespace nx::tablogger
