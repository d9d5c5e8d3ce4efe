// An OPC DA client channel and device made in a real browser, run by
// nexhost_opclink_import_page_test (which serves the page and the OPC DA server the channel
// reaches): the channel wizard makes a channel of the OPC DA client driver, whose server is
// picked under "Local Machine" in "Select OPC Server"; the new-device wizard makes a device of
// it, whose import page opens "Select Items to Import", where two of the server's memory tags
// are chosen (a click, then a Ctrl-click) and added; the device then shows them as its tags.
// Screenshots of the two browsers and of the imported tags go to the artifacts folder.
//   node nexhost_opclink_import_page_test.mjs PAGE_ADDRESS ARTIFACTS_FOLDER
// Exits 77 (skipped) when chromium or puppeteer-core is missing.
import assert from "node:assert/strict";
import { mkdirSync } from "node:fs";
import { join } from "node:path";
import { loadPuppeteer, withBrowser } from "../../platform/ui_web/tests/browser/harness.mjs";
import {
  chooseCommand,
  clickOn,
  control,
  expand,
  tagRow,
  typeInto,
  visible,
  walkWizard,
  wizard,
} from "./main_window_page.mjs";

const ID_WIZNEXT = 0x3024;
const IDOK = 1;
const NAME_EDIT = 1007;
const DRIVER_LIST = 1008;
// The driver's pages and browsers.
const PROGID_EDIT = 1001;
const SELECT_SERVER = 1025;
const SERVER_TREE = 1006;
const IMPORT_BUTTON = 1024;
const ITEM_TREE = 1012;
const ADD_ITEMS = 1036;
const IMPORT_LIST = 1026;
const PROGID = "Nx.TestNexhost.1";
const CHANNEL = "Plant";
const DEVICE = "Line";

const [address, artifacts] = process.argv.slice(2);
mkdirSync(artifacts, { recursive: true });
const puppeteer = await loadPuppeteer();
// The server runs in the calling test's process: it ends that itself.
const server = { stop() {} };

const serverBrowser = `.window:has(${control(SERVER_TREE)})`;
const itemBrowser = `.window:has(${control(IMPORT_LIST)})`;
const item = (text) => `div[@role='treeitem'][./span[text()='${text}']]`;
// The tree item of that text in the window that holds the control.
const itemIn = (id, text) =>
  `xpath/.//div[contains(concat(' ', @class, ' '), ' window ')][.//*[@data-control-id='${id}']]//${item(text)}`;
// The first item of that text after the item `after` in the main window's tree.
const itemAfter = (after, text) => `xpath/(.//${item(after)}/following::${item(text)})[1]`;
const rowIn = (id, text) =>
  `xpath/.//div[contains(concat(' ', @class, ' '), ' window ')][.//*[@data-control-id='${id}']]` +
  `//div[@role='row'][./div[1][text()='${text}']]`;

// The option of the list whose text starts with `text` chosen.
async function selectByText(page, selector, text) {
  const value = await page.$eval(selector, (list, start) =>
    [...list.options].find((option) => option.textContent.startsWith(start))?.value, text);
  assert.ok(value !== undefined, `the list offers ${text}`);
  await page.select(selector, value);
}

// A tree item clicked until the tree shows it chosen (the page may draw it anew meanwhile).
async function chooseItem(page, selector) {
  for (let attempt = 0; ; ++attempt) {
    await clickOn(page, selector);
    try {
      return await page.waitForSelector(`${selector}[contains(concat(' ', @class, ' '), ' selected ')]`, {
        timeout: 5000,
      });
    } catch (error) {
      if (attempt >= 5) throw error;
    }
  }
}

// "Select OPC Server": this computer's servers listed, the test's server chosen and confirmed.
async function pickServer(page, button) {
  await page.click(button);
  await page.waitForSelector(`${serverBrowser} ${control(SERVER_TREE)}`, { visible: true, timeout: 30000 });
  await expand(page, itemIn(SERVER_TREE, "Local Machine"));
  await chooseItem(page, itemIn(SERVER_TREE, PROGID));
  await (await page.$(serverBrowser)).screenshot({ path: join(artifacts, "opclink_server_browser.png") });
  await page.click(`${serverBrowser} ${control(IDOK)}`);
  await page.waitForSelector(serverBrowser, { hidden: true, timeout: 30000 });
  // The wizard's edit takes the server once the page has drawn the wizard again.
  const edit = `${wizard} ${control(PROGID_EDIT)}`;
  await page.waitForFunction((selector, text) => document.querySelector(selector)?.value === text,
    { timeout: 20000 }, edit, PROGID).catch(() => {});
  assert.equal(await page.$eval(edit, (found) => found.value), PROGID, "the page shows the chosen server");
}

