// The client's bitmaps: the images of its trees' nodes (one 16-pixel image per node kind,
// the image index being the kind), the picture of its confirmation dialog and the buttons of
// its main window's tool bar. Tree images leave out magenta ('M'), the mask colour of their
// image lists; the tool bar and the dialog's picture leave out the button face ('.').
#include <iterator>
#include <string_view>

#include "platform/ui/bitmap_table.h"

namespace {

// One row a line, so that the pictures read as they show.
// clang-format off
constexpr std::string_view kComputer[] = {
    "MMMMMMMMMMMMMMMM",
    "MkkkkkkkkkkkkkkM",
    "MkCCCCCCCCCCCCkM",
    "MkCwwwwwwwwwwCkM",
    "MkCCCCCCCCCCCCkM",
    "MkCCCCCCCCCCCCkM",
    "MkCCCCCCCCCCCCkM",
    "MkCCCCCCCCCCCCkM",
    "MkCCCCCCCCCCCCkM",
    "MkCCCCCCCCCCCCkM",
    "MkCCCCCCCCCCCCkM",
    "MkkkkkkkkkkkkkkM",
    "MMMMMMMgMMMMMMMM",
    "MMMMgggggggMMMMM",
    "MMMMgggggggMMMMM",
    "MMMMMMMMMMMMMMMM",
};

// Image 1 in all three tree strips. The corners are 'M', so the disc shows without a square around
// it.
constexpr std::string_view kNetwork[] = {
    "MMMMMMMMMMMMMMMM",
    "MMMMkkkkkkkkMMMM",
    "MMMkkBBBBBBkkMMM",
    "MMkBBnnBBBBBBkMM",
    "MkkBnnnnBBBBBkkM",
    "MkBBBnnBBBBBBBkM",
    "MkBBBBBBBBBBBBkM",
    "MkBBBBBBBBBBBBkM",
    "MkBBBBBBBnnBBBkM",
    "MkBBBBBBBnnnBBkM",
    "MkBBnnBBBBnBBBkM",
    "MkkBnBBBBnBBBkkM",
    "MMkBBBBBBBBBBkMM",
    "MMMkkBBBBBBkkMMM",
    "MMMMkkkkkkkkMMMM",
    "MMMMMMMMMMMMMMMM",
};

// Image 2 in all three tree strips. The 'b' lines enter at the top left edge and leave at the
// bottom right one, which makes the box look like a link in a longer cable.
constexpr std::string_view kProvider[] = {
    "bbbbMMMMMMMMMMMM",
    "MMMbMMMMMMMMMMMM",
    "MMMbMMMMMMMMMMMM",
    "MMMbMMMMMMMMMMMM",
    "MMMbMMMMMMMMMMMM",
    "kkkkkkkkkkkkkkkk",
    "kggggggggggggggk",
    "kgNNgNNgNNgNNggk",
    "kgNNgNNgNNgNNggk",
    "kggggggggggggggk",
    "kkkkkkkkkkkkkkkk",
    "MMMMMMMMMMMMbMMM",
    "MMMMMMMMMMMMbMMM",
    "MMMMMMMMMMMMbMMM",
    "MMMMMMMMMMMMbMMM",
    "MMMMMMMMMMMMbbbb",
};

// Image 3 in all three tree strips: three screens joined by 'b' lines. The lower screen is drawn
// between the lines, which meet its frame in row 10.
constexpr std::string_view kDomain[] = {
    "kkkkkkkMMkkkkkkk",
    "kCCCCCkMMkCCCCCk",
    "kCCCCCkMMkCCCCCk",
    "kCCCCCkMMkCCCCCk",
    "kCCCCCkMMkCCCCCk",
    "kkkkkkkMMkkkkkkk",
    "MMMbMMMMMMMMbMMM",
    "MMMbMMMMMMMMbMMM",
    "MMMbkkkkkkkkbMMM",
    "MMMbkCCCCCCkbMMM",
    "MMMbbCCCCCCbbMMM",
    "MMMMkCCCCCCkMMMM",
    "MMMMkCCCCCCkMMMM",
    "MMMMkkkkkkkkMMMM",
    "MMMMMMMgMMMMMMMM",
    "MMMMMggggggMMMMM",
};

// Image 4 in all three tree strips. It is kComputer begun one row higher and with one screen row
// less, which leaves rows 13 to 15 for the 'b' cable below the stand.
constexpr std::string_view kNetworkComputer[] = {
    "MkkkkkkkkkkkkkkM",
    "MkCCCCCCCCCCCCkM",
    "MkCwwwwwwwwwwCkM",
    "MkCCCCCCCCCCCCkM",
    "MkCCCCCCCCCCCCkM",
    "MkCCCCCCCCCCCCkM",
    "MkCCCCCCCCCCCCkM",
    "MkCCCCCCCCCCCCkM",
    "MkCCCCCCCCCCCCkM",
    "MkkkkkkkkkkkkkkM",
    "MMMMMMMgMMMMMMMM",
    "MMMMgggggggMMMMM",
    "MMMMgggggggMMMMM",
    "MMMMMMMMbMMMMMMM",
    "MMMMMMMMbMMMMMMM",
    "bbbbbbbbbbbbbbbb",
};

// Image 5 in all three tree strips and also the filler at 9 in kBrowseImages, so an edit here
// shows in four places. kDisconnectedServer and kSourceServer repeat this shape by hand and have
// to be edited along with it.
constexpr std::string_view kServer[] = {
    "MMMMkkkkkkkkMMMM",
    "MMMMkwwwwwwkMMMM",
    "MMMMkwggggwkMMMM",
    "MMMMkwwwwwwkMMMM",
    "MMMMkwggggwkMMMM",
    "MMMMkwwwwwwkMMMM",
    "MMMMkwggggwkMMMM",
    "MMMMkwwwwwwkMMMM",
    "MMMMkwwwwwwkMMMM",
    "MMMMkwwwwwwkMMMM",
    "MMMMkwwwwwwkMMMM",
    "MMMMkwwwwNNkMMMM",
    "MMMMkwwwwNNkMMMM",
    "MMMMkwwwwwwkMMMM",
    "MMMMkwwwwwwkMMMM",
    "MMMMkkkkkkkkMMMM",
};

// kServer's outline with the 'w' areas turned to '.' and a cross of 'R' over rows 8 to 14. Tree
// strips mask only 'M', so '.' is painted here in the button face colour; writing 'M' instead
// would let the tree's background show through the case.
constexpr std::string_view kDisconnectedServer[] = {
    "MMMMkkkkkkkkMMMM",
    "MMMMk......kMMMM",
    "MMMMk.gggg.kMMMM",
    "MMMMk......kMMMM",
    "MMMMk.gggg.kMMMM",
    "MMMMk......kMMMM",
    "MMMMk.gggg.kMMMM",
    "MMMMk......kMMMM",
    "MMMMkR.....RMMMM",
    "MMMMk.R...RkMMMM",
    "MMMMk..R.R.kMMMM",
    "MMMMk...RggkMMMM",
    "MMMMk..R.RgkMMMM",
    "MMMMk.R...RkMMMM",
    "MMMMkR.....RMMMM",
    "MMMMkkkkkkkkMMMM",
};

// The plain folder of the browse panes, images 6 and 10 there. The other folder pictures keep this
// outline in rows 3 to 14, so folders of different kinds line up in a tree.
constexpr std::string_view kBranch[] = {
    "MMMMMMMMMMMMMMMM",
    "MMMMMMMMMMMMMMMM",
    "MMMMMMMMMMMMMMMM",
    "MkkkkkMMMMMMMMMM",
    "kYYYYYkMMMMMMMMM",
    "kkkkkkkkkkkkkkkk",
    "kwwwwwwwwwwwwwwk",
    "kYYYYYYYYYYYYYYk",
    "kYYYYYYYYYYYYYYk",
    "kYYYYYYYYYYYYYYk",
    "kYYYYYYYYYYYYYYk",
    "kYYYYYYYYYYYYYYk",
    "kYYYYYYYYYYYYYYk",
    "kyyyyyyyyyyyyyyk",
    "kkkkkkkkkkkkkkkk",
    "MMMMMMMMMMMMMMMM",
};

// Image 7 of both panes' strips, though only the browse panes have a node of that kind. The left
// side tapers to a point in rows 7 and 8, like a tag.
constexpr std::string_view kLeaf[] = {
    "MMMMMMMMMMMMMMMM",
    "MMMMMMMMMMMMMMMM",
    "MMMMMMMMMMMMMMMM",
    "MMMMMMMMMMMMMMMM",
    "MMMMkkkkkkkkkkkM",
    "MMMkBkBBBBBBBBkM",
    "MMkBBkBBwwwwwBkM",
    "MkBBBkwBBBBBBBkM",
    "MkBBBkwBBBBBBBkM",
    "MMkBBkBBwwwwBBkM",
    "MMMkBkBBBBBBBBkM",
    "MMMMkkkkkkkkkkkM",
    "MMMMMMMMMMMMMMMM",
    "MMMMMMMMMMMMMMMM",
    "MMMMMMMMMMMMMMMM",
    "MMMMMMMMMMMMMMMM",
};

// Image 11 of the browse strip but 13 of the DX server strip. The small computer covers the
// folder's face completely; an 'M' inside the outline would make a hole.
constexpr std::string_view kCustomMachines[] = {
    "MMMMMMMMMMMMMMMM",
    "MMMMMMMMMMMMMMMM",
    "MMMMMMMMMMMMMMMM",
    "MkkkkkMMMMMMMMMM",
    "kYYYYYkMMMMMMMMM",
    "kkkkkkkkkkkkkkkk",
    "kwwwwwkkkkkkkkwk",
    "kYYYYYkCCCCCCkYk",
    "kYYYYYkCCCCCCkYk",
    "kYYYYYkCCCCCCkYk",
    "kYYYYYkCCCCCCkYk",
    "kYYYYYkkkkkkkkYk",
    "kYYYYYYYkkkkYYYk",
    "kyyyyyyyyyyyyyyk",
    "kkkkkkkkkkkkkkkk",
    "MMMMMMMMMMMMMMMM",
};

// Image 12 of the browse strip and 14 of the DX server strip. This is kComputer with a mark of 'R'
// at the top right, which uses row 0 and overwrites part of the frame; the remaining rows are the
// same, so the two should change together.
constexpr std::string_view kCustomMachine[] = {
    "MMMMMMMMMMMMRMMM",
    "MkkkkkkkkkkRRRkM",
    "MkCCCCCCCCRRRRRM",
    "MkCwwwwwwwwRRRkM",
    "MkCCCCCCCCCCRCkM",
    "MkCCCCCCCCCCCCkM",
    "MkCCCCCCCCCCCCkM",
    "MkCCCCCCCCCCCCkM",
    "MkCCCCCCCCCCCCkM",
    "MkCCCCCCCCCCCCkM",
    "MkCCCCCCCCCCCCkM",
    "MkkkkkkkkkkkkkkM",
    "MMMMMMMgMMMMMMMM",
    "MMMMgggggggMMMMM",
    "MMMMgggggggMMMMM",
    "MMMMMMMMMMMMMMMM",
};

// Image 8 of the DX server strip: kBranch's folder with a narrow server set into the right half of
// its face.
constexpr std::string_view kSourceServersFolder[] = {
    "MMMMMMMMMMMMMMMM",
    "MMMMMMMMMMMMMMMM",
    "MMMMMMMMMMMMMMMM",
    "MkkkkkMMMMMMMMMM",
    "kYYYYYkMMMMMMMMM",
    "kkkkkkkkkkkkkkkk",
    "kwwwwwwwwkkkkkwk",
    "kYYYYYYYYkwwwkYk",
    "kYYYYYYYYkwwwkYk",
    "kYYYYYYYYkwwwkYk",
    "kYYYYYYYYkwwwkYk",
    "kYYYYYYYYkwwNkYk",
    "kYYYYYYYYkwwwkYk",
    "kyyyyyyyykkkkkyk",
    "kkkkkkkkkkkkkkkk",
    "MMMMMMMMMMMMMMMM",
};

// Image 9 of the DX server strip. kServer's case is moved four columns to the left to make room
// for the arrow in columns 9 to 14, which points away from the server.
constexpr std::string_view kSourceServer[] = {
    "kkkkkkkkMMMMMMMM",
    "kwwwwwwkMMMMMMMM",
    "kwggggwkMMMMMMMM",
    "kwwwwwwkMMMMMMMM",
    "kwggggwkMMMMMMMM",
    "kwwwwwwkMMMMnMMM",
    "kwggggwkMMMMMnMM",
    "kwwwwwwkMnnnnnnM",
    "kwwwwwwkMMMMMnMM",
    "kwwwwwwkMMMMnMMM",
    "kwwwwwwkMMMMMMMM",
    "kwwwwNNkMMMMMMMM",
    "kwwwwNNkMMMMMMMM",
    "kwwwwwwkMMMMMMMM",
    "kwwwwwwkMMMMMMMM",
    "kkkkkkkkMMMMMMMM",
};

// Image 10 of the DX server strip: kBranch's folder with a two-headed arrow across rows 7 to 11.
constexpr std::string_view kConnectionsFolder[] = {
    "MMMMMMMMMMMMMMMM",
    "MMMMMMMMMMMMMMMM",
    "MMMMMMMMMMMMMMMM",
    "MkkkkkMMMMMMMMMM",
    "kYYYYYkMMMMMMMMM",
    "kkkkkkkkkkkkkkkk",
    "kwwwwwwwwwwwwwwk",
    "kYYYYYbYYbYYYYYk",
    "kYYYYbYYYYbYYYYk",
    "kYYYbbbbbbbbYYYk",
    "kYYYYbYYYYbYYYYk",
    "kYYYYYbYYbYYYYYk",
    "kYYYYYYYYYYYYYYk",
    "kyyyyyyyyyyyyyyk",
    "kkkkkkkkkkkkkkkk",
    "MMMMMMMMMMMMMMMM",
};

// Image 11 of the DX server strip. The line leaves the upper box at its bottom, turns right in row
// 11 and ends in an arrow head at the lower box, so the picture reads from upper left to lower
// right.
constexpr std::string_view kConnection[] = {
    "MMMMMMMMMMMMMMMM",
    "kkkkkkMMMMMMMMMM",
    "kwwwwkMMMMMMMMMM",
    "kwNwwkMMMMMMMMMM",
    "kwwwwkMMMMMMMMMM",
    "kwwwwkMMMMMMMMMM",
    "kkkkkkMMMMMMMMMM",
    "MMMbMMMMMMMMMMMM",
    "MMMbMMMMMMMMMMMM",
    "MMMbMMMbMMkkkkkk",
    "MMMbMMMMbMkwwwwk",
    "MMMbbbbbbbkwwNwk",
    "MMMMMMMMbMkwwwwk",
    "MMMMMMMbMMkwwwwk",
    "MMMMMMMMMMkkkkkk",
    "MMMMMMMMMMMMMMMM",
};

// Image 12 of the DX server strip. It has the folder outline but uses 'y' where the pane's other
// folders have 'Y', which is what tells it apart from them.
constexpr std::string_view kPathFolder[] = {
    "MMMMMMMMMMMMMMMM",
    "MMMMMMMMMMMMMMMM",
    "MMMMMMMMMMMMMMMM",
    "MkkkkkMMMMMMMMMM",
    "kyyyyykMMMMMMMMM",
    "kkkkkkkkkkkkkkkk",
    "kwwwwwwwwwwwwwwk",
    "kyyyyyyyyyyyyyyk",
    "kyyyyyyyyyyyyyyk",
    "kyyyyyyyyyyyyyyk",
    "kyyyyyyyyyyyyyyk",
    "kyyyyyyyyyyyyyyk",
    "kyyyyyyyyyyyyyyk",
    "kkkkkkkkkkkkkkkk",
    "kkkkkkkkkkkkkkkk",
    "MMMMMMMMMMMMMMMM",
};

// Tool bar image 0. Button pictures have 15 rows instead of the trees' 16 and use '.' as their
// background. The plus sign of 'n' lies over the computer's right edge.
constexpr std::string_view kAddMachineButton[] = {
    "................",
    "kkkkkkkkkkkknn..",
    "kCCCCCCCCCCknn..",
    "kCCCCCCCCCnnnnnn",
    "kCCCCCCCCCnnnnnn",
    "kCCCCCCCCCCknn..",
    "kCCCCCCCCCCknn..",
    "kCCCCCCCCCCknn..",
    "kCCCCCCCCCCk....",
    "kkkkkkkkkkkk....",
    ".....g..........",
    "..gggggggg......",
    "..gggggggg......",
    "................",
    "................",
};

// Tool bar image 1. Each arm of the cross is an 'R' with an 'r' to its right; where the arms meet
// in row 7 a single pair remains.
constexpr std::string_view kRemoveButton[] = {
    "................",
    "................",
    "..Rr........Rr..",
    "...Rr......Rr...",
    "....Rr....Rr....",
    ".....Rr..Rr.....",
    "......RrRr......",
    ".......Rr.......",
    "......RrRr......",
    ".....Rr..Rr.....",
    "....Rr....Rr....",
    "...Rr......Rr...",
    "..Rr........Rr..",
    "................",
    "................",
};

// Tool bar image 2: a sheet with four lines, each a short 'b' mark followed by a longer 'k' bar.
// It uses all 15 rows, so nothing can be added above or below it.
constexpr std::string_view kPropertiesButton[] = {
    "..kkkkkkkkkkkk..",
    "..kwwwwwwwwwwk..",
    "..kwwwwwwwwwwk..",
    "..kwbbwkkkkkwk..",
    "..kwwwwwwwwwwk..",
    "..kwwwwwwwwwwk..",
    "..kwbbwkkkkkwk..",
    "..kwwwwwwwwwwk..",
    "..kwwwwwwwwwwk..",
    "..kwbbwkkkkkwk..",
    "..kwwwwwwwwwwk..",
    "..kwwwwwwwwwwk..",
    "..kwbbwkkkkkwk..",
    "..kwwwwwwwwwwk..",
    "..kkkkkkkkkkkk..",
};

// Tool bar image 3: one box with two others branching off it, like a small tree.
constexpr std::string_view kConfigurationViewButton[] = {
    "kkkkk...........",
    "kYYYk...........",
    "kYYYk...........",
    "kkkkk...........",
    "..k....kkkkkkk..",
    "..k....kwwwwwk..",
    "..kkkkkkwwwwwk..",
    "..k....kkkkkkk..",
    "..k.............",
    "..k....kkkkkkk..",
    "..k....kwwwwwk..",
    "..kkkkkkwwwwwk..",
    "..k....kkkkkkk..",
    "................",
    "................",
};

// Tool bar image 4: a curve of 'N' on a framed screen. The frame takes 14 rows, and the last row
// is background that keeps the picture at the common height of 15.
constexpr std::string_view kMonitorViewButton[] = {
    "gggggggggggggggg",
    "gkkkkkkkkkkkkkkg",
    "gkkkkkkkkkkkkkkg",
    "gkkkkkkkkkkNkkkg",
    "gkkkkkkNkkNNNkkg",
    "gkkkkkkNNNNkNkNg",
    "gkkkkkNkkNkkNNNg",
    "gkkkkkNkkkkkkNkg",
    "gkkNNNNkkkkkkkkg",
    "gkNkNNkkkkkkkkkg",
    "gNkkkkkkkkkkkkkg",
    "gkkkkkkkkkkkkkkg",
    "gkkkkkkkkkkkkkkg",
    "gggggggggggggggg",
    "................",
};

// Tool bar image 5, a question mark on a disc. It is drawn separately from the larger kQuestion,
// as neither picture is scaled from the other.
constexpr std::string_view kAboutButton[] = {
    "......kkkk......",
    "....kkBBBBkk....",
    "...kBBBBBBBBk...",
    "..kBBBwwwwBBBk..",
    ".kBBBwwBBwwBBBk.",
    ".kBBBBBBBBwwBBk.",
    ".kBBBBBBBwwBBBk.",
    ".kBBBBBBwwBBBBk.",
    ".kBBBBBwwBBBBBk.",
    ".kBBBBBBBBBBBBk.",
    ".kBBBBBwwBBBBBk.",
    "..kBBBBBBBBBBk..",
    "...kBBBBBBBBk...",
    "....kkBBBBkk....",
    "......kkkk......",
};

// The one picture of 32 rows by 32 columns. Its background is '.', because the dialog's picture
// leaves out the button face; an 'M' here would be painted as magenta.
constexpr std::string_view kQuestion[] = {
    "................................",
    "............kkkkkkkk............",
    ".........kkkBBBBBBBBkkk.........",
    "........kkBBBBBBBBBBBBkk........",
    "......kkBBBBBBBBBBBBBBBBkk......",
    ".....kkBBBwwwwwwwwwwwwBBBkk.....",
    "....kkBBBBwwwwwwwwwwwwBBBBkk....",
    "....kBBBwwwwwwwwwwwwwwwwBBBk....",
    "...kBBBBwwwwwwwwwwwwwwwwBBBBk...",
    "..kkBBwwwwwwBBBBBBBBwwwwwwBBkk..",
    "..kBBBwwwwwwBBBBBBBBwwwwwwBBBk..",
    "..kBBBBBBBBBBBBBBBwwwwwwBBBBBk..",
    ".kBBBBBBBBBBBBBBBBwwwwwwBBBBBBk.",
    ".kBBBBBBBBBBBBBBwwwwwwBBBBBBBBk.",
    ".kBBBBBBBBBBBBBBwwwwwwBBBBBBBBk.",
    ".kBBBBBBBBBBBBwwwwwwBBBBBBBBBBk.",
    ".kBBBBBBBBBBBBwwwwwwBBBBBBBBBBk.",
    ".kBBBBBBBBBBBBwwwwBBBBBBBBBBBBk.",
    ".kBBBBBBBBBBBBwwwwBBBBBBBBBBBBk.",
    ".kBBBBBBBBBBBBwwwwBBBBBBBBBBBBk.",
    "..kBBBBBBBBBBBwwwwBBBBBBBBBBBk..",
    "..kBBBBBBBBBBBBBBBBBBBBBBBBBBk..",
    "..kkBBBBBBBBBBBBBBBBBBBBBBBBkk..",
    "...kBBBBBBBBBBwwwwBBBBBBBBBBk...",
    "....kBBBBBBBBBwwwwBBBBBBBBBk....",
    "....kkBBBBBBBBwwwwBBBBBBBBkk....",
    ".....kkBBBBBBBwwwwBBBBBBBkk.....",
    "......kkBBBBBBBBBBBBBBBBkk......",
    "........kkBBBBBBBBBBBBkk........",
    ".........kkkBBBBBBBBkkk.........",
    "............kkkkkkkk............",
    "................................",
};

// clang-format on

// The browse panes' nodes by kind; 8 is a server that is not connected. Kinds 9 and 10 name no
// node of these panes and repeat the server's and the branch's pictures.
constexpr nx::ui::PictureRows kBrowseImages[] = {
    kComputer,           kNetwork, kProvider, kDomain,         kNetworkComputer, kServer, kBranch, kLeaf,
    kDisconnectedServer, kServer,  kBranch,   kCustomMachines, kCustomMachine};
// The DX server pane's nodes by kind; 6 is a server that is not connected. Kind 7 names no node
// of the pane and repeats the leaf's picture.
constexpr nx::ui::PictureRows kDxServerImages[] = {kComputer,
                                                   kNetwork,
                                                   kProvider,
                                                   kDomain,
                                                   kNetworkComputer,
                                                   kServer,
                                                   kDisconnectedServer,
                                                   kLeaf,
                                                   kSourceServersFolder,
                                                   kSourceServer,
                                                   kConnectionsFolder,
                                                   kConnection,
                                                   kPathFolder,
                                                   kCustomMachines,
                                                   kCustomMachine};
// The server browse dialog's nodes: the computers, the network and the OPC servers.
constexpr nx::ui::PictureRows kBrowseDialogImages[] = {kComputer, kNetwork,         kProvider,
                                                       kDomain,   kNetworkComputer, kServer};
// The tool bar's buttons from the left: add and remove a custom machine, properties, the
// configuration and the monitor view, about.
constexpr nx::ui::PictureRows kToolBarImages[] = {kAddMachineButton,        kRemoveButton,      kPropertiesButton,
                                                  kConfigurationViewButton, kMonitorViewButton, kAboutButton};
// An array of one, so that the single picture is declared in the same form as the strips below.
constexpr nx::ui::PictureRows kConfirmImages[] = {kQuestion};

// Node pictures are square, so this one value serves as the width of each image and as the height
// of the whole strip.
constexpr LONG kNodeImageSize = 16;
// Buttons are one row less high than wide, so width and height need separate constants. They have
// to agree with the rows and columns actually drawn above.
constexpr LONG kButtonWidth = 16;
constexpr LONG kButtonHeight = 15;
// Matches the 32 by 32 rectangle of the SS_BITMAP control in the confirmation dialog's template.
constexpr LONG kQuestionSize = 32;

// Each entry gives a number, the size of the whole strip and its pictures from left to right. The
// width follows from the picture count: 13 browse images make 208 by 16, 15 DX server images 240
// by 16, 6 dialog images 96 by 16 and 6 buttons 96 by 15. A picture added to an array widens its
// strip by itself, but one inserted in the middle shifts the index of all that follow, and the
// index is the node kind or the button's place.
constexpr nx::ui::BitmapDeclaration kBitmaps[] = {
    {205, {kNodeImageSize * std::ssize(kBrowseImages), kNodeImageSize}, kBrowseImages},
    {207, {kNodeImageSize * std::ssize(kDxServerImages), kNodeImageSize}, kDxServerImages},
    {210, {kNodeImageSize * std::ssize(kBrowseDialogImages), kNodeImageSize}, kBrowseDialogImages},
    {212, {kQuestionSize, kQuestionSize}, kConfirmImages},
    {214, {kButtonWidth * std::ssize(kToolBarImages), kButtonHeight}, kToolBarImages},
};
// Hands the declarations over during static initialization. They are constexpr, as are the
// pictures they refer to, so everything is in place before this constructor runs whatever the
// order of other files' static objects.
const nx::ui::BitmapTableRegistrar kBitmapTable{kBitmaps};

}  // namespace
