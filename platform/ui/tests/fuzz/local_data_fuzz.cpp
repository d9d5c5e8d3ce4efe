// The reader of drag blocks, which a drop or paste may bring from anywhere: any bytes, read
// against a few registered objects of one table while another table holds others.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "platform/ui/local_data.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static int records[3];
  static int others[2];
  static nx::ui::DragObjectTable<int> table;
  static nx::ui::DragObjectTable<int> otherTable;
  static const nx::ui::DragHandle handles[] = {table.Register(&records[0]), otherTable.Register(&others[0]),
                                               table.Register(&records[1]), otherTable.Register(&others[1]),
                                               table.Register(&records[2])};
  std::vector<int*> objects;
  const auto result = table.Read(std::span(data, size), objects);
  if ((result == nx::ui::LocalData::Ok) == objects.empty()) std::abort();
  for (int* object : objects) {
    if (object != &records[0] && object != &records[1] && object != &records[2]) std::abort();
  }
  // What the writer makes of the handles it reads back: the other table's handles refuse it.
  std::vector<int*> again;
  if (table.Read(nx::ui::WriteLocalData(std::span(handles, 1)), again) != nx::ui::LocalData::Ok) std::abort();
  if (table.Read(nx::ui::WriteLocalData(handles), again) != nx::ui::LocalData::UnknownObject) std::abort();
  return 0;
}
