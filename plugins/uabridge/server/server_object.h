// The part of the Server object that this server answers Read for: ServerStatus (i=2256)
// and its children, the NamespaceArray and the ServerArray.
#pragma once

#include "plugins/uabridge/encoding/ua_structures.h"
#include "plugins/uabridge/server/server_config.h"

namespace nx::ua {

struct ServerObject {
  const ServerConfig& config;
  DateTime startTime = 0;
  DateTime now = 0;
};

// Attribute ids of Read.
inline constexpr std::uint32_t kAttributeNodeId = 1;
inline constexpr std::uint32_t kAttributeNodeClass = 2;
inline constexpr std::uint32_t kAttributeBrowseName = 3;
inline constexpr std::uint32_t kAttributeDisplayName = 4;
inline constexpr std::uint32_t kAttributeValue = 13;
inline constexpr std::uint32_t kAttributeDataType = 14;
inline constexpr std::uint32_t kAttributeValueRank = 15;

// The value of one attribute of one node, or its status when the node or attribute is not
// known here.
DataValue ReadServerNode(const ServerObject& server, const ReadValueId& item);

}  // namespace nx::ua
