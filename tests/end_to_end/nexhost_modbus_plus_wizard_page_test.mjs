// The Modbus Plus driver's channel and device wizards in a real browser: nexhost starts on a
// copy of the default project in a program folder of its own (the tests' adapter libraries
// beside the driver); chromium (driven by puppeteer-core) deletes the project's channels and
// makes a channel of the Modbus Plus
// driver through the channel wizard, choosing adapter 1 on its adapter page, and a device on
// it through the new-device wizard, changing a setting on each of the driver's pages on the
// way (data access, data encoding, block sizes, variable import), and saves the project. The
// server, started again on the saved project, shows the channel and its device, and their
// property sheets show what the wizards stored.
//   node nexhost_modbus_plus_wizard_page_test.mjs PROGRAM_FOLDER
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
const OUTPUT_COILS = 1020;
const IMPORT_FILE = 1030;
const CHANNEL = "Plus7";
const DEVICE = "Node7";

const built = resolve(process.argv[2]);
const puppeteer = await loadPuppeteer();

const { root, folder, project, env } = programFolder(built, "nx-mbplus-wizard-");

const withServer = (run) => withServerPage(puppeteer, { folder, env }, run);

try {
  await withServer(async (page) => {
    // Without the project's two channels, the device tree offers to add one.
    await deleteChannels(page);
    await addChannel(page, CHANNEL, "Modbus Plus", {
      [ADAPTER_LIST]: (selector) => page.select(selector, "Adapter 1"),
    });

    await addDevice(page, CHANNEL, DEVICE, {
      [ZERO_BASED]: (selector) => page.click(selector),
      [FIRST_WORD_LOW]: (selector) => page.click(selector),
      [OUTPUT_COILS]: (selector) => typeInto(page, selector, "64"),
      [IMPORT_FILE]: (selector) => typeInto(page, selector, "plant.txt"),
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
    assert.equal(await page.$eval(`${control(FIRST_WORD_LOW)} input`, (box) => box.checked), false, "first word low was turned off");
    await showTab(page, "Block Sizes", OUTPUT_COILS);
    assert.equal(await page.$eval(control(OUTPUT_COILS), (edit) => edit.value), "64", "the output coil block size");
    await showTab(page, "Variable Import Settings", IMPORT_FILE);
    assert.equal(await page.$eval(control(IMPORT_FILE), (edit) => edit.value), "plant.txt", "the import file");
    await page.click(control(IDCANCEL));
    await page.waitForSelector(`.window ${control(IMPORT_FILE)}`, { hidden: true, timeout: 30000 });

    await openProperties(page, CHANNEL);
    await showTab(page, "Adapter", ADAPTER_LIST);
    assert.equal(await page.$eval(control(ADAPTER_LIST), (list) => list.selectedIndex), 1, "the channel's adapter");
    await page.click(control(IDCANCEL));
  });
  console.log("nexhost_modbus_plus_wizard_page_test: passed");
} finally {
  rmSync(root, { recursive: true, force: true });
}
