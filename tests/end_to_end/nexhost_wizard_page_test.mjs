// The channel and new-device wizards and the tag property sheet in a real browser: nexhost
// starts on a copy of the default project in a program folder of its own; chromium (driven by
// puppeteer-core) deletes the project's two channels, so that the device tree offers to add
// one, makes a channel of the simulator driver through the channel wizard (its View > Channel
// Diagnostics grey with a tip that asks for a device, until it has one) and a device on it
// through the new-device wizard, both from the tree's "Click to add" items, adds a tag to the
// device through the tag property sheet opened from the tag view's "Click to add" row, and
// saves the project. The server, started again on the saved project, shows the channel, its
// device and the tag with its address and data type.
//   node nexhost_wizard_page_test.mjs PROGRAM_FOLDER
// Exits 77 (skipped) when chromium or puppeteer-core is missing.
import assert from "node:assert/strict";
import { rmSync } from "node:fs";
import { resolve } from "node:path";
import { loadPuppeteer } from "../../platform/ui_web/tests/browser/harness.mjs";
import {
  addChannel,
  addDevice,
  chooseTreeItem,
  clickOn,
  control,
  deleteChannels,
  expand,
  programFolder,
  saveProject,
  tagRow,
  treeItem,
  typeInto,
  withServerPage,
} from "./main_window_page.mjs";

const IDOK = 1;
const TAG_NAME_EDIT = 1249;
const TAG_ADDRESS_EDIT = 1252;
const TAG_TYPE_LIST = 1268;
const CHANNEL = "Line7";
const DEVICE = "Meter7";
const TAG = "Flow7";
// Typed as a user might; the driver gives the address its canonical form.
const TAG_ADDRESS = "r12";
const TAG_SAVED_ADDRESS = "R0012";
const TAG_TYPE = "Float";
const DIAGNOSTICS_COMMAND = 40052;

const built = resolve(process.argv[2]);
const puppeteer = await loadPuppeteer();

const { root, folder, project, env } = programFolder(built, "nx-wizard-");

const tagSheet = `.window:has(${control(TAG_ADDRESS_EDIT)})`;
const diagnosticsItem = `#desktop > .window .menubar button[data-command="${DIAGNOSTICS_COMMAND}"]`;

// The texts of a list view row's cells.
const rowTexts = (row) => row.evaluate((element) => [...element.children].map((cell) => cell.textContent));

const withServer = (run) => withServerPage(puppeteer, { folder, env }, run);

try {
  await withServer(async (page) => {
    await deleteChannels(page);
    await addChannel(page, CHANNEL, "Simulator");

    // The channel without a device: Channel Diagnostics is grey and says what it needs.
    await chooseTreeItem(page, CHANNEL);
    await page.waitForFunction(
      (selector) => {
        const item = document.querySelector(selector);
        return item?.disabled && item.title.includes("needs a device on the channel");
      },
      { timeout: 30000 }, diagnosticsItem);

    await addDevice(page, CHANNEL, DEVICE);
    // With its device the channel no longer asks for one.
    await chooseTreeItem(page, CHANNEL);
    await page.waitForFunction((selector) => document.querySelector(selector)?.title === "", { timeout: 30000 },
      diagnosticsItem);
    await chooseTreeItem(page, DEVICE);

    await clickOn(page, tagRow("Click to add a tag"));
    await page.waitForSelector(`${tagSheet} ${control(TAG_NAME_EDIT)}`, { visible: true, timeout: 30000 });
    await typeInto(page, `${tagSheet} ${control(TAG_NAME_EDIT)}`, TAG);
    await typeInto(page, `${tagSheet} ${control(TAG_ADDRESS_EDIT)}`, TAG_ADDRESS);
    await page.select(`${tagSheet} ${control(TAG_TYPE_LIST)}`, TAG_TYPE);
    await page.click(`${tagSheet} ${control(IDOK)}`);
    await page.waitForFunction((selector) => !document.querySelector(selector), { timeout: 30000 }, tagSheet);
    await page.waitForSelector(tagRow(TAG), { timeout: 30000 });

    await saveProject(page, project);
  });

  // The saved project, loaded again, holds the channel, its device and the device's tag.
  await withServer(async (page) => {
    await expand(page, treeItem(CHANNEL));
    await chooseTreeItem(page, DEVICE);
    const [name, address, type] = await rowTexts(await page.waitForSelector(tagRow(TAG), { timeout: 30000 }));
    assert.deepEqual([name, address, type], [TAG, TAG_SAVED_ADDRESS, TAG_TYPE], "the tag is in the saved project");
  });
  console.log("nexhost_wizard_page_test: passed");
} finally {
  rmSync(root, { recursive: true, force: true });
}
