// The pictures of the driver's browsers: the node kinds of the server browser (this computer,
// the remote machines, a network, a domain, a computer, an OPC server) and the branches and
// leaves of the item browsers. Magenta is left out of them by the image lists.
#include "drivers/clients/opclink/pages/item_browsers.h"
#include "drivers/clients/opclink/pages/server_browser.h"
#include "platform/ui/bitmap_table.h"

namespace nx::opclink::pages {
namespace {

// Each picture is sixteen strings of sixteen characters, one character per pixel and one string
// per row, top row first. A string of another length, or a missing row, would no longer fill the
// 16 by 16 cell that the sizes in kBitmaps allow for it. M fills the surround that is to stay
// transparent, so it must not be used inside a shape that should look solid.
constexpr std::string_view kClosedBranch[] = {
    "MMMMMMMMMMMMMMMM", "MMMMMMMMMMMMMMMM", "MMkkkkkMMMMMMMMM", "MkYYYYYkMMMMMMMM",
    "kkkkkkkkkkkkkkMM", "kYYYYYYYYYYYYykM", "kYYYYYYYYYYYYykM", "kYYYYYYYYYYYYykM",
    "kYYYYYYYYYYYYykM", "kYYYYYYYYYYYYykM", "kYYYYYYYYYYYYykM", "kyyyyyyyyyyyyykM",
    "kkkkkkkkkkkkkkkM", "MMMMMMMMMMMMMMMM", "MMMMMMMMMMMMMMMM", "MMMMMMMMMMMMMMMM",
};
// Starts at the same left column and covers the same rows, 2 to 12, as the closed branch, so the
// picture does not jump when a node switches between the two.
constexpr std::string_view kOpenBranch[] = {
    "MMMMMMMMMMMMMMMM", "MMMMMMMMMMMMMMMM", "MMkkkkkMMMMMMMMM", "MkYYYYYkkkkkkMMM",
    "kYYYYYYYYYYYYkMM", "kYYYkkkkkkkkkkkk", "kYYkYYYYYYYYYYkM", "kYYkYYYYYYYYYYkM",
    "kYkYYYYYYYYYYkMM", "kYkYYYYYYYYYYkMM", "kkYYYYYYYYYYkMMM", "kkyyyyyyyyyykMMM",
    "kkkkkkkkkkkkMMMM", "MMMMMMMMMMMMMMMM", "MMMMMMMMMMMMMMMM", "MMMMMMMMMMMMMMMM",
};
constexpr std::string_view kLeaf[] = {
    "MMMMMMMMMMMMMMMM", "MMMkkkkkkkkMMMMM", "MMMkwwwwwwkkMMMM", "MMMkwwwwwwkwkMMM",
    "MMMkwbbbbwkkkkMM", "MMMkwwwwwwwwwkMM", "MMMkwbbbbbbbwkMM", "MMMkwwwwwwwwwkMM",
    "MMMkwbbbbbbbwkMM", "MMMkwwwwwwwwwkMM", "MMMkwbbbbbbbwkMM", "MMMkwwwwwwwwwkMM",
    "MMMkwbbbbbwwwkMM", "MMMkwwwwwwwwwkMM", "MMMkkkkkkkkkkkMM", "MMMMMMMMMMMMMMMM",
};
// Differs from kComputer only in the 6 by 4 block of the screen, C here and b there; a change to
// the outline of one belongs in the other too.
constexpr std::string_view kThisComputer[] = {
    "MMMMMMMMMMMMMMMM", "MMkkkkkkkkkkkkMM", "MMkwwwwwwwwwgkMM", "MMkwkkkkkkkkgkMM",
    "MMkwkCCCCCCkgkMM", "MMkwkCCCCCCkgkMM", "MMkwkCCCCCCkgkMM", "MMkwkCCCCCCkgkMM",
    "MMkwkkkkkkkkgkMM", "MMkggggggggggkMM", "MMkkkkkkkkkkkkMM", "MMMMMMkggkMMMMMM",
    "MMMMkkkggkkkMMMM", "MMMkwwwwwwwwgkMM", "MMMkkkkkkkkkkkMM", "MMMMMMMMMMMMMMMM",
};
constexpr std::string_view kRemoteRoot[] = {
    "MMMMMMMMMMMMMMMM", "MMMMMkkkkkkMMMMM", "MMMkkBBNNBBkkMMM", "MMkBBNNNNBBBBkMM",
    "MMkBNNNNNBBBBkMM", "MkBBNNNNBBBNNBkM", "MkBBBNNBBBNNNBkM", "MkBBBBNBBNNNNBkM",
    "MkBBBBBBBNNNNBkM", "MkBBBBBBBBNNBBkM", "MMkBBNNBBBNBBkMM", "MMkBBNNNBBBBBkMM",
    "MMMkkBNNBBBkkMMM", "MMMMMkkkkkkMMMMM", "MMMMMMMMMMMMMMMM", "MMMMMMMMMMMMMMMM",
};
constexpr std::string_view kNetwork[] = {
    "MMMMMMMMMMMMMMMM", "MMMMMMkkkkMMMMMM", "MMMMMMkRRkMMMMMM", "MMMMMMkRRkMMMMMM",
    "MMMMMMkkkkMMMMMM", "MMMMMMMkkMMMMMMM", "MMMMMMMkkMMMMMMM", "MMkkkkkkkkkkkkMM",
    "MMkkMMMMMMMMkkMM", "MMkkMMMMMMMMkkMM", "kkkkkkMMMMkkkkkk", "kRRRRkMMMMkRRRRk",
    "kRRRRkMMMMkRRRRk", "kkkkkkMMMMkkkkkk", "MMMMMMMMMMMMMMMM", "MMMMMMMMMMMMMMMM",
};
constexpr std::string_view kDomain[] = {
    "MMMMMMMMMMMMMMMM", "kkkkkkkMMMMMMMMM", "kbbbbbkMMMMMMMMM", "kbbbbbkMMMMMMMMM",
    "kkkkkkkMMMMMMMMM", "MMkkkMMMkkkkkkkM", "MMMkMMMMkbbbbbkM", "MMMkkkkkkbbbbbkM",
    "MMMkMMMMkkkkkkkM", "MMkkkkkkkMMkkkMM", "MMkbbbbbkMMMMMMM", "MMkbbbbbkMMMMMMM",
    "MMkkkkkkkMMMMMMM", "MMMMkkkMMMMMMMMM", "MMMMMMMMMMMMMMMM", "MMMMMMMMMMMMMMMM",
};
constexpr std::string_view kComputer[] = {
    "MMMMMMMMMMMMMMMM", "MMkkkkkkkkkkkkMM", "MMkwwwwwwwwwgkMM", "MMkwkkkkkkkkgkMM",
    "MMkwkbbbbbbkgkMM", "MMkwkbbbbbbkgkMM", "MMkwkbbbbbbkgkMM", "MMkwkbbbbbbkgkMM",
    "MMkwkkkkkkkkgkMM", "MMkggggggggggkMM", "MMkkkkkkkkkkkkMM", "MMMMMMkggkMMMMMM",
    "MMMMkkkggkkkMMMM", "MMMkwwwwwwwwgkMM", "MMMkkkkkkkkkkkMM", "MMMMMMMMMMMMMMMM",
};
constexpr std::string_view kServer[] = {
    "MMMMMMMMMMMMMMMM", "MMMMkkkkkkkkMMMM", "MMMMkwwwwwwgkMMM", "MMMMkwkkkkwgkMMM",
    "MMMMkwwwwwwgkMMM", "MMMMkwkkkkwgkMMM", "MMMMkwwwwwwgkMMM", "MMMMkwwwwwwgkMMM",
    "MMMMkwwNNwwgkMMM", "MMMMkwwNNwwgkMMM", "MMMMkwwwwwwgkMMM", "MMMMkwwwwwwgkMMM",
    "MMMMkggggggggkMM", "MMMMkkkkkkkkkkMM", "MMMMMMMMMMMMMMMM", "MMMMMMMMMMMMMMMM",
};

// Six cells of 16 pixels give the strip's width of 96. A picture's place in the list is its image
// index, so a new one goes at the end unless the indexes that select them change too.
constexpr nx::ui::PictureRows kServerNodeImages[] = {kThisComputer, kRemoteRoot, kNetwork, kDomain, kComputer, kServer};
// The order must match kClosedBranchImage, kOpenBranchImage and kLeafImage: the leaf, index 2,
// takes pixels 32 to 47 of the strip.
constexpr nx::ui::PictureRows kItemNodeImages[] = {kClosedBranch, kOpenBranch, kLeaf};
// Each entry joins a resource ID to a strip's size and its pictures. The width must grow by 16
// with each picture added.
constexpr nx::ui::BitmapDeclaration kBitmaps[] = {
    {kServerNodeBitmap, {96, 16}, kServerNodeImages},
    {kItemImages, {48, 16}, kItemNodeImages},
};
// Constructing this object is what hands over the table; nothing else here refers to it. The
// arrays are constexpr, so they are ready before its constructor runs, whatever the order of
// static initialisation between source files.
const nx::ui::BitmapTableRegistrar kBitmapTable{kBitmaps};

}  // namespace
}  // namespace nx::opclink::pages
