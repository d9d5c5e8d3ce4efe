/*
 * Picks the page object that belongs to a page index, for the new-device wizard or for the
 * property sheet of an existing device. The exported function checks the entry and its device
 * properties, then passes the entry to one of two switches by the entry's wizard flag. The
 * wizard's order is fixed, while the sheet's pages depend on the access method stored in the
 * device. False tells the caller that no page was made for that index.
 */
#include "drivers/dbsim/odbclink/pages/device_pages.h"

#include "drivers/dbsim/odbc_common/device_prop.h"
#include "drivers/dbsim/odbclink/pages/method_page.h"
#include "drivers/dbsim/odbclink/pages/procedure_page.h"
#include "drivers/dbsim/odbclink/pages/query_page.h"
#include "drivers/dbsim/odbclink/pages/table_pages.h"
#include "drivers/dbsim/odbclink/pages/timing_pages.h"

namespace nx::odbclink::pages {
namespace {

// The wizard has a page for every method, since the method is still open when the pages are made;
// NextPage and PreviousPage of the pages choose the route through them.
bool AssignWizardPage(CDriverPageEntry* entry) {
  switch (entry->index) {
    case 0:
      // The result of new is not kept: the page receives the entry in its constructor, and the
      // entry owns it from then on.
      new CMethodPage(entry);
      return true;
    case 1:
      new CTablePage(entry);
      return true;
    case 2:
      new CGenerationPage(entry);
      return true;
    case 3:
      new CQueryPage(entry);
      return true;
    case 4:
      new CProcedurePage(entry);
      return true;
    case 5:
      new CTimingPage(entry);
      return true;
    default:
      return false;
  }
}

// A stored-procedure device gets one page (index 0), a table device two (0 and 1), and a query
// device two or, with the miscellaneous settings enabled, three.
bool AssignPropertyPage(CDriverPageEntry* entry, int method, bool miscellaneousQuerySettings) {
  const bool query = method == nx::odbc_common::kQuery;
  switch (entry->index) {
    case 0:
      if (query) {
        new CQueryPage(entry);
      } else if (method == nx::odbc_common::kStoredProcedure) {
        new CProcedurePage(entry);
      } else {
        new CTableSettingsPage(entry);
      }
      return true;
    case 1:
      if (method == nx::odbc_common::kStoredProcedure) return false;
      new CTimingPage(entry);
      return true;
    case 2:
      if (!query || !miscellaneousQuerySettings) return false;
      new CTriggerPage(entry);
      return true;
    default:
      return false;
  }
}

}  // namespace

bool AssignDevicePage(CDriverPageEntry* entry, bool miscellaneousQuerySettings) {
  // The cast gives null both for an entry without properties and for properties of another type,
  // so one test rejects either before a page is made.
  auto* prop = entry != nullptr ? dynamic_cast<nx::odbc_common::COdbcDeviceProp*>(entry->customProp) : nullptr;
  if (prop == nullptr) return false;
  if (entry->wizard != 0) return AssignWizardPage(entry);
  return AssignPropertyPage(entry, prop->GetAccessMethod(), miscellaneousQuerySettings);
}

}  // namespace nx::odbclink::pages