// "Select Items to Import": the server's memory setpoints listed, two leaves chosen with a click
// and a Ctrl-click, added to the list and confirmed.
async function importItems(page, button) {
  await page.click(button);
  await page.waitForSelector(`${itemBrowser} ${control(ITEM_TREE)}`, { visible: true, timeout: 30000 });
  await expand(page, itemIn(ITEM_TREE, PROGID));
  await expand(page, itemIn(ITEM_TREE, "Memory"));
  await expand(page, itemIn(ITEM_TREE, "Setpoints"));
  await chooseItem(page, itemIn(ITEM_TREE, "Mode"));
  await page.keyboard.down("Control");
  await clickOn(page, itemIn(ITEM_TREE, "Setpoint"));
  await page.keyboard.up("Control");
  await page.waitForSelector(`${itemIn(ITEM_TREE, "Setpoint")}[contains(concat(' ', @class, ' '), ' selected ')]`, {
    timeout: 10000,
  });
  assert.ok(await visible(page, `${itemIn(ITEM_TREE, "Mode")}[contains(concat(' ', @class, ' '), ' selected ')]`),
    "the Ctrl-click keeps the first leaf selected");
  await page.click(`${itemBrowser} ${control(ADD_ITEMS)}`);
  for (const id of ["Memory.Setpoints.Mode", "Memory.Setpoints.Setpoint"]) {
    await page.waitForSelector(rowIn(IMPORT_LIST, id), { timeout: 30000 });
  }
  await (await page.$(itemBrowser)).screenshot({ path: join(artifacts, "opclink_import_items.png") });
  await page.click(`${itemBrowser} ${control(IDOK)}`);
  await page.waitForSelector(itemBrowser, { hidden: true, timeout: 30000 });
}

await withBrowser(puppeteer, server, async (browser) => {
  const page = await browser.newPage();
  try {
    await makeChannelAndDevice(page);
  } catch (error) {
    // What the page showed when the step failed.
    await page.screenshot({ path: join(artifacts, "opclink_failure.png") });
    throw error;
  }
  console.log("nexhost_opclink_import_page_test: passed");
});

async function makeChannelAndDevice(page) {
  await page.setViewport({ width: 1280, height: 800 });
  await page.goto(address);
  await page.waitForSelector("xpath/.//div[@role='treeitem']", { timeout: 20000 });

  await chooseCommand(page, "Edit", "New Channel", `${wizard} ${control(NAME_EDIT)}`);
  await typeInto(page, `${wizard} ${control(NAME_EDIT)}`, CHANNEL);
  await page.click(`${wizard} ${control(ID_WIZNEXT)}`);
  await page.waitForSelector(`${wizard} ${control(DRIVER_LIST)}`, { visible: true });
  await selectByText(page, `${wizard} ${control(DRIVER_LIST)}`, "OPC DA Client");
  await walkWizard(page, { [SELECT_SERVER]: (selector) => pickServer(page, selector) });

  await expand(page, `xpath/.//${item(CHANNEL)}`);
  // A click on the item while the page draws the tree anew is lost with the old item: again.
  const addDevice = `xpath/(.//${item(CHANNEL)}/following::div[@role='treeitem'][./span[starts-with(text(),'Click to add a device')]])[1]`;
  for (let attempt = 0; ; ++attempt) {
    await clickOn(page, addDevice);
    try {
      await page.waitForSelector(`${wizard} ${control(NAME_EDIT)}`, { visible: true, timeout: 10000 });
      break;
    } catch (error) {
      if (attempt >= 3) throw error;
    }
  }
  await typeInto(page, `${wizard} ${control(NAME_EDIT)}`, DEVICE);
  await walkWizard(page, { [IMPORT_BUTTON]: (selector) => importItems(page, selector) });

  // The device's import list becomes its tags, in the tag groups of the server's branches.
  await expand(page, `xpath/.//${item(CHANNEL)}`);
  for (let attempt = 0; ; ++attempt) {
    await expand(page, `xpath/.//${item(DEVICE)}`);
    try {
      await page.waitForSelector(itemAfter(DEVICE, "Memory"), { timeout: 5000 });
      break;
    } catch (error) {
      if (attempt >= 8) throw error;
    }
  }
  await expand(page, itemAfter(DEVICE, "Memory"));
  await chooseItem(page, itemAfter(DEVICE, "Setpoints"));
  for (const tag of ["Mode", "Setpoint"]) await page.waitForSelector(tagRow(tag), { timeout: 30000 });
  await page.screenshot({ path: join(artifacts, "opclink_imported_tags.png") });
}
