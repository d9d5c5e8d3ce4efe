// The reader of "NexhostLocalData" blocks, which a drop or paste may bring from anywhere:
// any bytes, read against a few registered objects.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "common/tables/table_obj.h"
#include "server/ui/drag/local_data.h"

namespace {

class Record final : public CTableObj {
 public:
  Record() : CTableObj(3, false, 0) {}
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static Record records[3];
  static const nx::drag::ObjectHandle handles[] = {nx::drag::RegisterDraggedObject(&records[0]),
                                                   nx::drag::RegisterDraggedObject(&records[1]),
                                                   nx::drag::RegisterDraggedObject(&records[2])};
  std::vector<CTableObj*> objects;
  const auto result = nx::drag::ReadLocalData(std::span(data, size), objects);
  if ((result == nx::drag::LocalData::Ok) == objects.empty()) std::abort();
  for (CTableObj* object : objects) {
    if (object != &records[0] && object != &records[1] && object != &records[2]) std::abort();
  }
  // What the writer makes of the handles it reads back.
  std::vector<CTableObj*> again;
  if (nx::drag::ReadLocalData(nx::drag::WriteLocalData(handles), again) != nx::drag::LocalData::Ok) std::abort();
  return 0;
}
