/*
 * Settles a step's name and prefix once in the constructor, so that First and Count can walk a
 * single level of children and leave the comparison to Matches. A name absent from the dictionary
 * or an unbound prefix is decided there too, and both walks then answer without looking at the
 * node.
 */
#include "common/xml/child_elements.h"

#include <cstring>

namespace nx::xml {

ChildElementSearch::ChildElementSearch(const NamespaceBindings& namespaces, const ElementName& name, xmlDict* names)
    : m_localName(name.localName.c_str()) {
  if (names != nullptr) {
    m_keptName = xmlDictExists(names, Chars(name.localName), -1);
    m_canMatch = m_keptName != nullptr;
  }
  // Leaving m_uri null here is what makes Matches ask for elements in no namespace.
  if (name.prefix.empty() || !m_canMatch) return;
  const auto binding = namespaces.find(name.prefix);
  m_canMatch = binding != namespaces.end();
  if (m_canMatch) m_uri = &binding->second;
}

bool ChildElementSearch::Matches(const xmlNode* node) const {
  if (node->type != XML_ELEMENT_NODE) return false;
  if (m_keptName != nullptr) {
    if (node->name != m_keptName) return false;
  } else {
    // Names mostly differ in their first letter: that is looked at before the rest.
    const char* nodeName = Text(node->name);
    if (nodeName[0] != m_localName[0] || std::strcmp(nodeName, m_localName) != 0) return false;
  }
  if (m_uri == nullptr) return node->ns == nullptr;
  if (node->ns == nullptr || node->ns->href == nullptr) return false;
  // This is a shortcut and not a filter: another xmlNs node may carry the same URI, so a different
  // address still goes on to the text.
  if (node->ns == m_matchedNs) return true;
  if (Text(node->ns->href) != *m_uri) return false;
  m_matchedNs = node->ns;
  return true;
}

xmlNode* ChildElementSearch::First(const xmlNode* context) const {
  if (!m_canMatch) return nullptr;
  for (xmlNode* child = context->children; child; child = child->next)
    if (Matches(child)) return child;
  return nullptr;
}

int ChildElementSearch::Count(const xmlNode* context) const {
  if (!m_canMatch) return 0;
  int count = 0;
  for (const xmlNode* child = context->children; child; child = child->next)
    if (Matches(child)) ++count;
  return count;
}

}  // namespace nx::xml
