// The controller models of the PLC-5, SLC 500 and MicroLogix address language and, per model
// and file type, how many elements a file holds and which file numbers it may have.
#pragma once

#include <cstdint>

namespace nx::pccc {

// Model indexes, as the serial driver's model names give them.
enum PcccModel : int {
  kModelMicroLogix = 0,
  kModelSlcFixed = 1,
  kModelSlc501 = 2,
  kModelSlc502 = 3,
  kModelSlc503 = 4,
  kModelSlc504 = 5,
  kModelSlc505 = 6,
  kModelPlc5 = 7,
};
inline constexpr int kPcccModelCount = 8;

// SLC models whose O and I addresses name an I/O slot (I:1.2).
constexpr bool IsSlcModular(int model) { return model >= kModelSlc501 && model <= kModelSlc505; }
constexpr bool IsMicroLogix(int model) { return model == kModelMicroLogix; }

// The file types, in the order of the limit tables' columns.
enum class FileColumn : int {
  Output,
  Input,
  Status,
  Bit,
  Timer,
  Counter,
  Control,
  Integer,
  Float,
  Bcd,
  BlockTransfer,
  Pid,
  Message,
  Ascii,
  String,
  Long,
  HighSpeedCounter,
  RealTimeClock,
  CommsStatus,
  IoStatus,
};
inline constexpr int kFileColumnCount = 20;

// Elements per file of that type on that model; -1 when the model has no such file.
int MaxElements(int model, FileColumn column);

// The highest file number (O, I and S: their fixed number; the function files: theirs); -1
// when the model has no such file.
int FileNumberLimit(int model, FileColumn column);

// A typed file number is valid when it is the limit itself or lies from 3 to the limit.
bool FileNumberValid(int model, FileColumn column, int fileNumber);

}  // namespace nx::pccc
