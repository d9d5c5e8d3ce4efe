// Why a document was refused.
#pragma once

#include <string>

namespace nx::xml {

struct XmlProblem {
  int line = 0;        // line of the document it concerns; 0 when none applies
  std::string reason;  // the parser's or validator's reason, UTF-8
};

}  // namespace nx::xml
