// The user-configurable driver set up from a new project in a real browser, as a new user does:
// nexhost starts on a copy of the default project in a program folder of its own; chromium
// (driven by puppeteer-core) deletes the project's channels, makes a channel of the driver
// through the channel wizard, whose driver page "Mode" leads on to the summary,
// and a device on it through the new-device wizard with the driver's pages; then the device's
// properties launch the transaction editor from their Transaction Editor page, whose window
// opens in a new tab with the device's profile; a tag made there and handed back with the
// editor's Update Server shows in the server's tag view.
//   node new_project_test.mjs PROGRAM_FOLDER ARTIFACTS_FOLDER
// Exits 77 (skipped) when chromium or puppeteer-core is missing.
import assert from "node:assert/strict";
import { rmSync } from "node:fs";
import { resolve } from "node:path";
import { loadPuppeteer } from "../../../../../../platform/ui_web/tests/browser/harness.mjs";
import {
  addChannel, addDevice, chooseTreeItem, deleteChannels, programFolder, tagRow, treeItem, withServerPage,
} from "../../../../../../tests/end_to_end/main_window_page.mjs";
import { newTag, openEditor, pictureKeeper, updateServer } from "../../../../../../tests/end_to_end/txnedit_page.mjs";

const [built, artifacts] = process.argv.slice(2);
const puppeteer = await loadPuppeteer();
const { root, folder, env } = programFolder(resolve(built), "nx-txndrv-");
const keepPicture = pictureKeeper(artifacts, "txndrv_new_project_");

try {
  await withServerPage(puppeteer, { folder, env }, async (page) => {
    await deleteChannels(page);
    const channelPages = await addChannel(page, "Line", "User Configurable Driver");
    assert.ok(channelPages.includes("Mode"), `the driver's page: ${channelPages}`);
    assert.equal(channelPages.at(-1), "New Channel - Summary");
    const devicePages = await addDevice(page, "Line", "Meter");
    for (const caption of ["Transaction Editor", "Unsolicited Message Wait Time"]) {
      assert.ok(devicePages.includes(caption), `${caption}: ${devicePages}`);
    }
    await page.waitForSelector(treeItem("Meter"), { timeout: 30000 });
    const editor = await openEditor(page.browser(), page, "Meter", keepPicture);
    await chooseTreeItem(editor, "Meter");
    await newTag(editor, "Level");
    await updateServer(editor, page, keepPicture);
    await chooseTreeItem(page, "Meter");
    await page.waitForSelector(tagRow("Level"), { timeout: 30000 });
  });
  console.log("txndrv new_project_test: passed");
} finally {
  rmSync(root, { recursive: true, force: true });
}
