/*
 * Checks the file through which a TxnGlobalData is handed to an editor and taken back. Each
 * GlobalSwapFile is bound to one data object: Create opens the file, Write puts the object's block
 * into it, Reload loads the file into the object, and Close ends its use. Write and Reload fail
 * while no file is open.
 */
#include "drivers/usercfg/txndrv/global_swap_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "platform/files/memory_file.h"
#include "tests/support/temp_folder.h"

namespace nx::txndrv {
namespace {

using Bytes = std::vector<BYTE>;

TEST(GlobalSwapFile, HoldsTheBlockForTheEditorAndTakesItsChangesBack) {
  TempFolder folder;
  TxnGlobalData data;
  ASSERT_TRUE(data.SetData(Bytes{1, 2}, 3));
  ASSERT_TRUE(data.SetData(Bytes{7}, 4));
  GlobalSwapFile swap(data);
  EXPECT_FALSE(swap.Write());
  ASSERT_TRUE(swap.Create(folder.Wide("GlobalSwap.tmp")));
  ASSERT_TRUE(swap.Write());
  CMemFile expected;
  ASSERT_TRUE(data.SaveBlock(&expected));
  EXPECT_EQ(folder.ReadAll("GlobalSwap.tmp").size(), expected.GetLength());

  // The editor's block: buffer 3 no longer present, buffer 4 with new content.
  TxnGlobalData edited;
  ASSERT_TRUE(edited.SetData(Bytes{8, 9, 10}, 4));
  {
    // Three objects have the same path open at once here, so Create must accept a file that is
    // already in use.
    GlobalSwapFile editor(edited);
    ASSERT_TRUE(editor.Create(folder.Wide("GlobalSwap.tmp")));
    ASSERT_TRUE(editor.Write());
    // The editor's object lets go of the file without deleting it here.
    TxnGlobalData ignored;
    GlobalSwapFile reader(ignored);
    ASSERT_TRUE(reader.Create(folder.Wide("GlobalSwap.tmp")));
    ASSERT_TRUE(reader.Reload());
    EXPECT_EQ(ignored.GetSize(4), 3u);
    // Reloads while the other two still hold the file, so what it reads is the edited block.
    ASSERT_TRUE(swap.Reload());
    reader.Close();
    editor.Close();
  }
  // Reload merges as LoadBlock does: buffer 4 takes the new 3 bytes, while buffer 3 loses its flag
  // but keeps its old 2 bytes.
  EXPECT_EQ(data.GetSize(4), 3u);
  EXPECT_EQ(data.GetSize(3), 2u);
  EXPECT_FALSE(data.IsPresent(3));
  swap.Close();
  EXPECT_FALSE(std::filesystem::exists(folder.Os("GlobalSwap.tmp")));
  EXPECT_FALSE(swap.Reload());
}

TEST(GlobalSwapFile, AFolderThatIsNotThereGivesNoFile) {
  TempFolder folder;
  TxnGlobalData data;
  GlobalSwapFile swap(data);
  // Create does not make the missing folder, and its failure leaves the object closed.
  EXPECT_FALSE(swap.Create(folder.Wide("missing/GlobalSwap.tmp")));
  EXPECT_FALSE(swap.IsOpen());
  EXPECT_FALSE(swap.Write());
}

}  // namespace
}  // namespace nx::txndrv
