#include "common/xml/child_elements.h"

#include <libxml/xpathInternals.h>

namespace nx::xml {

std::vector<xmlNode*> SelectChildElements(xmlDoc* doc, xmlNode* context, const NamespaceBindings& namespaces,
                                          const std::string& qualifiedName) {
  std::vector<xmlNode*> found;
  XPathContextPtr xpath(xmlXPathNewContext(doc));
  if (!xpath) return found;
  // An unbound prefix is an XPath error; it means "nothing found" here, silently.
  xpath->error = [](void*, xmlErrorPtr) {};
  for (const auto& [prefix, uri] : namespaces) {
    if (xmlXPathRegisterNs(xpath.get(), Chars(prefix), Chars(uri)) != 0) return found;
  }
  xpath->node = context;
  XPathObjectPtr result(xmlXPathEvalExpression(Chars(qualifiedName), xpath.get()));
  if (!result || result->type != XPATH_NODESET || result->nodesetval == nullptr) return found;
  const xmlNodeSet& nodes = *result->nodesetval;
  for (int i = 0; i < nodes.nodeNr; ++i) {
    if (nodes.nodeTab[i]->type == XML_ELEMENT_NODE) found.push_back(nodes.nodeTab[i]);
  }
  return found;
}

}  // namespace nx::xml
