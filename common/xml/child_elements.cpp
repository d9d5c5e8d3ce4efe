#include "common/xml/child_elements.h"

namespace nx::xml {

ChildElementSearch::ChildElementSearch(const NamespaceBindings& namespaces, const ElementName& name)
    : m_localName(name.localName) {
  if (name.prefix.empty()) return;
  for (const auto& [boundPrefix, uri] : namespaces)
    if (boundPrefix == name.prefix) m_uri = &uri;
  m_bound = m_uri != nullptr;
}

bool ChildElementSearch::Matches(const xmlNode* node) const {
  if (node->type != XML_ELEMENT_NODE || Text(node->name) != m_localName) return false;
  if (m_uri == nullptr) return node->ns == nullptr;
  return node->ns != nullptr && node->ns->href != nullptr && Text(node->ns->href) == *m_uri;
}

xmlNode* ChildElementSearch::First(const xmlNode* context) const {
  if (!m_bound) return nullptr;
  for (xmlNode* child = context->children; child; child = child->next)
    if (Matches(child)) return child;
  return nullptr;
}

int ChildElementSearch::Count(const xmlNode* context) const {
  if (!m_bound) return 0;
  int count = 0;
  for (const xmlNode* child = context->children; child; child = child->next)
    if (Matches(child)) ++count;
  return count;
}

}  // namespace nx::xml
