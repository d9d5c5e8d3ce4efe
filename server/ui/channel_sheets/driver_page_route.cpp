#include "server/ui/channel_sheets/driver_page_route.h"

namespace nx::ui::channels {
namespace {

using Entries = std::span<const CDriverPageEntry* const>;

const CDriverPageEntry* EntryOf(Entries entries, const CPropertyPage* page) {
  if (page == nullptr) return nullptr;
  for (const CDriverPageEntry* entry : entries) {
    if (entry->page == page) return entry;
  }
  return nullptr;
}

// The first page of the template among the sheet's own pages (`driverPages` false) or among
// the route driver's pages (true).
int IndexAmong(const CPropertySheet& sheet, Entries entries, const CDriver* driver, LRESULT templateId,
               bool driverPages) {
  for (int index = 0; index < sheet.GetPageCount(); ++index) {
    const CPropertyPage* page = sheet.GetPage(index);
    if (static_cast<LRESULT>(page->GetTemplateId()) != templateId) continue;
    const CDriverPageEntry* entry = EntryOf(entries, page);
    if (driverPages ? entry != nullptr && entry->driver == driver : entry == nullptr) return index;
  }
  return -1;
}

// The page of the template on the route, looked for first among the driver's pages or first
// among the sheet's own.
int IndexOnRoute(const CPropertySheet& sheet, Entries entries, const CDriver* driver, LRESULT templateId,
                 bool driverPagesFirst) {
  const int first = IndexAmong(sheet, entries, driver, templateId, driverPagesFirst);
  return first >= 0 ? first : IndexAmong(sheet, entries, driver, templateId, !driverPagesFirst);
}

}  // namespace

int DriverRouteTarget(const CPropertySheet& sheet, Entries entries, const CDriver* driver, int from, int direction,
                      LRESULT templateId) {
  const CDriverPageEntry* own = EntryOf(entries, sheet.GetPage(from));
  const auto neighbour = static_cast<LRESULT>(own == nullptr  ? 0
                                              : direction > 0 ? own->nextTemplate
                                                              : own->previousTemplate);
  if (templateId != 0) {
    // A driver page names its own pages, or the sheet's through its entry's neighbours.
    return IndexOnRoute(sheet, entries, driver, templateId, own != nullptr && templateId != neighbour);
  }
  if (own != nullptr) {
    const CDriverPageEntry* next = EntryOf(entries, sheet.GetPage(from + direction));
    if (next != nullptr && next->driver == own->driver) return from + direction;
    return neighbour != 0 ? IndexOnRoute(sheet, entries, driver, neighbour, false) : -1;
  }
  // A sheet page's neighbour in the sheet's order, past the pages of other drivers.
  int index = from + direction;
  while (const CPropertyPage* page = sheet.GetPage(index)) {
    const CDriverPageEntry* entry = EntryOf(entries, page);
    if (entry == nullptr || entry->driver == driver) break;
    index += direction;
  }
  return index;
}

}  // namespace nx::ui::channels
