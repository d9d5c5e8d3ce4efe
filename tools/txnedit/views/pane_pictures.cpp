/*
 * Draws the icons of the two panes as text, one string per pixel row and one character per pixel,
 * so that a picture can be read and changed in the source. The drawings are gathered into two
 * ordered lists, and callers get these as spans through TreePictures and StepPictures. A picture's
 * position in its list is the image index by which the panes ask for it, so the order is a
 * contract with the views. Tree icons have 16 rows and step marks 14.
 */
#include "tools/txnedit/views/pane_pictures.h"

#include <string_view>

namespace nx::txnedit {
namespace {

// 'M' is the image list's transparent colour.
using Rows = std::string_view[16];
using SmallRows = std::string_view[14];

// 0 the device: a box with a lamp.
constexpr Rows kDevice{"MMMMMMMMMMMMMMMM", "MMMMMMMMMMMMMMMM", "MkkkkkkkkkkkkkkM", "MkggggggggggggkM",
                       "MkgwwwwwwwwwwgkM", "MkgwbbbbbbbbwgkM", "MkgwbbbbbbbbwgkM", "MkgwbbbbbbbbwgkM",
                       "MkgwwwwwwwwwwgkM", "MkggggggggggggkM", "MkgNggggggggggkM", "MkggggggggggggkM",
                       "MkkkkkkkkkkkkkkM", "MMMkkMMMMMMkkMMM", "MMMMMMMMMMMMMMMM", "MMMMMMMMMMMMMMMM"};
// 1 and 2 a tag group: a closed and an open folder.
constexpr Rows kGroup{"MMMMMMMMMMMMMMMM", "MMMMMMMMMMMMMMMM", "MMMMMMMMMMMMMMMM", "MMkkkkkMMMMMMMMM",
                      "MkYYYYYkMMMMMMMM", "MkYYYYYYkkkkkkkM", "MkYYYYYYYYYYYYkM", "MkYYYYYYYYYYYYkM",
                      "MkYYYYYYYYYYYYkM", "MkYYYYYYYYYYYYkM", "MkYYYYYYYYYYYYkM", "MkyyyyyyyyyyyykM",
                      "MkkkkkkkkkkkkkkM", "MMMMMMMMMMMMMMMM", "MMMMMMMMMMMMMMMM", "MMMMMMMMMMMMMMMM"};
// The first five rows equal those of kGroup, so the folder's tab stays in place when an item
// switches between the closed and the open picture.
constexpr Rows kOpenGroup{"MMMMMMMMMMMMMMMM", "MMMMMMMMMMMMMMMM", "MMMMMMMMMMMMMMMM", "MMkkkkkMMMMMMMMM",
                          "MkYYYYYkMMMMMMMM", "MkYYYYYYkkkkkkMM", "MkYYkkkkkkkkkkkk", "MkYkYYYYYYYYYYkM",
                          "MkYkYYYYYYYYYYkM", "MkkYYYYYYYYYYkMM", "MkkYYYYYYYYYYkMM", "MkYYYYYYYYYYkMMM",
                          "MkkkkkkkkkkkkMMM", "MMMMMMMMMMMMMMMM", "MMMMMMMMMMMMMMMM", "MMMMMMMMMMMMMMMM"};
// 3 and 4 a tag block, plain and chosen.
constexpr Rows kBlock{"MMMMMMMMMMMMMMMM", "MMMMMMMMMMMMMMMM", "MMMMkkkkkkkkkMMM", "MMMkBBBBBBBBkkMM",
                      "MMkBBBBBBBBkbkMM", "MMkkkkkkkkkbbkMM", "MMkbbbbbbbkbbkMM", "MMkbbbbbbbkbbkMM",
                      "MMkbbbbbbbkbbkMM", "MMkbbbbbbbkbbkMM", "MMkbbbbbbbkbkMMM", "MMkbbbbbbbkkMMMM",
                      "MMkkkkkkkkkMMMMM", "MMMMMMMMMMMMMMMM", "MMMMMMMMMMMMMMMM", "MMMMMMMMMMMMMMMM"};
// Drawn with 'C' and 'c' where kBlock has 'B' and 'b', so the chosen block differs from the plain
// one mainly in colour.
constexpr Rows kOpenBlock{"MMMMMMMMMMMMMMMM", "MMMMMMMMMMMMMMMM", "MMMMkkkkkkkkkMMM", "MMMkCCCCCCCCkkMM",
                          "MMkCCCCCCCCkckMM", "MMkkkkkkkkkcckMM", "MMkcccccccckcckM", "MMkcccccccckcckM",
                          "MMkcccccccckcckM", "MMkcccccccckcckM", "MMkcccccccckckMM", "MMkcccccccckkMMM",
                          "MMkkkkkkkkkMMMMM", "MMMMMMMMMMMMMMMM", "MMMMMMMMMMMMMMMM", "MMMMMMMMMMMMMMMM"};
// 5 a read-only tag (grey) and 6 a read/write tag (green).
constexpr Rows kReadOnlyTag{"MMMMMMMMMMMMMMMM", "MMMMMMMMMMMMMMMM", "MMMMMMkkkkkkkkMM", "MMMMMkggggggggkM",
                            "MMMMkgggggggggkM", "MMMkggkkggggggkM", "MMkgggkkggggggkM", "MkggggggggggggkM",
                            "MMkgggggggggggkM", "MMMkggggggggggkM", "MMMMkgggggggggkM", "MMMMMkggggggggkM",
                            "MMMMMMkkkkkkkkMM", "MMMMMMMMMMMMMMMM", "MMMMMMMMMMMMMMMM", "MMMMMMMMMMMMMMMM"};
// Pixel for pixel the outline of kReadOnlyTag, with 'N' in place of 'g'. A change to the tag's
// shape has to be made in both drawings, or a tag's icon would change its form along with its
// colour.
constexpr Rows kReadWriteTag{"MMMMMMMMMMMMMMMM", "MMMMMMMMMMMMMMMM", "MMMMMMkkkkkkkkMM", "MMMMMkNNNNNNNNkM",
                             "MMMMkNNNNNNNNNkM", "MMMkNNkkNNNNNNkM", "MMkNNNkkNNNNNNkM", "MkNNNNNNNNNNNNkM",
                             "MMkNNNNNNNNNNNkM", "MMMkNNNNNNNNNNkM", "MMMMkNNNNNNNNNkM", "MMMMMkNNNNNNNNkM",
                             "MMMMMMkkkkkkkkMM", "MMMMMMMMMMMMMMMM", "MMMMMMMMMMMMMMMM", "MMMMMMMMMMMMMMMM"};
// 7 a transaction: two arrows, out and back.
constexpr Rows kTransaction{"MMMMMMMMMMMMMMMM", "MMMMMMMMMMMMMMMM", "MMMMMMMMMMkMMMMM", "MMMMMMMMMMkkMMMM",
                            "MMkkkkkkkkkkkMMM", "MMkkkkkkkkkkkkMM", "MMMMMMMMMMkkMMMM", "MMMMMMMMMMkMMMMM",
                            "MMMMMrMMMMMMMMMM", "MMMMrrMMMMMMMMMM", "MMMrrrrrrrrrrrMM", "MMrrrrrrrrrrrrMM",
                            "MMMrrMMMMMMMMMMM", "MMMMrMMMMMMMMMMM", "MMMMMMMMMMMMMMMM", "MMMMMMMMMMMMMMMM"};
// 8 the global profile: a globe.
constexpr Rows kGlobal{"MMMMMMMMMMMMMMMM", "MMMMMkkkkkkMMMMM", "MMMkkbbNbbbkkMMM", "MMkbbNNNbbbbbkMM",
                       "MMkbNNNNNbbNbkMM", "MkbbbNNNbbNNNbkM", "MkbbbbNbbbNNNbkM", "MkbbbbbbbbbNbbkM",
                       "MkbbNNbbbbbbbbkM", "MkbNNNNbbbbbbbkM", "MMkbNNNbbbbbbkMM", "MMkbbNbbbbbbbkMM",
                       "MMMkkbbbbbbkkMMM", "MMMMMkkkkkkMMMMM", "MMMMMMMMMMMMMMMM", "MMMMMMMMMMMMMMMM"};
// 9 a function block: a purple box.
constexpr Rows kFunctionBlock{"MMMMMMMMMMMMMMMM", "MMMMMMMMMMMMMMMM", "MMMkkkkkkkkkkMMM", "MMkmmmmmmmmmmkMM",
                              "MMkmwwmmmmmmmkMM", "MMkmwmmmmmmmmkMM", "MMkmwwmmwwmmmkMM", "MMkmwmmmwmwmmkMM",
                              "MMkmwmmmwwmmmkMM", "MMkmmmmmwmwmmkMM", "MMkmmmmmwwmmmkMM", "MMkmmmmmmmmmmkMM",
                              "MMMkkkkkkkkkkMMM", "MMMMMMMMMMMMMMMM", "MMMMMMMMMMMMMMMM", "MMMMMMMMMMMMMMMM"};

// The step list: 0 a valid step (nothing), 1 unused, 2 an invalid step (a red mark).
constexpr SmallRows kValid{"MMMMMMMMMMMMMM", "MMMMMMMMMMMMMM", "MMMMMMMMMMMMMM", "MMMMMMMMMMMMMM", "MMMMMMMMMMMMMM",
                           "MMMMMMMMMMMMMM", "MMMMMMMMMMMMMM", "MMMMMMMMMMMMMM", "MMMMMMMMMMMMMM", "MMMMMMMMMMMMMM",
                           "MMMMMMMMMMMMMM", "MMMMMMMMMMMMMM", "MMMMMMMMMMMMMM", "MMMMMMMMMMMMMM"};
// The outermost rows and columns are all 'M', so the mark never touches the edge of its cell or
// the icon of the row above or below.
constexpr SmallRows kInvalid{"MMMMMMMMMMMMMM", "MMMMMrrrrMMMMM", "MMMrrRRRRrrMMM", "MMrRRRwwRRRrMM", "MMrRRRwwRRRrMM",
                             "MrRRRRwwRRRRrM", "MrRRRRwwRRRRrM", "MrRRRRwwRRRRrM", "MrRRRRRRRRRRrM", "MMrRRRwwRRRrMM",
                             "MMrRRRwwRRRrMM", "MMMrrRRRRrrMMM", "MMMMMrrrrMMMMM", "MMMMMMMMMMMMMM"};

// The position here is the image index: 0 the device, 7 a transaction, 9 a function block. A new
// picture belongs at the end, since one put in the middle would shift the index of those after it
// and give existing items the wrong icon.
constexpr nx::ui::PictureRows kTree[] = {kDevice,      kGroup,        kOpenGroup,   kBlock,  kOpenBlock,
                                         kReadOnlyTag, kReadWriteTag, kTransaction, kGlobal, kFunctionBlock};
// kValid stands twice to fill the unused index 1. Without it kInvalid would move from 2 to 1,
// while the step list asks for 2 (kInvalidIcon) and declares its bitmap three cells wide.
constexpr nx::ui::PictureRows kSteps[] = {kValid, kValid, kInvalid};

}  // namespace

// The span points into a constexpr array with static storage, so it stays valid for the whole run
// and the caller has nothing to free.
std::span<const nx::ui::PictureRows> TreePictures() { return kTree; }
// Called while the step list's bitmap declaration is being initialised, before main. That works in
// whatever order the source files are initialised, because kSteps is a compile-time constant and
// needs no start-up code of its own.
std::span<const nx::ui::PictureRows> StepPictures() { return kSteps; }

}  // namespace nx::txnedit
