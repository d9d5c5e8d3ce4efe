// The line the SNP and SNPX receive-path fuzz targets play: a "9030 - 341" and a "9070 - 731"
// with block reads of discrete and word memory, an array long enough for a text buffer, a
// string, and a register written by a client (tests/sim/line_fuzz.h).
#pragma once

#include "tests/sim/line_fuzz.h"

namespace nx::ge::test {

inline nx::sim::LineFuzzLayout GeSerialFuzzLine() {
  return {.devices = {{u"9030 - 341", 0}, {u"9070 - 731", 0}},
          .scanned = {{0, u"R1", DATATYPE_WORD},
                      {0, u"R2", DATATYPE_FLOAT},
                      {0, u"I17", DATATYPE_BOOLEAN},
                      {0, u"R100 [8]", DATATYPE_WORD_ARRAY},
                      {1, u"R1-R8 M", DATATYPE_STRING},
                      {1, u"AI5", DATATYPE_SHORT},
                      {1, u"M9", DATATYPE_BYTE}},
          .written = {0, u"R50", DATATYPE_WORD}};
}

}  // namespace nx::ge::test
