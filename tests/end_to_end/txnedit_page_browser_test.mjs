// The transaction editor from a user's side in chromium, run by txnedit_page_end_to_end_test
// (which serves the server's page on a project with a device of the user-configurable driver):
// the user opens the device's properties, launches the editor from its Transaction Editor page,
// finds the editor's window in a new tab with the device's profile in its tree, builds a tag
// group with a tag of a text format and a tag block, copies the tag into the block, adds a tag
// to the device and chooses Update Server there; the editor ends, the server's sheet takes
// input again and the server's tag view shows the new tag. Screenshots go to the artifacts
// folder.
//   node txnedit_page_browser_test.mjs PAGE_ADDRESS ARTIFACTS_FOLDER DEVICE
// Exits 77 (skipped) when chromium or puppeteer-core is missing.
import assert from "node:assert/strict";
import { loadPuppeteer, withBrowser } from "../../platform/ui_web/tests/browser/harness.mjs";
import { answerWindow, chooseCommand, chooseTreeItem, tagRow, treeItem } from "./main_window_page.mjs";
import { IDOK, launchEditor, newTag, openDialog, pictureKeeper, updateServer } from "./txnedit_page.mjs";

const [address, artifacts, device] = process.argv.slice(2);
const puppeteer = await loadPuppeteer();
// The server runs in the calling test's process: it ends that itself.
const server = { stop() {} };
const keepPicture = pictureKeeper(artifacts, "txnedit_");

// In the editor: a group with a tag of a text format, parsed to its end, and a block beside
// it; the tag copied into the block; a tag of the device itself.
async function buildProfile(editor) {
  await chooseTreeItem(editor, device);
  await answerWindow(editor, await openDialog(editor, "New Tag Group...", "Tag Group properties"), IDOK);
  await editor.waitForSelector(treeItem("Group_1"), { timeout: 15000 });
  await newTag(editor, "Flow", { format: "ASCII Integer [+dddd]", properties: "ASCII Integer format properties" });
  await chooseTreeItem(editor, "Group_1");
  await answerWindow(editor, await openDialog(editor, "New Tag Block...", "Tag Block properties"), IDOK);
  await editor.waitForSelector(treeItem("Block_1"), { timeout: 15000 });
  // The tag copied into the block (the item's text runs on into its key: "Copy Buffer..." of
  // the step menus starts alike).
  await chooseTreeItem(editor, "Flow");
  await chooseCommand(editor, "Edit", "CopyCtrl+C");
  await chooseTreeItem(editor, "Block_1");
  await chooseCommand(editor, "Edit", "PasteCtrl+V");
  await editor.waitForFunction((selector) => document.evaluate(`count(${selector})`, document, null,
    XPathResult.NUMBER_TYPE, null).numberValue === 2, { timeout: 15000 }, treeItem("Flow").slice("xpath/".length));
  // And a tag of the device itself.
  await chooseTreeItem(editor, device);
  await newTag(editor, "Level");
}

await withBrowser(puppeteer, server, async (browser) => {
  const { page, editor } = await launchEditor(browser, address, device, keepPicture);
  assert.ok(await editor.$(treeItem(device)), "the editor's tree shows the device's profile");

  try {
    await buildProfile(editor);
  } finally {
    await keepPicture(editor, "editor_profile");
  }

  await updateServer(editor, page, keepPicture);
  // The device's tags were made anew from the profile.
  await chooseTreeItem(page, device);
  await page.waitForSelector(tagRow("Level"), { timeout: 30000 });
  await keepPicture(page, "server_tags");
});
