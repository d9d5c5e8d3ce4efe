#include "plugins/tablogger/ui/tool_bar_pictures.h"

#include <string_view>

#include "platform/ui/bitmap_table.h"

namespace nx::tablogger {
namespace {

// A green tick: the session's changes applied.
constexpr std::string_view kApplyPicture[] = {
    "................", "................", "..............n.", ".............nN.",
    "............nNn.", "...........nNn..", "..n.......nNn...", ".nNn.....nNn....",
    "..nNn...nNn.....", "...nNn.nNn......", "....nNnNn.......", ".....nNn........",
    "......n.........", "................", "................", "................",
};

// A sheet with a green plus: a new log group.
constexpr std::string_view kAddPicture[] = {
    "................", ".kkkkkkkk.......", ".kwwwwwwkk......", ".kwwwwwwkwk.....",
    ".kwwwwwwkkkk....", ".kwwwwwwwwwk....", ".kwwwwwwwwwk....", ".kwwwwwwwnnnn...",
    ".kwwwwwwwnNNn...", ".kwwwwwnnnNNnnn.", ".kwwwwwnNNNNNNn.", ".kwwwwwnNNNNNNn.",
    ".kkkkkknnnNNnnn.", ".......nnNNn....", ".........nnnn...", "................",
};

// Two sheets, one over the other: a copy of the log group.
constexpr std::string_view kCopyPicture[] = {
    "................", "kkkkkkk.........", "kwwwwwk.........", "kwcccwk.........",
    "kwwwwwkkkkkkk...", "kwcccwkwwwwwk...", "kwwwwwkwcccwk...", "kwcccwkwwwwwk...",
    "kwwwwwkwcccwk...", "kkkkkkkwwwwwk...", "......kwcccwk...", "......kwwwwwk...",
    "......kwcccwk...", "......kwwwwwk...", "......kkkkkkk...", "................",
};

// A sheet with a red bar: the log group removed.
constexpr std::string_view kRemovePicture[] = {
    "................", ".kkkkkkkk.......", ".kwwwwwwkk......", ".kwwwwwwkwk.....",
    ".kwwwwwwkkkk....", ".kwwwwwwwwwk....", ".kwwwwwwwwwk....", ".kwwwwwwwwwk....",
    ".kwwwwwrrrrrrrr.", ".kwwwwwrRRRRRRr.", ".kwwwwwrRRRRRRr.", ".kwwwwwrrrrrrrr.",
    ".kwwwwwwwwwk....", ".kwwwwwwwwwk....", ".kkkkkkkkkkk....", "................",
};

constexpr nx::ui::PictureRows kToolBarPictures[] = {kApplyPicture, kAddPicture, kCopyPicture, kRemovePicture};
constexpr nx::ui::BitmapDeclaration kBitmaps[] = {{kToolBarBitmap, {kToolBarImageWidth * 4, 16}, kToolBarPictures}};
const nx::ui::BitmapTableRegistrar kBitmapTable{kBitmaps};

}  // namespace
}  // namespace nx::tablogger
