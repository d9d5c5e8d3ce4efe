// The open document behind a CXmlFile.
#pragma once

#include <optional>

#include "common/xml/element_search_cache.h"
#include "common/xml/handle_set.h"
#include "common/xml/libxml_ptr.h"
#include "common/xml/selection_namespaces.h"
#include "common/xml/xml_file.h"
#include "platform/memory/heap_reservation.h"

struct CXmlFile::Document {
  // The heap room the nodes of a large document being read were made in; first, so that it
  // is given up only after the document has been freed.
  std::optional<nx::memory::HeapReservation> room;
  nx::xml::DocPtr doc;
  // The prefixes element searches resolve; none in a document being written.
  nx::xml::NamespaceBindings namespaces;
  // The searches of the names looked up so far, over those prefixes.
  nx::xml::ElementSearchCache searches{namespaces};
  // Every element handed out as a handle since the document was opened.
  nx::xml::HandleSet handedOut;
};
