/*
 * Wraps a generation run in a callable that owns its setup and its files or points by value, so
 * the run may start after the caller's objects are gone; the rules are held by pointer and must
 * live on. Both kinds build their own RocTagMaker inside the run. Offline passes it to ReadOffline
 * and turns a failing code into the container's message text, while online walks the rules' rows
 * itself and returns true.
 */
#include "drivers/honeywell_roc/common/roc/generation/generation_work.h"

#include <set>
#include <utility>

#include "drivers/honeywell_roc/common/roc/generation/tag_maker.h"
#include "drivers/honeywell_roc/common/roc/strings.h"

namespace nx::roc {

UINT MessageOfResult(int code) {
  switch (code) {
    case kReadAborted:
      return strings::kGenerationAborted;
    case kImportFileNotFound:
      return strings::kImportFileNotFound;
    case kImportFileInvalid:
      return strings::kImportFileInvalid;
    case kDatabaseNotOpened:
      return strings::kLowMemory;
    case kRecordsetFailed:
      return strings::kRecordsetFailed;
    // kReadFailed and kDatabaseFailed end here too, as does a number outside the enum.
    default:
      return strings::kUnknownError;
  }
}

kit::GenerationWork OfflineWork(GenerationSetup setup, DatabaseFiles files, DatabaseLogin login) {
  return [setup = std::move(setup), files = std::move(files), login = std::move(login)](CTagDatabaseContainer& tags) {
    RocTagMaker maker(tags, *setup.rules, setup.address, setup.descriptions, setup.log);
    const int result = ReadOffline(files, login, *setup.rules, maker, setup.log);
    if (result == kReadDone) return true;
    CString text;
    text.LoadString(MessageOfResult(result));
    tags.SetMessageText(text);
    return false;
  };
}

kit::GenerationWork OnlineWork(GenerationSetup setup, DevicePoints points) {
  return [setup = std::move(setup), points = std::move(points)](CTagDatabaseContainer& tags) {
    RocTagMaker maker(tags, *setup.rules, setup.address, setup.descriptions, setup.log);
    maker.SetPoints(points);
    std::set<std::pair<int, int>> made;
    for (const ParameterRow& row : setup.rules->onlineRows(points)) {
      const std::pair key{row.pointType, row.parameter};
      if (made.contains(key)) continue;
      // The key is kept only after a tag was added: a 54.1 that adds none leaves 54.2 its chance.
      if (maker.Take(row)) made.insert(key);
    }
    return true;
  };
}

}  // namespace nx::roc
