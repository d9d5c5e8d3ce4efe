// A channel's diagnostics switched on in the running session, in a real browser: View >
// Channel Diagnostics is grey for the simulator's channel until its property sheet switches
// diagnostics on; then the command opens the channel's diagnostics window, the View menu
// opens above that window and the same command closes it; opened again, the window closes
// by its close box and the command opens it once more.
//   node nexhost_channel_diagnostics_page_test.mjs PROGRAM_FOLDER
// Exits 77 (skipped) when chromium or puppeteer-core is missing.
import assert from "node:assert/strict";
import { rmSync } from "node:fs";
import { resolve } from "node:path";
import { loadPuppeteer } from "../../platform/ui_web/tests/browser/harness.mjs";
import {
  chooseCommand, clickOn, control, pause, programFolder, treeItem, withServerPage,
  chooseTreeItem,
} from "./main_window_page.mjs";

const IDOK = 1;
const DIAGNOSTICS_CHECK = 1120;
const DIAGNOSTICS_COMMAND = 40052;
const PROPERTIES_COMMAND = 40007;
const channelSheet = `.window:has(${control(DIAGNOSTICS_CHECK)})`;
const diagnostics = "xpath/.//div[contains(@class,'window')][./div[@class='caption'][text()='Simulator - Communication Diagnostics']]";

const puppeteer = await loadPuppeteer();
const where = programFolder(resolve(process.argv[2]), "nx-channel-diagnostics-");

// Whether the main window's View > Channel Diagnostics is grey, as the page shows it.
const commandGrey = (page) =>
  page.$eval(`#desktop > .window .menubar button[data-command="${DIAGNOSTICS_COMMAND}"]`, (item) => item.disabled);

const shown = (page) => page.waitForSelector(diagnostics, { visible: true, timeout: 30000 });
const gone = (page) => page.waitForSelector(diagnostics, { hidden: true, timeout: 30000 });

try {
  await withServerPage(puppeteer, where, async (page) => {
    await chooseTreeItem(page, "Simulator");
    await page.waitForFunction((selector) => document.querySelector(selector)?.disabled, { timeout: 30000 },
      `#desktop > .window .menubar button[data-command="${DIAGNOSTICS_COMMAND}"]`);

    // The channel chosen, as the menu shows it: its properties can be opened.
    await page.waitForSelector(`#desktop > .window .menubar button[data-command="${PROPERTIES_COMMAND}"]:not([disabled])`,
      { timeout: 30000 });
    await chooseCommand(page, "Edit", "Properties");
    const check = await page.waitForSelector(`${channelSheet} ${control(DIAGNOSTICS_CHECK)} input`, { visible: true });
    await check.click();
    await page.waitForFunction((box) => box.checked, { timeout: 30000 }, check);
    await clickOn(page, `${channelSheet} ${control(IDOK)}`);
    await page.waitForSelector(channelSheet, { hidden: true, timeout: 30000 });
    for (let wait = 0; wait < 50 && (await commandGrey(page)); ++wait) await pause(100);
    assert.equal(await commandGrey(page), false, "the command is grey after diagnostics were switched on");

    await chooseCommand(page, "View", "Channel Diagnostics");
    await shown(page);
    // The main window's menu opens above the window now lying over it.
    await chooseCommand(page, "View", "Channel Diagnostics");
    await gone(page);

    await chooseCommand(page, "View", "Channel Diagnostics");
    const window = await shown(page);
    await (await window.$(":scope > .close-box")).click();
    await gone(page);
    await chooseCommand(page, "View", "Channel Diagnostics");
    await shown(page);
  });
  console.log("nexhost_channel_diagnostics_page_test: passed");
} finally {
  rmSync(where.root, { recursive: true, force: true });
}
