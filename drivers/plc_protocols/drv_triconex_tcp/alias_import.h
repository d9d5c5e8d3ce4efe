// The import of a controller node's aliases from a TriStation export file, and the tags the
// device's settings add to it: the controller's own status tags (a Tricon's) and the driver's
// four network status tags. What the import logs comes back as notes, one message each.
//
// Only every other "PSTAlias" element of the node's group is an alias of its own (the first,
// third, fifth ...); the ones between are skipped unread.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "drivers/plc_protocols/drv_triconex_tcp/bins.h"
#include "platform/win/types.h"

class IXmlFile;

namespace nx::kit {
class TagBuilder;
}

namespace nx::triconex {

// A message of the import: its ID and the one text it names (a file, node, name or item path).
struct ImportNote {
  UINT id = 0;
  std::u16string text;
  bool operator==(const ImportNote&) const = default;
};

struct ItemPlace {
  int bin = 0;
  int offset = 0;
};

// The bin and offset of an item path ("any text:bin:offset", blanks after); the message ID of
// what is wrong with it otherwise (its format, a bin of 13 or more, an offset past the bin's end).
struct ItemPathCheck {
  std::optional<ItemPlace> place;
  UINT error = 0;
};
ItemPathCheck CheckItemPath(std::u16string_view path);

// A letter or digit, then letters, digits and '_'.
bool ValidAliasName(std::u16string_view name);

// The aliases of node `node` in the open export `xml` (read from `file`) into `builder`.
void ImportAliases(IXmlFile& xml, std::u16string_view file, std::u16string_view node, kit::TagBuilder& builder,
                   std::vector<ImportNote>& notes);

struct GenerationRequest {
  std::u16string file;
  std::u16string node;
  bool deviceSystemTags = false;
  bool driverSystemTags = false;
  Model model = Model::Tricon;
};

// A device's whole generation: the export's aliases, then the system tags asked for. A file that
// cannot be read still lets the system tags come.
std::vector<ImportNote> GenerateTags(const GenerationRequest& request, kit::TagBuilder& builder);

}  // namespace nx::triconex
