/*
 * Attaches the filtering name edit to a page's control; the length limit needs the window, so
 * subclassing comes first.
 */
#include "server/ui/device_sheets/name_edit.h"

namespace nx::ui::devices {
namespace {

constexpr int kMaxNameChars = 256;

}  // namespace

void CDeviceNameEdit::Attach(CWnd& page, UINT id) {
  SubclassDlgItem(id, &page);
  LimitText(kMaxNameChars);
}

}  // namespace nx::ui::devices
