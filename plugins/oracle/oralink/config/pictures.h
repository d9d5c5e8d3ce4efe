// The pictures of the configuration window, drawn as text for the bitmap table
// (platform/ui/bitmap_table.h): the toolbar's buttons of 18 by 16 on the button face ('.');
// the tree's images of 18 by 16 (a kind's branch, a MOC and an MES connection) and the list's
// of 14 by 14 (a MOC and an MES item) on the image lists' magenta ('M'); and the window's
// icon of 32 by 32. A connection is a database drum and an item a tag label, blue for MOC
// and green for MES; a yellow spark marks the commands that make a new one.
#pragma once

#include <string_view>

namespace nx::oralink::config {

// One row a line, so that the pictures read as they show.
// clang-format off
inline constexpr std::string_view kNewMesConnectionPicture[] = {
    "..Y...............",
    "Y.Y.Y...kkkkkk....",
    ".YYY..kkNNNNNNkk..",
    "Y.Y.YkNNNNNNNNNNk.",
    "..Y..kkNNNNNNNNkk.",
    ".....knnkkkkkknnk.",
    ".....kNnnnnnnnnnk.",
    ".....kNnnnnnnnnnk.",
    ".....kNnnnnnnnnnk.",
    ".....kNnnnnnnnnnk.",
    ".....kNnnnnnnnnnk.",
    ".....kNnnnnnnnnnk.",
    ".....kNnnnnnnnnnk.",
    "......kknnnnnnkk..",
    "........kkkkkk....",
    "..................",
};

// The tag is the list's MES item picture moved four columns right and two rows down: the white
// pixel of its hole goes from column 5, row 6 there to column 9, row 8 here. The move frees the
// top left corner for the spark, so a change to the tag's shape has to be made in both pictures.
inline constexpr std::string_view kNewMesItemPicture[] = {
    "..Y...............",
    "Y.Y.Y.............",
    ".YYY..............",
    "Y.Y.Y.............",
    "..Y.....kkkkkkkkk.",
    ".......kNNNNNNNNk.",
    "......kNnnnnnnnnk.",
    ".....kNnnknnnnnnk.",
    ".....kNnkwknnnnnk.",
    ".....kNnnknnnnnnk.",
    "......knnnnnnnnnk.",
    ".......knnnnnnnnk.",
    "........kkkkkkkkk.",
    "..................",
    "..................",
    "..................",
};

// Pixel for pixel the drum and spark of the MES button, with 'B' and 'b' in place of 'N' and 'n'.
// The drum sits two columns further right than in the tree's picture, starting at column 5,
// because the spark takes columns 0 to 4.
inline constexpr std::string_view kNewMocConnectionPicture[] = {
    "..Y...............",
    "Y.Y.Y...kkkkkk....",
    ".YYY..kkBBBBBBkk..",
    "Y.Y.YkBBBBBBBBBBk.",
    "..Y..kkBBBBBBBBkk.",
    ".....kbbkkkkkkbbk.",
    ".....kBbbbbbbbbbk.",
    ".....kBbbbbbbbbbk.",
    ".....kBbbbbbbbbbk.",
    ".....kBbbbbbbbbbk.",
    ".....kBbbbbbbbbbk.",
    ".....kBbbbbbbbbbk.",
    ".....kBbbbbbbbbbk.",
    "......kkbbbbbbkk..",
    "........kkkkkk....",
    "..................",
};

// Differs from the MES item button in the two tag colours alone. The spark and the tag share row
// 4, where the spark's last pixel is in column 2 and the tag's top edge begins at column 8.
inline constexpr std::string_view kNewMocItemPicture[] = {
    "..Y...............",
    "Y.Y.Y.............",
    ".YYY..............",
    "Y.Y.Y.............",
    "..Y.....kkkkkkkkk.",
    ".......kBBBBBBBBk.",
    "......kBbbbbbbbbk.",
    ".....kBbbkbbbbbbk.",
    ".....kBbkwkbbbbbk.",
    ".....kBbbkbbbbbbk.",
    "......kbbbbbbbbbk.",
    ".......kbbbbbbbbk.",
    "........kkkkkkkkk.",
    "..................",
    "..................",
    "..................",
};

// A small dialog: a title bar, grey labels on the left and two framed fields on the right, in rows
// 5 to 7 and 9 to 11. It has no spark, since the command opens an object that already exists, and
// no kind's drum or tag, since it serves both kinds.
inline constexpr std::string_view kPropertiesPicture[] = {
    "..................",
    ".kkkkkkkkkkkkkkkk.",
    ".kbbbbbbbbbbbbbbk.",
    ".kkkkkkkkkkkkkkkk.",
    ".kwwwwwwwwwwwwwwk.",
    ".kwgggwkkkkkkkkwk.",
    ".kwwwwwkwwwwwwkwk.",
    ".kwgggwkkkkkkkkwk.",
    ".kwwwwwwwwwwwwwwk.",
    ".kwgggwkkkkkkkkwk.",
    ".kwwwwwkwwwwwwkwk.",
    ".kwgggwkkkkkkkkwk.",
    ".kwwwwwwwwwwwwwwk.",
    ".kggggggggggggggk.",
    ".kkkkkkkkkkkkkkkk.",
    "..................",
};

// The scissors are symmetrical: column c mirrors column 17 - c, so the blade tips are at 5 and 12.
// An edit on one side needs its twin on the other.
inline constexpr std::string_view kCutPicture[] = {
    "..................",
    ".....k......k.....",
    ".....k......k.....",
    ".....kk....kk.....",
    "......k....k......",
    "......kk..kk......",
    ".......k..k.......",
    ".......kkkk.......",
    "........kk........",
    ".......rrrr.......",
    "....rrrr..rrrr....",
    "...r..r....r..r...",
    "...r..r....r..r...",
    "...r..r....r..r...",
    "....rr......rr....",
    "..................",
};

// The front sheet reaches the last column and the last row, with no margin there. In the toolbar's
// strip the images stand side by side, and what keeps this one apart from the next is the empty
// first column of the paste picture.
inline constexpr std::string_view kCopyPicture[] = {
    "..................",
    ".kkkkkkkk.........",
    ".kwwwwwwkk........",
    ".kwbbbbwkwk.......",
    ".kwwwwwwkkkk......",
    ".kwbbbbkkkkkkkk...",
    ".kwwwwwkwwwwwwkk..",
    ".kwbbbbkwbbbbwkwk.",
    ".kwwwwwkwwwwwwkkkk",
    ".kwbbbbkwbbbbbbbwk",
    ".kwwwwwkwwwwwwwwwk",
    ".kkkkkkkwbbbbbbbwk",
    ".......kwwwwwwwwwk",
    ".......kwbbbbbbbwk",
    ".......kwwwwwwwwwk",
    ".......kkkkkkkkkkk",
};

// The sheet in front of the clipboard also runs to the last column, in rows 7 to 14. The delete
// picture that follows in the strip starts with three empty columns, so the two do not touch.
inline constexpr std::string_view kPastePicture[] = {
    "..................",
    "......kkkkk.......",
    "..kkkkgwwwgkkkk...",
    ".kyyykgggggkyyyk..",
    ".kyyykkkkkkkyyyk..",
    ".kyyyyyyyyyyyyyk..",
    ".kyyyyyykkkkkkkkk.",
    ".kyyyyyykwwwwwwkwk",
    ".kyyyyyykwbbbbwkkk",
    ".kyyyyyykwwwwwwwwk",
    ".kyyyyyykwbbbbbbwk",
    ".kyyyyyykwwwwwwwwk",
    ".kyyyyyykwbbbbbbwk",
    ".kkkkkkkkwwwwwwwwk",
    "........kkkkkkkkkk",
    "..................",
};

// The cross is the same upside down: row r equals row 15 - r, as rows 2 and 13 show. The 'R' core
// is edged with 'r' on both sides.
inline constexpr std::string_view kDeletePicture[] = {
    "..................",
    "..................",
    "...rr........rr...",
    "...rRr......rRr...",
    "....rRr....rRr....",
    ".....rRr..rRr.....",
    "......rRrrRr......",
    ".......rRRr.......",
    ".......rRRr.......",
    "......rRrrRr......",
    ".....rRr..rRr.....",
    "....rRr....rRr....",
    "...rRr......rRr...",
    "...rr........rr...",
    "..................",
    "..................",
};

// The first picture on magenta: from here on the space around the shape is 'M' and not '.',
// because the image lists take magenta as their background. One folder stands for the branch of
// either kind, so it uses neither kind's colour. It must stay at index 0 of the tree's strip.
inline constexpr std::string_view kBranchPicture[] = {
    "MMMMMMMMMMMMMMMMMM",
    "MMMMMMMMMMMMMMMMMM",
    "MMMkkkkkkMMMMMMMMM",
    "MMkYYYYYYkkkkkkkMM",
    "MMkYwwwwwwwwwwwYkM",
    "MMkYwYYYYYYYYYYYkM",
    "MMkYYYYYYYYYYYYYkM",
    "MMkYYYYYYYYYYYYYkM",
    "MMkYYYYYYYYYYYYYkM",
    "MMkYYYYYYYYYYYYYkM",
    "MMkYYYYYYYYYYYYYkM",
    "MMkYYYYYYYYYYYYYkM",
    "MMkyyyyyyyyyyyyykM",
    "MMkkkkkkkkkkkkkkkM",
    "MMMMMMMMMMMMMMMMMM",
    "MMMMMMMMMMMMMMMMMM",
};

// Image 1 of the tree. The drum fills rows 1 to 14 and columns 3 to 14, which leaves a margin on
// every side. The toolbar's button and the window's icon repeat this shape, so the three should
// change together.
inline constexpr std::string_view kMocConnectionPicture[] = {
    "MMMMMMMMMMMMMMMMMM",
    "MMMMMMkkkkkkMMMMMM",
    "MMMMkkBBBBBBkkMMMM",
    "MMMkBBBBBBBBBBkMMM",
    "MMMkkBBBBBBBBkkMMM",
    "MMMkbbkkkkkkbbkMMM",
    "MMMkBbbbbbbbbbkMMM",
    "MMMkBbbbbbbbbbkMMM",
    "MMMkBbbbbbbbbbkMMM",
    "MMMkBbbbbbbbbbkMMM",
    "MMMkBbbbbbbbbbkMMM",
    "MMMkBbbbbbbbbbkMMM",
    "MMMkBbbbbbbbbbkMMM",
    "MMMMkkbbbbbbkkMMMM",
    "MMMMMMkkkkkkMMMMMM",
    "MMMMMMMMMMMMMMMMMM",
};

// Image 2 of the tree: the MOC drum with 'N' and 'n' for 'B' and 'b'. The outline is the same, so
// a connection's kind shows by colour alone.
inline constexpr std::string_view kMesConnectionPicture[] = {
    "MMMMMMMMMMMMMMMMMM",
    "MMMMMMkkkkkkMMMMMM",
    "MMMMkkNNNNNNkkMMMM",
    "MMMkNNNNNNNNNNkMMM",
    "MMMkkNNNNNNNNkkMMM",
    "MMMknnkkkkkknnkMMM",
    "MMMkNnnnnnnnnnkMMM",
    "MMMkNnnnnnnnnnkMMM",
    "MMMkNnnnnnnnnnkMMM",
    "MMMkNnnnnnnnnnkMMM",
    "MMMkNnnnnnnnnnkMMM",
    "MMMkNnnnnnnnnnkMMM",
    "MMMkNnnnnnnnnnkMMM",
    "MMMMkknnnnnnkkMMMM",
    "MMMMMMkkkkkkMMMMMM",
    "MMMMMMMMMMMMMMMMMM",
};

// Image 0 of the list. The rows here are 14 characters and not 18, and there are 14 of them, to
// fit the list's smaller image size.
inline constexpr std::string_view kMocItemPicture[] = {
    "MMMMMMMMMMMMMM",
    "MMMMMMMMMMMMMM",
    "MMMMkkkkkkkkkM",
    "MMMkBBBBBBBBkM",
    "MMkBbbbbbbbbkM",
    "MkBbbkbbbbbbkM",
    "MkBbkwkbbbbbkM",
    "MkBbbkbbbbbbkM",
    "MMkbbbbbbbbbkM",
    "MMMkbbbbbbbbkM",
    "MMMMkkkkkkkkkM",
    "MMMMMMMMMMMMMM",
    "MMMMMMMMMMMMMM",
    "MMMMMMMMMMMMMM",
};

// Image 1 of the list, the MOC tag in the MES colours. The window's icon carries this same tag.
inline constexpr std::string_view kMesItemPicture[] = {
    "MMMMMMMMMMMMMM",
    "MMMMMMMMMMMMMM",
    "MMMMkkkkkkkkkM",
    "MMMkNNNNNNNNkM",
    "MMkNnnnnnnnnkM",
    "MkNnnknnnnnnkM",
    "MkNnkwknnnnnkM",
    "MkNnnknnnnnnkM",
    "MMknnnnnnnnnkM",
    "MMMknnnnnnnnkM",
    "MMMMkkkkkkkkkM",
    "MMMMMMMMMMMMMM",
    "MMMMMMMMMMMMMM",
    "MMMMMMMMMMMMMM",
};

// The tree's MOC drum at double size, each pixel becoming a block of two by two: its top edge in
// row 1, columns 6 to 11, fills rows 1 and 2, columns 8 to 19 here. The list's MES tag lies over
// the lower right at its own size, moved 15 columns right and 16 rows down, so it stands out two
// columns beyond the drum.
inline constexpr std::string_view kIconPicture[] = {
    "MMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMM",
    "MMMMMMMMkkkkkkkkkkkkMMMMMMMMMMMM",
    "MMMMMMMMkkkkkkkkkkkkMMMMMMMMMMMM",
    "MMMMkkkkBBBBBBBBBBBBkkkkMMMMMMMM",
    "MMMMkkkkBBBBBBBBBBBBkkkkMMMMMMMM",
    "MMkkBBBBBBBBBBBBBBBBBBBBkkMMMMMM",
    "MMkkBBBBBBBBBBBBBBBBBBBBkkMMMMMM",
    "MMkkkkBBBBBBBBBBBBBBBBkkkkMMMMMM",
    "MMkkkkBBBBBBBBBBBBBBBBkkkkMMMMMM",
    "MMkkbbbbkkkkkkkkkkkkbbbbkkMMMMMM",
    "MMkkbbbbkkkkkkkkkkkkbbbbkkMMMMMM",
    "MMkkBBbbbbbbbbbbbbbbbbbbkkMMMMMM",
    "MMkkBBbbbbbbbbbbbbbbbbbbkkMMMMMM",
    "MMkkBBbbbbbbbbbbbbbbbbbbkkMMMMMM",
    "MMkkBBbbbbbbbbbbbbbbbbbbkkMMMMMM",
    "MMkkBBbbbbbbbbbbbbbbbbbbkkMMMMMM",
    "MMkkBBbbbbbbbbbbbbbbbbbbkkMMMMMM",
    "MMkkBBbbbbbbbbbbbbbbbbbbkkMMMMMM",
    "MMkkBBbbbbbbbbbbbbbkkkkkkkkkMMMM",
    "MMkkBBbbbbbbbbbbbbkNNNNNNNNkMMMM",
    "MMkkBBbbbbbbbbbbbkNnnnnnnnnkMMMM",
    "MMkkBBbbbbbbbbbbkNnnknnnnnnkMMMM",
    "MMkkBBbbbbbbbbbbkNnkwknnnnnkMMMM",
    "MMkkBBbbbbbbbbbbkNnnknnnnnnkMMMM",
    "MMkkBBbbbbbbbbbbbknnnnnnnnnkMMMM",
    "MMMMkkkkbbbbbbbbbbknnnnnnnnkMMMM",
    "MMMMkkkkbbbbbbbbbbbkkkkkkkkkMMMM",
    "MMMMMMMMkkkkkkkkkkkkMMMMMMMMMMMM",
    "MMMMMMMMkkkkkkkkkkkkMMMMMMMMMMMM",
    "MMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMM",
    "MMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMM",
    "MMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMM",
};

// clang-format on

}  // namespace nx::oralink::config
