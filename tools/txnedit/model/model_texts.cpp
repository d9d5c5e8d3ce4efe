/*
 * Looks up a default name, first from a replaceable callback and then from a built-in word. The
 * callback is held in an atomic pointer, so it can be set on one thread while another asks for a
 * name.
 */
#include "tools/txnedit/model/model_texts.h"

#include <atomic>

namespace nx::txn {
namespace {

std::atomic<DefaultNameSource> g_source{nullptr};

const WCHAR* OwnWord(DefaultName which) {
  switch (which) {
    case DefaultName::kDevice:
      return u"Device";
    case DefaultName::kGroup:
      return u"Group_1";
    case DefaultName::kBlock:
      return u"Block_1";
    case DefaultName::kTag:
      return u"Tag_1";
    case DefaultName::kCommand:
      return u"Command_1";
    case DefaultName::kRead:
      return u"Read";
    case DefaultName::kWrite:
      return u"Write";
    case DefaultName::kUnsolicited:
      return u"Unsolicited";
    case DefaultName::kFunctionBlockTxn:
      return u"FBTransaction";
    case DefaultName::kGlobal:
      return u"_Global";
  }
  return u"";
}

}  // namespace

void SetDefaultNameSource(DefaultNameSource source) { g_source.store(source); }

CString GetDefaultName(DefaultName which) {
  // Loaded once into a local, so the pointer tested is the one called even if the source is
  // replaced in between.
  if (const DefaultNameSource source = g_source.load()) {
    CString text = source(which);
    if (!text.IsEmpty()) return text;
  }
  return CString(OwnWord(which));
}

}  // namespace nx::txn
