// The Memobus Plus driver's channel and device wizards in a real browser: nexhost starts on a
// copy of the default project in a program folder of its own (the tests' mailbox library beside
// the driver); chromium (driven by puppeteer-core) deletes the project's channels and makes a
// channel of the Memobus Plus driver through the channel wizard, choosing adapter 1 on its
// adapter page, and a device on it through the new-device wizard, turning zero-based
// addressing off on its settings page and entering block sizes outside their ranges (13 coils,
// 200 registers), and saves the project. The server, started again on the saved project, shows
// the device's block sizes clamped (8 coils, a multiple of 8, and 120 registers) and its
// settings and the channel's adapter as the wizards stored them.
//   node nexhost_memobus_plus_wizard_page_test.mjs PROGRAM_FOLDER
// Exits 77 (skipped) when chromium or puppeteer-core is missing.
import assert from "node:assert/strict";
import { rmSync } from "node:fs";
import { resolve } from "node:path";
import { loadPuppeteer } from "../../platform/ui_web/tests/browser/harness.mjs";
import {
  addChannel,
  addDevice,
  chooseTreeItem,
  control,
  deleteChannels,
  expand,
  openProperties,
  programFolder,
  saveProject,
  showTab,
  treeItem,
  typeInto,
  withServerPage,
} from "./main_window_page.mjs";

const IDCANCEL = 2;
// The driver's pages.
const ADAPTER_LIST = 1001;
const ZERO_BASED = 1010;
const FIRST_WORD_LOW = 1016;
const COILS = 1020;
const REGISTERS = 1021;
const CHANNEL = "Memo7";
const DEVICE = "Yaskawa7";

const built = resolve(process.argv[2]);
const puppeteer = await loadPuppeteer();

const { root, folder, project, env } = programFolder(built, "nx-memobus-wizard-");

const withServer = (run) => withServerPage(puppeteer, { folder, env }, run);

try {
  await withServer(async (page) => {
    // Without the project's two channels, the device tree offers to add one.
    await deleteChannels(page);
    await addChannel(page, CHANNEL, "Yaskawa Memobus Plus", {
      [ADAPTER_LIST]: (selector) => page.select(selector, "Adapter 1"),
    });

    await addDevice(page, CHANNEL, DEVICE, {
      [ZERO_BASED]: (selector) => page.click(selector),
      [COILS]: (selector) => typeInto(page, selector, "13"),
      [REGISTERS]: (selector) => typeInto(page, selector, "200"),
    });
    await chooseTreeItem(page, DEVICE);

    await saveProject(page, project);
  });

  // The saved project, loaded again, holds the channel and its device with their settings.
  await withServer(async (page) => {
    await expand(page, treeItem(CHANNEL));
    await openProperties(page, DEVICE);
    // Each of the driver's tabs in turn shows what the wizard stored.
    await showTab(page, "Settings", ZERO_BASED);
    assert.equal(await page.$eval(`${control(ZERO_BASED)} input`, (box) => box.checked), false, "zero-based addressing was turned off");
    assert.equal(await page.$eval(`${control(FIRST_WORD_LOW)} input`, (box) => box.checked), true, "first word low stays on");
    await showTab(page, "Block Sizes", COILS);
    assert.equal(await page.$eval(control(COILS), (edit) => edit.value), "8", "the coil block size, clamped to a multiple of 8");
    assert.equal(await page.$eval(control(REGISTERS), (edit) => edit.value), "120", "the register block size, clamped");
    await page.click(control(IDCANCEL));
    await page.waitForSelector(`.window ${control(COILS)}`, { hidden: true, timeout: 30000 });

    await openProperties(page, CHANNEL);
    await showTab(page, "Adapter", ADAPTER_LIST);
    assert.equal(await page.$eval(control(ADAPTER_LIST), (list) => list.selectedIndex), 1, "the channel's adapter");
    await page.click(control(IDCANCEL));
  });
  console.log("nexhost_memobus_plus_wizard_page_test: passed");
} finally {
  rmSync(root, { recursive: true, force: true });
}
