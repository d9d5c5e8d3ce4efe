#include "common/xml/xml_parse.h"

#include <libxml/xmlIO.h>

#include <algorithm>
#include <cstring>
#include <limits>
#include <mutex>

namespace nx::xml {

namespace {

// Switches that keep parsing inert: no network, no DTD loading, no entity substitution,
// no XInclude, libxml2's size limits in force. Blank text between elements is dropped.
// Short texts are kept inside their nodes rather than allocated apart (most of a project's
// values are short): a large project parses and frees in about four fifths of the time.
constexpr int kParseOptions = XML_PARSE_NONET | XML_PARSE_NOBLANKS | XML_PARSE_BIG_LINES | XML_PARSE_COMPACT;

bool IsAcceptedWarning(const xmlError& error) {
  return error.code == XML_WAR_NS_URI || error.code == XML_WAR_NS_URI_RELATIVE;
}

}  // namespace

void PrepareLibxml() {
  static std::once_flag once;
  std::call_once(once, [] {
    xmlInitParser();
    xmlSetExternalEntityLoader(xmlNoNetExternalEntityLoader);
  });
}

void FirstError::Report(void* self, xmlErrorPtr error) {
  auto* first = static_cast<FirstError*>(self);
  if (first->m_found || error == nullptr || error->level < XML_ERR_ERROR || IsAcceptedWarning(*error)) return;
  first->m_found = true;
  first->m_problem.line = error->line;
  first->m_problem.reason = error->message ? error->message : "";
}

DocPtr ParseDocument(std::string_view bytes, const char* encoding, XmlProblem& problem) {
  PrepareLibxml();
  if (bytes.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) {
    problem = {0, "The document is too large."};
    return nullptr;
  }
  ParserContextPtr context(xmlNewParserCtxt());
  if (!context) {
    problem = {0, "Out of memory."};
    return nullptr;
  }
  FirstError first;
  // Errors reach the structured handler with the context's user data, which must stay the
  // context itself for libxml2's own callbacks; the collector travels in _private.
  context->_private = &first;
  context->sax->serror = [](void* data, xmlErrorPtr error) {
    FirstError::Report(static_cast<xmlParserCtxt*>(data)->_private, error);
  };
  // The parser reads the bytes where they are, piece by piece, instead of copying them whole
  // into a buffer of its own first (a large project's text is not held twice).
  std::string_view rest = bytes;
  const auto read = [](void* source, char* buffer, int length) {
    auto& unread = *static_cast<std::string_view*>(source);
    const std::size_t count = std::min(unread.size(), static_cast<std::size_t>(length));
    std::memcpy(buffer, unread.data(), count);
    unread.remove_prefix(count);
    return static_cast<int>(count);
  };
  DocPtr doc(xmlCtxtReadIO(context.get(), read, nullptr, &rest, nullptr, encoding, kParseOptions));
  if (doc && !first.HasError()) return doc;
  problem = first.HasError() ? first.Problem() : XmlProblem{0, "The document could not be parsed."};
  return nullptr;
}

}  // namespace nx::xml
