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
import { rmSync, statSync } from "node:fs";
import { join, resolve } from "node:path";
import { loadPuppeteer, startProgram, withBrowser } from "../../platform/ui_web/tests/browser/harness.mjs";
import {
  chooseCommand,
  chooseTreeItem,
  clickOn,
  expand,
  pause,
  programFolder,
  typeInto,
  walkWizard,
} from "./main_window_page.mjs";

const ID_WIZNEXT = 0x3024;
const IDYES = 6;
const IDCANCEL = 2;
const NAME_EDIT = 1007;
const DRIVER_LIST = 1008;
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

const control = (id) => `[data-control-id="${id}"]`;
const wizard = `.window:has(${control(ID_WIZNEXT)})`;
const treeItem = (text) => `xpath/.//div[@role='treeitem'][./span[text()='${text}']]`;
const addItem = (what) => `xpath/.//div[@role='treeitem'][./span[starts-with(text(),'Click to add a ${what}')]]`;

async function withServer(run) {
  const program = startProgram(join(folder, "nexhost"), [], env);
  try {
    const [, address] = await program.line(/the configuration page is at (\S+)/, 60000);
    await withBrowser(puppeteer, program, async (browser) => {
      const page = await browser.newPage();
      await page.goto(address);
      await page.waitForSelector("xpath/.//div[@role='treeitem']", { timeout: 20000 });
      await run(page);
    });
  } finally {
    program.stop();
    assert.equal(await program.exited(), 0, "the server stops in order on SIGTERM");
  }
}

try {
  await withServer(async (page) => {
    // Without the project's two channels, the device tree offers to add one.
    for (const name of ["Simulator", "Memory"]) {
      await chooseTreeItem(page, name);
      await chooseCommand(page, "Edit", "Delete");
      await (await page.waitForSelector(`.window ${control(IDYES)}`, { timeout: 30000 })).click();
      await page.waitForSelector(treeItem(name), { hidden: true, timeout: 30000 });
    }
    await clickOn(page, addItem("channel"));
    await page.waitForSelector(`${wizard} ${control(NAME_EDIT)}`, { visible: true });
    await typeInto(page, `${wizard} ${control(NAME_EDIT)}`, CHANNEL);
    await page.click(`${wizard} ${control(ID_WIZNEXT)}`);
    await page.waitForSelector(`${wizard} ${control(DRIVER_LIST)}`, { visible: true });
    await page.select(`${wizard} ${control(DRIVER_LIST)}`, "Yaskawa Memobus Plus");
    await walkWizard(page, {
      [ADAPTER_LIST]: (selector) => page.select(selector, "Adapter 1"),
    });

    await expand(page, treeItem(CHANNEL));
    await clickOn(page, addItem("device"));
    await page.waitForSelector(`${wizard} ${control(NAME_EDIT)}`, { visible: true });
    await typeInto(page, `${wizard} ${control(NAME_EDIT)}`, DEVICE);
    await walkWizard(page, {
      [ZERO_BASED]: (selector) => page.click(selector),
      [COILS]: (selector) => typeInto(page, selector, "13"),
      [REGISTERS]: (selector) => typeInto(page, selector, "200"),
    });
    await chooseTreeItem(page, DEVICE);

    const saved = statSync(project).mtimeMs;
    await chooseCommand(page, "File", "Save");
    for (let wait = 0; wait < 100 && statSync(project).mtimeMs === saved; ++wait) await pause(100);
    assert.notEqual(statSync(project).mtimeMs, saved, "the project was saved");
  });

  // The saved project, loaded again, holds the channel and its device with their settings.
  await withServer(async (page) => {
    await expand(page, treeItem(CHANNEL));
    await chooseTreeItem(page, DEVICE);
    await chooseCommand(page, "Edit", "Properties");
    await page.waitForSelector(`.window ${control(IDCANCEL)}`, { timeout: 30000 });
    // Each of the driver's tabs in turn shows what the wizard stored.
    const showTab = async (name, id) => {
      await page.evaluate((text) => [...document.querySelectorAll("[role=tab]")].find((tab) => tab.textContent === text).click(), name);
      await page.waitForFunction((selector) => document.querySelector(selector)?.checkVisibility(), { timeout: 30000 }, control(id));
    };
    await showTab("Settings", ZERO_BASED);
    assert.equal(await page.$eval(`${control(ZERO_BASED)} input`, (box) => box.checked), false, "zero-based addressing was turned off");
    assert.equal(await page.$eval(`${control(FIRST_WORD_LOW)} input`, (box) => box.checked), true, "first word low stays on");
    await showTab("Block Sizes", COILS);
    assert.equal(await page.$eval(control(COILS), (edit) => edit.value), "8", "the coil block size, clamped to a multiple of 8");
    assert.equal(await page.$eval(control(REGISTERS), (edit) => edit.value), "120", "the register block size, clamped");
    await page.click(control(IDCANCEL));
    await page.waitForSelector(`.window ${control(COILS)}`, { hidden: true, timeout: 30000 });

    await chooseTreeItem(page, CHANNEL);
    await chooseCommand(page, "Edit", "Properties");
    await page.waitForSelector(`.window ${control(IDCANCEL)}`, { timeout: 30000 });
    await showTab("Adapter", ADAPTER_LIST);
    assert.equal(await page.$eval(control(ADAPTER_LIST), (list) => list.selectedIndex), 1, "the channel's adapter");
    await page.click(control(IDCANCEL));
  });
  console.log("nexhost_memobus_plus_wizard_page_test: passed");
} finally {
  rmSync(root, { recursive: true, force: true });
}
