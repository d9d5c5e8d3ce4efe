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
import { rmSync, statSync } from "node:fs";
import { join, resolve } from "node:path";
import { loadPuppeteer, startProgram, withBrowser } from "../../platform/ui_web/tests/browser/harness.mjs";
import { chooseCommand, clickOn, expand, programFolder, chooseTreeItem } from "./main_window_page.mjs";

const ID_WIZNEXT = 0x3024;
const ID_WIZFINISH = 0x3025;
const IDYES = 6;
const NAME_EDIT = 1007;
const DRIVER_LIST = 1008;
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

const control = (id) => `[data-control-id="${id}"]`;
const wizard = `.window:has(${control(ID_WIZNEXT)})`;
const tagSheet = `.window:has(${control(TAG_ADDRESS_EDIT)})`;
const treeItem = (text) => `xpath/.//div[@role='treeitem'][./span[text()='${text}']]`;
const addItem = (what) => `xpath/.//div[@role='treeitem'][./span[starts-with(text(),'Click to add a ${what}')]]`;
const diagnosticsItem = `#desktop > .window .menubar button[data-command="${DIAGNOSTICS_COMMAND}"]`;
const tagRow = (first) => `xpath/.//div[contains(@class,'listview')]//div[@role='row'][./div[1][starts-with(text(),'${first}')]]`;

const pause = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// The controls the wizard shows now, to see that a press moved it on.
const shownControls = (page) =>
  page.evaluate(
    (selector) =>
      [...document.querySelectorAll(`${selector} [data-control-id]`)]
        .filter((element) => element.checkVisibility())
        .map((element) => element.dataset.controlId)
        .join(),
    wizard);

async function typeInto(page, selector, text) {
  await page.click(selector, { clickCount: 3 });
  await page.keyboard.type(text);
  await page.keyboard.press("Tab");
}

// Next until Finish shows, then Finish; the wizard must close.
async function finishWizard(page) {
  for (let step = 0; step < 12; ++step) {
    const finish = await page.$(`${wizard} ${control(ID_WIZFINISH)}`);
    if (finish && (await finish.evaluate((button) => button.checkVisibility() && !button.disabled))) {
      await finish.click();
      await page.waitForFunction((selector) => !document.querySelector(selector), { timeout: 30000 }, wizard);
      return;
    }
    const before = await shownControls(page);
    await page.click(`${wizard} ${control(ID_WIZNEXT)}`);
    for (let wait = 0; wait < 100 && (await shownControls(page)) === before; ++wait) await pause(100);
  }
  assert.fail("the wizard never offered Finish");
}

// The texts of a list view row's cells.
const rowTexts = (row) => row.evaluate((element) => [...element.children].map((cell) => cell.textContent));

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
    await page.select(`${wizard} ${control(DRIVER_LIST)}`, "Simulator");
    await finishWizard(page);

    // The channel without a device: Channel Diagnostics is grey and says what it needs.
    await chooseTreeItem(page, CHANNEL);
    await page.waitForFunction(
      (selector) => {
        const item = document.querySelector(selector);
        return item?.disabled && item.title.includes("needs a device on the channel");
      },
      { timeout: 30000 }, diagnosticsItem);

    await expand(page, treeItem(CHANNEL));
    await clickOn(page, addItem("device"));
    await page.waitForSelector(`${wizard} ${control(NAME_EDIT)}`, { visible: true });
    await typeInto(page, `${wizard} ${control(NAME_EDIT)}`, DEVICE);
    await finishWizard(page);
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

    const saved = statSync(project).mtimeMs;
    await chooseCommand(page, "File", "Save");
    for (let wait = 0; wait < 100 && statSync(project).mtimeMs === saved; ++wait) {
      await pause(100);
    }
    assert.notEqual(statSync(project).mtimeMs, saved, "the project was saved");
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
