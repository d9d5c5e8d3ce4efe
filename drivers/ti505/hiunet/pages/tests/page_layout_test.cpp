// Every page and dialog template of the driver lays its controls out within the dialog, none
// covering another, and with their captions whole, as the module's conformance asks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "drivers/test_host/driver_pages_fixture.h"
#include "platform/ui/dialog_layout_check.h"

namespace nx::ti505::tiway_pages {
namespace {

TEST(TiwayPageLayout, EveryTemplateFitsItsDialog) {
  std::vector<UINT> checked;
  for (const UINT id : ui::ListDialogTemplateIds(nullptr)) {
    // The stand-ins of the server's pages are not the driver's.
    if (id == driver_test::kServerPageBefore || id == driver_test::kServerPageAfter) continue;
    checked.push_back(id);
    for (const ui::LayoutFault& fault : ui::CheckDialogLayout(*ui::FindDialogTemplate(nullptr, id))) {
      ADD_FAILURE() << "dialog " << fault.dialog << ", control " << fault.control << ": " << fault.what;
    }
  }
  EXPECT_EQ(checked.size(), 26u);  // two device pages, six sheet pages, sixteen wizard pages, two dialogs
}

}  // namespace
}  // namespace nx::ti505::tiway_pages
