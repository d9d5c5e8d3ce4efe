// The Focas1 driver's device pages and a slave device's set-up in a real browser, run by
// focas_pages_browser_test (which serves the page on a project of the simulated CNC and, once
// the device "Press" is a slave device, feeds it the CNC's messages): chromium (driven by
// puppeteer-core) opens each device's properties from the device tree with Edit > Properties.
// - Mill, whose tag a client reads: the defaults on its pages, the request size locked while
//   the device is in use, and a new TCP/IP port taken all the same;
// - Lathe, a Series 15i: no slave device box, no data areas to add;
// - Probe, at the IP address of the slave device Feed: its slave box refused with 2580;
// - Press: made a slave device with two data areas, refused on the way for a timeout below
//   the alive time (5006) and for a second area too large (5005); once accepted the event
//   pane says its unsolicited message service started.
// Screenshots of the pages and the main window go to the artifacts folder.
//   node focas_pages_browser_test.mjs PAGE_ADDRESS ARTIFACTS_FOLDER
// Exits 77 (skipped) when chromium or puppeteer-core is missing.
import assert from "node:assert/strict";
import { mkdirSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { loadPuppeteer, withBrowser } from "../../platform/ui_web/tests/browser/harness.mjs";
import { chooseCommand, chooseTreeItem, clickOn, control, pause, showChild } from "./main_window_page.mjs";

const [address, artifacts] = process.argv.slice(2);
const puppeteer = await loadPuppeteer();
// The server runs in the calling test's process: it ends that itself.
const server = { stop() {} };

const IDOK = 1;
const IDCANCEL = 2;
const PORT = 1000, REQUEST_SIZE = 1001, SLAVE = 1003, SERVER_PORT = 1004, START_ADDRESS = 1006, MEMORY_TYPE = 1007;
const RETRIES = 1008, TIMEOUT = 1009, ALIVE_TIME = 1010, AREA_LIST = 1011, ADD_AREA = 1012;
const AREA_START = 1016, AREA_END = 1017, AREA_TYPE = 1018;
// The device's property sheet: the top-level window with tabs and a Cancel button, not the
// main window; the data area dialog.
const sheet = `#desktop > .window:not(:has(> .menubar)):has([role=tab]):has(${control(IDCANCEL)})`;
const areaDialog = `#desktop > .window:has(${control(AREA_START)})`;

mkdirSync(artifacts, { recursive: true });
async function keepPicture(handle, name) {
  const file = join(artifacts, `${name}.png`);
  writeFileSync(file, await handle.screenshot());
  console.log(`screenshot: ${file}`);
}

// The shown control of that ID in the window: the sheet's pages share control IDs (the
// server's own page has a 1007 too), and only the page in front shows.
async function shown(page, where, id) {
  for (let wait = 0; wait < 300; ++wait) {
    for (const element of await page.$$(`${where} ${control(id)}`)) {
      if (await element.evaluate((node) => node.checkVisibility())) return element;
    }
    await pause(100);
  }
  assert.fail(`control ${id} does not show`);
}

async function typeInto(page, where, id, text) {
  await (await shown(page, where, id)).click({ count: 3 });
  await page.keyboard.type(text);
  await page.keyboard.press("Tab");
}

const value = async (page, id) => (await shown(page, sheet, id)).evaluate((edit) => edit.value);
// A combo box's shown choice: a list's chosen option, or the text of an editable one.
const chosen = async (page, id) =>
  (await shown(page, sheet, id)).evaluate((combo) => {
    const list = combo.tagName === "SELECT" ? combo : combo.querySelector("select");
    if (list) return list.options[list.selectedIndex]?.textContent ?? "";
    const edit = combo.tagName === "INPUT" ? combo : combo.querySelector("input");
    return edit ? edit.value : combo.textContent;
  });
const checkBox = async (page, id) =>
  (await (await shown(page, sheet, id)).$("input")).evaluate((box) => ({ checked: box.checked, enabled: !box.disabled }));
// What `read` gives once the server has answered a click (the page redraws from the server's
// state, so the click's own change may not show at once); what it gives after 30 s otherwise.
async function settled(read, expected) {
  const until = Date.now() + 30000;
  let state = await read();
  while (Date.now() < until && JSON.stringify(state) !== JSON.stringify(expected)) {
    await new Promise((resolve) => setTimeout(resolve, 50));
    state = await read();
  }
  return state;
}
const enabled = async (page, where, id) => (await shown(page, where, id)).evaluate((element) => !element.disabled);
const click = async (page, where, id) => (await shown(page, where, id)).click();

async function openProperties(page, device) {
  await chooseTreeItem(page, device);
  await chooseCommand(page, "Edit", "Properties");
  try {
    await page.waitForSelector(`${sheet} ${control(IDCANCEL)}`, { timeout: 30000 });
  } catch (error) {
    await keepPicture(page, "focas_properties_missing");
    throw error;
  }
}

async function showTab(page, name, id) {
  await page.evaluate((text) => [...document.querySelectorAll("[role=tab]")].find((tab) => tab.textContent === text).click(),
    name);
  await shown(page, sheet, id);
}

// The message box with the text shows; its OK answers it.
async function answerBox(page, text) {
  try {
    await page.waitForFunction((shown) => document.body.innerText.includes(shown), { timeout: 30000 }, text);
  } catch (error) {
    await keepPicture(page, "focas_message_box_missing");
    throw error;
  }
  const box = `xpath/.//div[contains(@class,'window')][.//*[contains(text(),"${text}")]]//*[@data-control-id='${IDOK}']`;
  await clickOn(page, box);
  await page.waitForFunction((shown) => !document.body.innerText.includes(shown), { timeout: 30000 }, text);
}

async function closeSheet(page, button) {
  await click(page, sheet, button);
  await page.waitForSelector(sheet, { hidden: true, timeout: 30000 });
}

// Fills the data area dialog and clicks its OK.
async function fillArea(page, type, start, end) {
  const types = await shown(page, areaDialog, AREA_TYPE);
  await types.select(type);
  await typeInto(page, areaDialog, AREA_START, start);
  await typeInto(page, areaDialog, AREA_END, end);
  await click(page, areaDialog, IDOK);
}

await withBrowser(puppeteer, server, async (browser) => {
  const page = await browser.newPage();
  await page.setViewport({ width: 1280, height: 800 });
  await page.goto(address);
  await page.waitForSelector("xpath/.//div[@role='treeitem']", { timeout: 20000 });
  await showChild(page, "Cell", "Mill");

  // Mill: the defaults; in use, only the port may change.
  await openProperties(page, "Mill");
  await showTab(page, "Communications Parameters", PORT);
  assert.equal(await value(page, PORT), "8193");
  assert.equal(await chosen(page, REQUEST_SIZE), "256");
  assert.equal(await enabled(page, sheet, REQUEST_SIZE), false, "the request size is locked while the device is in use");
  await keepPicture(await page.$(sheet), "focas_communications_page");
  await showTab(page, "Unsolicited Transfer Control", SLAVE);
  assert.deepEqual(await checkBox(page, SLAVE), { checked: false, enabled: false }, "a device in use stays a master");
  assert.equal(await value(page, SERVER_PORT), "8196");
  assert.equal(await chosen(page, MEMORY_TYPE), "R");
  assert.equal(await value(page, START_ADDRESS), "0");
  assert.equal(await value(page, RETRIES), "3");
  assert.equal(await value(page, TIMEOUT), "10");
  assert.equal(await value(page, ALIVE_TIME), "5");
  assert.equal(await enabled(page, sheet, SERVER_PORT), false, "a master device's unsolicited settings are locked");
  await showTab(page, "Communications Parameters", PORT);
  await typeInto(page, sheet, PORT, "8200");
  await closeSheet(page, IDOK);

  // Lathe, a Series 15i, cannot be a slave device.
  await openProperties(page, "Lathe");
  await showTab(page, "Unsolicited Transfer Control", SLAVE);
  assert.deepEqual(await checkBox(page, SLAVE), { checked: false, enabled: false }, "no slave device on a Series 15i");
  await showTab(page, "Unsolicited Data Areas", ADD_AREA);
  assert.equal(await enabled(page, sheet, ADD_AREA), false, "no data areas on a Series 15i");
  await closeSheet(page, IDCANCEL);

  // Probe shares the IP address of the slave device Feed.
  await openProperties(page, "Probe");
  await showTab(page, "Unsolicited Transfer Control", SLAVE);
  await click(page, sheet, SLAVE);
  const probeSlave = { checked: true, enabled: true };
  assert.deepEqual(await settled(() => checkBox(page, SLAVE), probeSlave), probeSlave, "Probe's slave box is checked");
  await click(page, sheet, IDOK);
  await answerBox(page, "The slave device 'Cell.Feed' already uses this IP.");
  await closeSheet(page, IDCANCEL);

  // Press becomes a slave device with the areas R0-R99 and D100-D199.
  await openProperties(page, "Press");
  await showTab(page, "Unsolicited Transfer Control", SLAVE);
  await click(page, sheet, SLAVE);
  assert.equal(await settled(() => enabled(page, sheet, SERVER_PORT), true), true, "a slave device's settings open up");
  await typeInto(page, sheet, ALIVE_TIME, "5");
  await typeInto(page, sheet, TIMEOUT, "4");
  await keepPicture(await page.$(sheet), "focas_unsolicited_page");
  await click(page, sheet, IDOK);
  await answerBox(page, "Timeout must be greater than alive time.");
  await typeInto(page, sheet, TIMEOUT, "10");
  await showTab(page, "Unsolicited Data Areas", ADD_AREA);
  await click(page, sheet, ADD_AREA);
  await fillArea(page, "R", "0", "99");
  await page.waitForSelector(areaDialog, { hidden: true, timeout: 30000 });
  await click(page, sheet, ADD_AREA);
  await fillArea(page, "D", "0", "1414");
  await page.waitForFunction((text) => document.body.innerText.includes(text), { timeout: 30000 },
    "Maximum size of area 2 is 1414 bytes.");
  await keepPicture(page, "focas_data_area_refused");
  await answerBox(page, "Maximum size of area 2 is 1414 bytes.");
  await fillArea(page, "D", "100", "199");
  await page.waitForSelector(areaDialog, { hidden: true, timeout: 30000 });
  const areas = await (await shown(page, sheet, AREA_LIST)).evaluate((list) => list.innerText);
  for (const text of ["R", "D", "99", "100", "199"]) assert.ok(areas.includes(text), `the area list shows ${text}: ${areas}`);
  await keepPicture(await page.$(sheet), "focas_data_areas_page");
  await closeSheet(page, IDOK);

  // The client's reads of Press now go to its session: the event pane says it started.
  const started = "Started unsolicited message service for device 'Cell.Press'.";
  for (let wait = 0; wait < 300 && !(await page.evaluate((text) => document.body.innerText.includes(text), started));
    ++wait) {
    await pause(100);
  }
  assert.ok(await page.evaluate((text) => document.body.innerText.includes(text), started), "the event pane shows the start");
  await keepPicture(page, "focas_slave_started");
});
console.log("focas_pages_browser_test: passed");
