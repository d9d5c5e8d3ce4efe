/*
 * Converts a layout to and from a small XML document. ReadLayout checks the root and version, then
 * descends through ReadServer and ReadGroup to the items, with ForEachChild walking the children
 * at each level. The first fault ends the whole read: its text goes into `problem`, false passes
 * back up and the layout is left empty. WriteLayout builds the same tree from the same element and
 * attribute names, so a name changed on one side must change on the other.
 */
#include "tools/opctarvel/core/layout_file.h"

#include <libxml/tree.h>

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

#include "common/xml/xml_parse.h"
#include "platform/text/utf.h"

namespace nx::opctarvel {
namespace {

using xml::Chars;
using xml::Text;

constexpr const char* kRoot = "OpcTestClientLayout";
// Compared as text, so "1.0" or "01" is refused.
constexpr const char* kVersion = "1";

// An element in a namespace does not match, even when its local name does; the comparison is
// case-sensitive.
bool Named(const xmlNode* node, const char* name) {
  return node->type == XML_ELEMENT_NODE && node->ns == nullptr && std::strcmp(Text(node->name), name) == 0;
}

// Reads the child elements of `parent`, each of which must be named `name`; text between
// them may only be white space.
template <typename Each>
bool ForEachChild(const xmlNode* parent, const char* name, std::size_t& count, std::string& problem, Each each) {
  // Starts again for each parent, so the limit holds per parent and not for the whole file.
  // Comments and blank text are not counted.
  count = 0;
  for (const xmlNode* child = parent->children; child != nullptr; child = child->next) {
    if (child->type == XML_COMMENT_NODE) continue;
    if (child->type == XML_TEXT_NODE && xmlIsBlankNode(child) != 0) continue;
    if (!Named(child, name)) {
      problem = std::string("<") + Text(parent->name) + "> may hold only <" + name + "> elements.";
      return false;
    }
    if (++count > kLayoutLimit) {
      problem = std::string("There are too many <") + name + "> elements.";
      return false;
    }
    // The callback has already set `problem` when it returns false.
    if (!each(child)) return false;
  }
  return true;
}

// False means the attribute is missing. An empty one gives true with empty text, which
// RequiredText and the optional readers all refuse.
bool Attribute(const xmlNode* node, const char* name, std::string& value) {
  xml::XmlCharPtr text(xmlGetNoNsProp(node, Chars(name)));
  if (text == nullptr) return false;
  value = Text(text.get());
  return true;
}

bool RequiredText(const xmlNode* node, const char* name, std::u16string& value, std::string& problem) {
  std::string text;
  if (!Attribute(node, name, text) || text.empty()) {
    problem = std::string("<") + Text(node->name) + "> has no " + name + ".";
    return false;
  }
  value = text::Utf8ToUtf16(text);
  return true;
}

// Returns false every time, so that a caller can set the problem and fail in one statement.
bool Invalid(const xmlNode* node, const char* name, std::string& problem) {
  problem = std::string("The ") + name + " of <" + Text(node->name) + "> is not valid.";
  return false;
}

// A flag: "1" or "0"; `value` stays as it was when the attribute is missing.
bool OptionalFlag(const xmlNode* node, const char* name, bool& value, std::string& problem) {
  std::string text;
  if (!Attribute(node, name, text)) return true;
  if (text != "0" && text != "1") return Invalid(node, name, problem);
  value = text == "1";
  return true;
}

bool OptionalRate(const xmlNode* node, DWORD& value, std::string& problem) {
  std::string text;
  if (!Attribute(node, "updateRate", text)) return true;
  // Where unsigned long is wider than DWORD, 4294967296 still parses and the limit test below
  // refuses it; where they are equally wide, from_chars reports it as out of range.
  unsigned long rate = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), rate);
  // from_chars stops at the first character it cannot use: "500ms" gives 500 with `end` at the
  // "m", so `end` must be checked too.
  if (error != std::errc() || end != text.data() + text.size() || rate > std::numeric_limits<DWORD>::max()) {
    return Invalid(node, "updateRate", problem);
  }
  value = static_cast<DWORD>(rate);
  return true;
}

bool OptionalDeadband(const xmlNode* node, float& value, std::string& problem) {
  std::string text;
  if (!Attribute(node, "deadband", text)) return true;
  float deadband = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), deadband);
  // from_chars also accepts "inf" and "nan", and a NaN would pass both range comparisons, hence
  // isfinite. The bounds 0 and 100 themselves are allowed.
  if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(deadband) || deadband < 0 ||
      deadband > 100) {
    return Invalid(node, "deadband", problem);
  }
  value = deadband;
  return true;
}

