/*
 * Holds the thirteen button pictures as text: sixteen strings for a picture, one per pixel row
 * from the top, and sixteen characters in a string, one per pixel column. Nothing here turns a
 * letter into a colour; the rows are handed out as they are drawn. The single drawings are
 * gathered into one ordered table, and the function at the end gives callers a view of that table.
 * All of it is constant data built at compile time, so there is no state to share and no setup to
 * run before the first call.
 */
#include "tools/txnedit/program/toolbar_pictures.h"

#include <string_view>

namespace nx::txnedit {
namespace {

using Rows = std::string_view[16];

// New Tag Database: a blank page.
constexpr Rows kNewDatabase{"................", "..kkkkkkkk......", "..kwwwwwwkk.....", "..kwwwwwwkwk....",
                            "..kwwwwwwkkkk...", "..kwwwwwwwwwk...", "..kwwwwwwwwwk...", "..kwwwwwwwwwk...",
                            "..kwwwwwwwwwk...", "..kwwwwwwwwwk...", "..kwwwwwwwwwk...", "..kwwwwwwwwwk...",
                            "..kwwwwwwwwwk...", "..kwwwwwwwwwk...", "..kkkkkkkkkkk...", "................"};
// New Global Data: a page with a globe.
constexpr Rows kNewGlobal{"................", "..kkkkkkkk......", "..kwwwwwwkk.....", "..kwwwwwwkwk....",
                          "..kwwbbbwkkkk...", "..kwbCbCbwwwk...", "..kbCbbbCbwwk...", "..kbbbCbbbwwk...",
                          "..kbCbbbCbwwk...", "..kwbCbCbwwwk...", "..kwwbbbwwwwk...", "..kwwwwwwwwwk...",
                          "..kwwwwwwwwwk...", "..kwwwwwwwwwk...", "..kkkkkkkkkkk...", "................"};
// Update Server: an arrow into the server.
constexpr Rows kUpdateServer{"................", "..........kkkkk.", "..........kgggk.", "..........kwwwk.",
                             "....n.....kgggk.", "....nn....kgggk.", "nnnnnNn...kgggk.", "nNNNNNNn..kgggk.",
                             "nNNNNNNNn.kgggk.", "nNNNNNNn..kgggk.", "nnnnnNn...kgggk.", "....nn....kgggk.",
                             "....n.....kgggk.", "..........kgggk.", "..........kkkkk.", "................"};
// Initialize Scratch and Global Buffers: rows of bytes.
constexpr Rows kBuffers{"................", "................", ".kkkkkkkkkkkkkk.", ".kwwkwwkwwkwwkk.",
                        ".kwbkwbkwbkwbkk.", ".kkkkkkkkkkkkkk.", ".kwwkwwkwwkwwkk.", ".kwbkwbkwbkwbkk.",
                        ".kkkkkkkkkkkkkk.", ".kwwkwwkwwkwwkk.", ".kwbkwbkwbkwbkk.", ".kkkkkkkkkkkkkk.",
                        "................", "................", "................", "................"};
// New Function Block: a purple box.
constexpr Rows kNewFunctionBlock{"................", "................", "...kkkkkkkkkk...", "..kmmmmmmmmmmk..",
                                 "..kmwwmmmmmmmk..", "..kmwmmmmmmmmk..", "..kmwwmmwwmmmk..", "..kmwmmmwmwmmk..",
                                 "..kmwmmmwwmmmk..", "..kmmmmmwmwmmk..", "..kmmmmmwwmmmk..", "..kmmmmmmmmmmk..",
                                 "...kkkkkkkkkk...", "................", "................", "................"};
// New Tag Group: a folder.
constexpr Rows kNewGroup{"................", "................", "................", "..kkkkk.........",
                         ".kYYYYYk........", ".kYYYYYYkkkkkkk.", ".kYYYYYYYYYYYYk.", ".kYYYYYYYYYYYYk.",
                         ".kYYYYYYYYYYYYk.", ".kYYYYYYYYYYYYk.", ".kYYYYYYYYYYYYk.", ".kyyyyyyyyyyyyk.",
                         ".kkkkkkkkkkkkkk.", "................", "................", "................"};
// New Tag Block: a blue block.
constexpr Rows kNewBlock{"................", "................", "....kkkkkkkkk...", "...kBBBBBBBBkk..",
                         "..kBBBBBBBBkbk..", "..kkkkkkkkkbbk..", "..kbbbbbbbkbbk..", "..kbbbbbbbkbbk..",
                         "..kbbbbbbbkbbk..", "..kbbbbbbbkbbk..", "..kbbbbbbbkbk...", "..kbbbbbbbkk....",
                         "..kkkkkkkkk.....", "................", "................", "................"};
// New Tag: a green tag.
constexpr Rows kNewTag{"................", "................", "......kkkkkkkk..", ".....kNNNNNNNNk.",
                       "....kNNNNNNNNNk.", "...kNNkkNNNNNNk.", "..kNNNkkNNNNNNk.", ".kNNNNNNNNNNNNk.",
                       "..kNNNNNNNNNNNk.", "...kNNNNNNNNNNk.", "....kNNNNNNNNNk.", ".....kNNNNNNNNk.",
                       "......kkkkkkkk..", "................", "................", "................"};
// Properties: a page with lines.
constexpr Rows kProperties{"................", "..kkkkkkkkkkk...", "..kwwwwwwwwwk...", "..kwkkkkkkwwk...",
                           "..kwwwwwwwwwk...", "..kwkkkkkkkwk...", "..kwwwwwwwwwk...", "..kwkkkkkwwwk...",
                           "..kwwwwwwwwwk...", "..kwkkkkkkkwk...", "..kwwwwwwwwwk...", "..kwkkkkwwwwk...",
                           "..kwwwwwwwwwk...", "..kkkkkkkkkkk...", "................", "................"};
// Cut: scissors.
constexpr Rows kCut{"................", "....k.....k.....", "....k.....k.....", "....kk...kk.....",
                    ".....k...k......", ".....kk.kk......", "......kkk.......", ".......k........",
                    "......kkk.......", "....bbk.kbb.....", "...b..b.b..b....", "...b..b.b..b....",
                    "...b..b.b..b....", "....bb...bb.....", "................", "................"};
// Copy: two pages.
constexpr Rows kCopy{"................", ".kkkkkk.........", ".kwwwwkk........", ".kwkkwkwk.......",
                     ".kwwwwkkkkkk....", ".kwkkkkwwwwkk...", ".kwwwwkwkkwkwk..", ".kwkkkkwwwwkkkk.",
                     ".kwwwwkwkkkkwwk.", ".kkkkkkwwwwwwwk.", "......kwkkkkkwk.", "......kwwwwwwwk.",
                     "......kwkkkkkwk.", "......kwwwwwwwk.", "......kkkkkkkkk.", "................"};
// Paste: a clipboard.
constexpr Rows kPaste{"................", ".....kkkk.......", "..kkkkwwkkkk....", ".kyyykkkkyyyk...",
                      ".kyyyyyyyyyyk...", ".kyyyykkkkkkkk..", ".kyyyykwwwwwkwk.", ".kyyyykwkkkwkkkk",
                      ".kyyyykwwwwwwwwk", ".kyyyykwkkkkkkwk", ".kyyyykwwwwwwwwk", ".kyyyykwkkkkkkwk",
                      ".kyyyykwwwwwwwwk", ".kkkkkkkkkkkkkkk", "................", "................"};
// Delete: a red cross.
constexpr Rows kDelete{"................", "................", "..rr........rr..", "..rRr......rRr..",
                       "...rRr....rRr...", "....rRr..rRr....", ".....rRrrRr.....", "......rRRr......",
                       "......rRRr......", ".....rRrrRr.....", "....rRr..rRr....", "...rRr....rRr...",
                       "..rRr......rRr..", "..rr........rr..", "................", "................"};

// A picture is known only by its position, so the order here is the contract with the toolbar:
// counting from 0, kNewDatabase is 0, kBuffers 3, kCut 9 and kDelete 12. A new entry before kCut
// would make kCut 10 and shift the pictures after it by one as well. The length follows the
// initializer list. Rows fixes sixteen strings per picture, but a drawing with only fifteen still
// compiles and ends in an empty row, and the type does not check how long a string is, so a new
// drawing has to be counted by hand.
constexpr nx::ui::PictureRows kPictures[] = {kNewDatabase, kNewGlobal, kUpdateServer, kBuffers,    kNewFunctionBlock,
                                             kNewGroup,    kNewBlock,  kNewTag,       kProperties, kCut,
                                             kCopy,        kPaste,     kDelete};

}  // namespace

// Returns a view and copies nothing: the size comes from the array, 13 at present, and the view
// stays valid for the whole run because the table and its string literals have static storage. The
// table is a constant expression, so it is ready before any run-time initialization starts, and a
// namespace-scope object in another source file can call this while it is being constructed. A
// table filled at run time would lose that and depend on the order in which source files are
// initialized. Indexing the span is unchecked, so an index must stay below size().
std::span<const nx::ui::PictureRows> ToolBarPictures() { return kPictures; }

}  // namespace nx::txnedit
