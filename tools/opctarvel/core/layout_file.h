// The client's own layout file: a plain XML file of the servers the client is connected to,
// their groups (name, update rate, deadband, active) and the groups' items (item ID, active).
//
//   <OpcTestClientLayout version="1">
//     <Server progId="...">
//       <Group name="..." updateRate="1000" deadband="0" active="1">
//         <Item itemId="..." active="1"/>
//
// The reader takes outside bytes: it accepts only that shape, with numbers and flags that
// read whole and within range, and no more servers, groups or items than kLayoutLimit.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "tools/opctarvel/core/client_group.h"

namespace nx::opctarvel {

// The most servers, groups a server and items a group that a layout may hold.
inline constexpr std::size_t kLayoutLimit = 100000;

struct LayoutGroup {
  GroupSettings settings;
  std::vector<ItemSpec> items;
};

struct LayoutServer {
  std::u16string progId;
  std::vector<LayoutGroup> groups;
};

struct Layout {
  std::vector<LayoutServer> servers;
};

// Reads the layout; false with `problem` (a sentence for the event pane) when the bytes
// are no layout file.
bool ReadLayout(std::string_view bytes, Layout& layout, std::string& problem);

// The layout file's bytes (UTF-8).
std::string WriteLayout(const Layout& layout);

}  // namespace nx::opctarvel
