// The name edits of the device pages (the device's name, the target group of generated
// tags): they refuse '.' and '"' as they are typed or pasted and take 256 characters.
#pragma once

#include "platform/ui/filter_edit.h"

namespace nx::ui::devices {

class CDeviceNameEdit : public CCharSetEdit {
 public:
  CDeviceNameEdit() : CCharSetEdit([](WCHAR ch) { return ch != u'.' && ch != u'"'; }) {}
  // Takes over the page's edit of that ID and limits its length.
  void Attach(CWnd& page, UINT id);
};

}  // namespace nx::ui::devices