bool ReadGroup(const xmlNode* node, LayoutGroup& group, std::string& problem) {
  // The chain stops at the first bad attribute, so `problem` describes that one. Missing optional
  // attributes keep the GroupSettings defaults: rate 1000, deadband 0, active.
  if (!RequiredText(node, "name", group.settings.name, problem) ||
      !OptionalRate(node, group.settings.updateRate, problem) ||
      !OptionalDeadband(node, group.settings.deadband, problem) ||
      !OptionalFlag(node, "active", group.settings.active, problem)) {
    return false;
  }
  std::size_t count = 0;
  return ForEachChild(node, "Item", count, problem, [&](const xmlNode* element) {
    ItemSpec item;
    if (!RequiredText(element, "itemId", item.itemId, problem) ||
        !OptionalFlag(element, "active", item.active, problem)) {
      return false;
    }
    // Stricter than the levels above: even a comment inside an item is refused.
    if (element->children != nullptr) {
      problem = "<Item> holds nothing.";
      return false;
    }
    group.items.push_back(std::move(item));
    return true;
  });
}

bool ReadServer(const xmlNode* node, LayoutServer& server, std::string& problem) {
  if (!RequiredText(node, "progId", server.progId, problem)) return false;
  std::size_t count = 0;
  return ForEachChild(node, "Group", count, problem, [&](const xmlNode* element) {
    LayoutGroup group;
    if (!ReadGroup(element, group, problem)) return false;
    server.groups.push_back(std::move(group));
    return true;
  });
}

void SetAttribute(xmlNode* node, const char* name, const std::u16string& value) {
  // The converted temporary lives until the call ends, and xmlSetProp copies it. Characters such
  // as "&" go in as they are; libxml2 escapes them when the document is dumped.
  xmlSetProp(node, Chars(name), Chars(text::Utf16ToUtf8(value)));
}

void SetAttribute(xmlNode* node, const char* name, const std::string& value) {
  xmlSetProp(node, Chars(name), Chars(value));
}

std::string DeadbandText(float deadband) {
  char text[32];
  const auto result = std::to_chars(text, text + sizeof text, deadband);
  return std::string(text, result.ptr);
}

}  // namespace

bool ReadLayout(std::string_view bytes, Layout& layout, std::string& problem) {
  // Cleared first, so that the early returns below leave no servers from an earlier read.
  layout = Layout();
  xml::XmlProblem xmlProblem;
  xml::DocPtr document = xml::ParseDocument(bytes, nullptr, xmlProblem);
  if (document == nullptr) {
    problem = "The file is not well-formed XML.";
    return false;
  }
  const xmlNode* root = xmlDocGetRootElement(document.get());
  std::string version;
  if (root == nullptr || !Named(root, kRoot)) {
    problem = "The file is no layout of the OPC test client.";
    return false;
  }
  if (!Attribute(root, "version", version) || version != kVersion) {
    problem = "The layout file's version is not one the client reads.";
    return false;
  }
  std::size_t count = 0;
  const bool read = ForEachChild(root, "Server", count, problem, [&](const xmlNode* element) {
    LayoutServer server;
    if (!ReadServer(element, server, problem)) return false;
    layout.servers.push_back(std::move(server));
    return true;
  });
  // Servers read before the fault are already in the layout; dropping them keeps a failed read
  // from yielding half a file.
  if (!read) layout = Layout();
  return read;
}

std::string WriteLayout(const Layout& layout) {
  xml::PrepareLibxml();
  xml::DocPtr document(xmlNewDoc(Chars("1.0")));
  xmlNode* root = xmlNewDocNode(document.get(), nullptr, Chars(kRoot), nullptr);
  // From here the document owns the root, and with it the nodes added below.
  xmlDocSetRootElement(document.get(), root);
  SetAttribute(root, "version", std::string(kVersion));
  for (const LayoutServer& server : layout.servers) {
    xmlNode* serverNode = xmlNewChild(root, nullptr, Chars("Server"), nullptr);
    SetAttribute(serverNode, "progId", server.progId);
    for (const LayoutGroup& group : server.groups) {
      xmlNode* groupNode = xmlNewChild(serverNode, nullptr, Chars("Group"), nullptr);
      SetAttribute(groupNode, "name", group.settings.name);
      SetAttribute(groupNode, "updateRate", std::to_string(group.settings.updateRate));
      SetAttribute(groupNode, "deadband", DeadbandText(group.settings.deadband));
      SetAttribute(groupNode, "active", std::string(group.settings.active ? "1" : "0"));
      for (const ItemSpec& item : group.items) {
        xmlNode* itemNode = xmlNewChild(groupNode, nullptr, Chars("Item"), nullptr);
        SetAttribute(itemNode, "itemId", item.itemId);
        SetAttribute(itemNode, "active", std::string(item.active ? "1" : "0"));
      }
    }
  }
  xmlChar* bytes = nullptr;
  int size = 0;
  // The last argument asks for indentation; ForEachChild skips that white space on reading.
  xmlDocDumpFormatMemoryEnc(document.get(), &bytes, &size, "UTF-8", 1);
  std::string text(reinterpret_cast<const char*>(bytes), static_cast<std::size_t>(size));
  // The buffer was allocated by libxml2, so it is copied into the string and given back through
  // xmlFree.
  xmlFree(bytes);
  return text;
}

}  // namespace nx::opctarvel
