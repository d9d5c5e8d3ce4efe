// Parsing of untrusted XML bytes into a document, without network access, DTD loading or
// entity expansion, with the first error kept for the caller's message.
#pragma once

#include <string_view>

#include "common/xml/libxml_ptr.h"
#include "common/xml/xml_problem.h"

namespace nx::xml {

// Initialises libxml2 once per process and makes it refuse to load anything over the
// network, in documents and in schemas alike. Every entry point of this folder calls it.
void PrepareLibxml();

// Parses `bytes`. `encoding` overrides what the document declares (null: as declared or
// detected). Null with `problem` filled when the text is not well-formed XML with
// well-formed namespaces. A namespace name that is not a valid URI is accepted: project
// files carry driver names there.
DocPtr ParseDocument(std::string_view bytes, const char* encoding, XmlProblem& problem);

// Keeps the first error that a libxml2 parser, schema parser or validator reports and
// keeps libxml2 from printing anything. Install `Report` with `this` as its data.
class FirstError {
 public:
  static void Report(void* self, xmlErrorPtr error);
  bool HasError() const { return m_found; }
  const XmlProblem& Problem() const { return m_problem; }

 private:
  bool m_found = false;
  XmlProblem m_problem;
};

}  // namespace nx::xml
