// The fixture of the recorder drivers' device page tests: the device's summary as the settings
// give it now, and the page's list items.
#pragma once

#include <string>
#include <vector>

#include "drivers/test_host/driver_pages_fixture.h"
#include "drivers/yokogawa/common/recorder/tests/narrow.h"
#include "platform/ui/controls.h"

namespace nx::yokogawa::recorder::test {

class RecorderPagesTest : public driver_test::DevicePagesFixture {
 protected:
  using DevicePagesFixture::DevicePagesFixture;

  std::u16string Summary() {
    CString text;
    device_->CustomProp()->GetSettingsText(text);
    return std::u16string(std::u16string_view(text, static_cast<std::size_t>(text.GetLength())));
  }
  bool SummaryHas(std::u16string_view line) { return Summary().find(line) != std::u16string::npos; }

  static std::vector<std::u16string> Items(CWnd& page, UINT id) {
    std::vector<std::u16string> items;
    auto* list = page.GetDlgItemAs<CComboBox>(static_cast<int>(id));
    if (list == nullptr) return items;
    for (int i = 0; i < list->GetCount(); ++i) {
      CString item;
      list->GetLBText(i, item);
      items.emplace_back(std::u16string_view(item, static_cast<std::size_t>(item.GetLength())));
    }
    return items;
  }
};

}  // namespace nx::yokogawa::recorder::test
