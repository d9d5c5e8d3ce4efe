// What the browser tests of the server's page do with its main window.
import assert from "node:assert/strict";
import { copyFileSync, cpSync, mkdirSync, mkdtempSync, readdirSync, statSync, symlinkSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { dirname, join } from "node:path";
import { fileURLToPath } from "node:url";
import { expectLikeReference, startProgram, withBrowser } from "../../platform/ui_web/tests/browser/harness.mjs";

// Opens the menu bar's popup and chooses the command whose text starts with `command`. A click
// on a popup that the page draws anew at that moment is lost with the old one: the menu is
// opened again until the chosen command has closed it, and, given the selector of what the
// command shows (its dialog), until that shows too (a popup the page redrew closed may have
// taken the click with it). The menu bar is the first in the page (the main window's), or the
// first below the XPath `within` (another window's).
export async function chooseCommand(page, menu, command, shows = null, within = ".") {
  const item = `xpath/.//button[@role='menuitem'][starts-with(.,'${command}')]`;
  for (let attempt = 0; ; ++attempt) {
    await clickOn(page, `xpath/${within}//div[contains(@class,'menubar')]//button[.='${menu}']`);
    try {
      await clickOn(page, item);
      await page.waitForSelector(item, { hidden: true, timeout: 5000 });
      if (shows) await page.waitForSelector(shows, { visible: true, timeout: 15000 });
      return;
    } catch (error) {
      if (shows && (await visible(page, shows))) return;
      if (attempt >= 3) throw error;
      if (await page.$(item)) await page.keyboard.press("Escape");
    }
  }
}

// A program folder of its own for nexhost under a new temporary root: the program copied
// (so that it finds this folder as its own), the projects copied (so that saving leaves the
// build's alone) and the rest of the build linked. Gives the root, the folder, the default
// project's path and the server's environment.
export function programFolder(built, prefix) {
  const root = mkdtempSync(join(tmpdir(), prefix));
  const folder = join(root, "bin");
  mkdirSync(folder);
  mkdirSync(join(root, "run"));
  for (const name of readdirSync(built)) {
    if (name === "nexhost") copyFileSync(join(built, name), join(folder, name));
    else if (name === "projects") cpSync(join(built, name), join(folder, name), { recursive: true });
    else if (/\.(so|dll)$/.test(name) || ["drivers", "plugins", "schemas", "utilities", "web"].includes(name)) {
      symlinkSync(join(built, name), join(folder, name));
    }
  }
  writeFileSync(join(folder, "nexhost.ini"), "[Web]\nPort=0\n");
  return { root, folder, project: join(folder, "projects", "simdemo.opf"), env: { ...process.env, XDG_RUNTIME_DIR: join(root, "run") } };
}

// Runs `run(page, program)` on the configuration page of a nexhost started in the folder, at
// 1280x800, once the device tree shows; the server must then stop in order on SIGTERM.
export async function withServerPage(puppeteer, where, run) {
  const program = startProgram(join(where.folder, "nexhost"), [], where.env);
  try {
    const [, address] = await program.line(/the configuration page is at (\S+)/, 60000);
    await withBrowser(puppeteer, program, async (browser) => {
      const page = await browser.newPage();
      // What the browser reports as errors of the page (a script's, a missing file's).
      page.errors = [];
      page.on("console", (message) => message.type() === "error" && page.errors.push(message.text()));
      page.on("pageerror", (error) => page.errors.push(error.message));
      await page.setViewport({ width: 1280, height: 800 });
      await page.goto(address);
      await page.waitForSelector("xpath/.//div[@role='treeitem']", { timeout: 20000 });
      await run(page, program);
    });
  } finally {
    program.stop();
    assert.equal(await program.exited(), 0, "the server stops in order on SIGTERM");
  }
}

// The control of that ID; a combo box's own edit (control ID 1001 in every combo box) is the
// combo box's part, not a control of the dialog.
export const control = (id) => `[data-control-id="${id}"]:not(.combobox > *)`;
export const treeItem = (text) => `xpath/.//div[@role='treeitem'][./span[text()='${text}']]`;
export const tagRow = (first) =>
  `xpath/.//div[contains(@class,'listview')]//div[@role='row'][./div[1][starts-with(text(),'${first}')]]`;
export const pause = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// Hides what differs from one run to the next in the main window: the project's path in the
// caption and the event pane's rows.
export function hideChangingTexts(page) {
  return page.evaluate(() => {
    for (const caption of document.querySelectorAll(".window > .caption")) {
      if (caption.textContent.includes("/")) caption.style.color = "transparent";
    }
    for (const list of document.querySelectorAll(".listview")) {
      if (list.querySelector(".header > div")?.textContent === "Date") list.querySelector(".rows").style.visibility = "hidden";
    }
  });
}

// The window the selector finds compared with its reference images at 1920x1080 and 1280x800
// (reference/NAME_WIDTH.png), `prepare(page)` run before each screenshot; the page is left at
// 1280x800.
const references = join(dirname(fileURLToPath(import.meta.url)), "reference");
export async function expectLikeReferences(page, selector, name, prepare = async () => {}) {
  for (const [width, height] of [[1920, 1080], [1280, 800]]) {
    await page.setViewport({ width, height });
    // The server answers the new viewport by placing its windows anew: the window is taken
    // once its place has stayed the same for a while.
    let place = "";
    for (let wait = 0; wait < 50; ++wait) {
      await pause(200);
      const now = await page.$eval(selector, (element) => JSON.stringify(element.getBoundingClientRect()));
      if (now === place) break;
      place = now;
    }
    const shown = await page.waitForSelector(selector, { visible: true, timeout: 30000 });
    await prepare(page);
    await expectLikeReference(page.browser(), await shown.screenshot(), join(references, `${name}_${width}.png`));
  }
}

// Runs `act(element)` on what the selector finds, finding it again when the page redrew it
// in the meantime (the server's states replace a tree's items and a list's rows).
async function onFresh(page, selector, act) {
  // A loaded machine may take seconds to lay the page out again.
  const deadline = Date.now() + 20000;
  for (;;) {
    const element = await page.waitForSelector(selector, { timeout: 20000 });
    try {
      return await act(element);
    } catch (error) {
      if (Date.now() > deadline || !/detached|not clickable/.test(error.message)) throw error;
      await pause(200);
    }
  }
}

// Clicks what the selector finds (options as ElementHandle.click's).
export function clickOn(page, selector, options = {}) {
  return onFresh(page, selector, (element) => element.click(options));
}

// Presses the button `id` of the window the selector finds and waits for the window to go. A
// click on a window that the page draws anew at that moment (as when a dialog over it closes)
// is lost with the old one: the button is pressed again until the window has gone.
export async function answerWindow(page, selector, id) {
  let found = await page.waitForSelector(selector, { visible: true, timeout: 30000 });
  for (let attempt = 0; found && (await found.isVisible()); ++attempt, found = await page.$(selector)) {
    try {
      await (await found.waitForSelector(control(id), { timeout: 5000 })).click();
      await page.waitForSelector(selector, { hidden: true, timeout: 5000 });
      return;
    } catch (error) {
      if (attempt >= 5) throw error;
    }
  }
}

// Opens the children of the tree item the selector finds when they are shown closed.
export function expand(page, selector) {
  return onFresh(page, selector, async (item) => {
    if ((await item.evaluate((row) => row.getAttribute("aria-expanded"))) !== "true") {
      await (await item.$(".expander")).click();
    }
  });
}

// The tree item of that text chosen: a click on an item that the page draws anew at that
// moment is lost with the old item, so it is clicked again until the tree shows it chosen.
export async function chooseTreeItem(page, text) {
  const chosen = `${treeItem(text)}[contains(concat(' ', @class, ' '), ' selected ')]`;
  for (let attempt = 0; ; ++attempt) {
    await clickOn(page, treeItem(text));
    try {
      return await page.waitForSelector(chosen, { timeout: 5000 });
    } catch (error) {
      if (attempt >= 5) throw error;
    }
  }
}

// The tree item `parent` opened until its child `child` shows: a click on the button of an
// item that the page is drawing anew at that moment is lost with the old item.
export async function showChild(page, parent, child) {
  for (let attempt = 0; ; ++attempt) {
    await expand(page, treeItem(parent));
    try {
      return await page.waitForSelector(treeItem(child), { timeout: 5000 });
    } catch (error) {
      if (attempt >= 3) throw error;
    }
  }
}

// The simulator's "Functions" device chosen in the tree, so that the tag view lists its tags.
export async function showSimulatorTags(page) {
  await showChild(page, "Simulator", "Functions");
  await chooseTreeItem(page, "Functions");
  return page.waitForSelector(tagRow("Counter"), { timeout: 20000 });
}

const ID_WIZNEXT = 0x3024;
const ID_WIZFINISH = 0x3025;
// A wizard's window (the one with a Next button).
export const wizard = `.window:has(${control(ID_WIZNEXT)})`;

// The element the selector finds that is shown, or null: pages of a sheet or wizard share
// control IDs, and only the page in front shows.
export async function shownElement(page, selector) {
  for (const element of await page.$$(selector)) {
    if (await element.evaluate((node) => node.checkVisibility())) return element;
  }
  return null;
}

// An element the selector finds is shown.
export async function visible(page, selector) {
  return (await shownElement(page, selector)) !== null;
}

// The controls a window shows now, to see that a press moved it on.
export function shownControls(page, where) {
  return page.evaluate(
    (selector) =>
      [...document.querySelectorAll(`${selector} [data-control-id]`)]
        .filter((element) => element.checkVisibility())
        .map((element) => element.dataset.controlId)
        .join(),
    where);
}

// The edit's text replaced as a user types it, then Tab.
export async function typeInto(page, selector, text) {
  await page.click(selector, { clickCount: 3 });
  await page.keyboard.type(text);
  await page.keyboard.press("Tab");
}

// Next until Finish shows, then Finish; on the way, each page showing a control of `actions`
// gets that action once. An action keyed "CAPTION|ID" is for the control on the page of that
// caption alone (pages share control IDs). Every action must have run, and the wizard must close.
// The captions of the pages shown, in order.
export async function walkWizard(page, actions) {
  const done = new Set();
  const captions = [];
  for (let step = 0; step < 16; ++step) {
    captions.push(await page.$eval(`${wizard} > .caption`, (c) => c.textContent));
    for (const [key, act] of Object.entries(actions)) {
      const [title, id] = key.includes("|") ? key.split("|") : [null, key];
      if (done.has(key)) continue;
      if (title !== null && (await page.$eval(`${wizard} > .caption`, (c) => c.textContent)) !== title) continue;
      if (await visible(page, `${wizard} ${control(id)}`)) {
        await act(`${wizard} ${control(id)}`);
        done.add(key);
      }
    }
    const finish = await page.$(`${wizard} ${control(ID_WIZFINISH)}`);
    if (finish && (await finish.evaluate((button) => button.checkVisibility() && !button.disabled))) {
      assert.deepEqual([...done].sort(), Object.keys(actions).sort(), "every page of the driver was shown");
      await finish.click();
      await page.waitForFunction((selector) => !document.querySelector(selector), { timeout: 30000 }, wizard);
      return captions;
    }
    const before = await shownControls(page, wizard);
    await page.click(`${wizard} ${control(ID_WIZNEXT)}`);
    for (let wait = 0; wait < 100 && (await shownControls(page, wizard)) === before; ++wait) await pause(100);
    // The new page may still be drawing its controls: what it shows must hold still.
    for (let shown = await shownControls(page, wizard), wait = 0; wait < 20; ++wait) {
      await pause(150);
      const now = await shownControls(page, wizard);
      if (now === shown) break;
      shown = now;
    }
  }
  assert.fail("the wizard never offered Finish");
}

const IDCANCEL = 2;
const IDYES = 6;
const IDNO = 7;
const NAME_EDIT = 1007;
const DRIVER_LIST = 1008;
const addItem = (what) => `xpath/.//div[@role='treeitem'][./span[starts-with(text(),'Click to add a ${what}')]]`;

// The channels deleted from the project, each answered Yes, so that the tree offers to add one.
export async function deleteChannels(page, names = ["Simulator", "Memory"]) {
  for (const name of names) {
    await chooseTreeItem(page, name);
    await chooseCommand(page, "Edit", "Delete");
    await (await page.waitForSelector(`.window ${control(IDYES)}`, { timeout: 30000 })).click();
    await page.waitForSelector(treeItem(name), { hidden: true, timeout: 30000 });
  }
}

// A channel of the driver made through the channel wizard, its name typed and its driver chosen;
// the driver's pages get `actions` as walkWizard gives them. The captions of the pages shown.
export async function addChannel(page, name, driver, actions = {}) {
  await clickOn(page, addItem("channel"));
  // The first sheet the page opens: on a loaded machine its first showing has taken longer than a
  // control's usual 30 s wait.
  await page.waitForSelector(`${wizard} ${control(NAME_EDIT)}`, { visible: true, timeout: 90000 });
  return walkWizard(page, {
    [NAME_EDIT]: (selector) => typeInto(page, selector, name),
    [DRIVER_LIST]: (selector) => page.select(selector, driver),
    ...actions,
  });
}

// A device made on the channel through the new-device wizard, its name typed; the driver's
// pages get `actions` as walkWizard gives them. The captions of the pages shown.
export async function addDevice(page, channel, name, actions = {}) {
  await expand(page, treeItem(channel));
  await clickOn(page, addItem("device"));
  await page.waitForSelector(`${wizard} ${control(NAME_EDIT)}`, { visible: true });
  return walkWizard(page, { [NAME_EDIT]: (selector) => typeInto(page, selector, name), ...actions });
}

// A further device of the channel (whose tree no longer offers to add one), made through Edit >
// New Device with the channel chosen; the driver's pages get `actions` as walkWizard gives them.
export async function addFurtherDevice(page, channel, name, actions = {}) {
  await chooseTreeItem(page, channel);
  await chooseCommand(page, "Edit", "New Device", `${wizard} ${control(NAME_EDIT)}`);
  await walkWizard(page, { [NAME_EDIT]: (selector) => typeInto(page, selector, name), ...actions });
}

// File > Save; the project file at `project` must have been written.
export async function saveProject(page, project) {
  const saved = statSync(project).mtimeMs;
  await chooseCommand(page, "File", "Save");
  for (let wait = 0; wait < 100 && statSync(project).mtimeMs === saved; ++wait) await pause(100);
  assert.notEqual(statSync(project).mtimeMs, saved, "the project was saved");
}

// The property sheet of the tree item of that text opened (Edit > Properties).
export async function openProperties(page, text) {
  await chooseTreeItem(page, text);
  await chooseCommand(page, "Edit", "Properties");
  await page.waitForSelector(`.window ${control(IDCANCEL)}`, { timeout: 30000 });
}

const IDOK = 1;
const GENERATE_NOW = 1155;
// An open property sheet (a window with tabs and OK, not the main window).
export const propertySheet = `#desktop > .window:not(:has(> .menubar)):has([role=tab]):has(${control(IDOK)})`;

// The device's tags generated with its property sheet's "Generate now" on "Database Creation",
// the sheet then closed with OK.
export async function generateTagsNow(page, device) {
  await openProperties(page, device);
  await showTab(page, "Database Creation", GENERATE_NOW);
  await page.click(`${propertySheet} ${control(GENERATE_NOW)}`);
  await answerWindow(page, propertySheet, IDOK);
}

// What an edit field holds.
export const fieldValue = (edit) => edit.evaluate((element) => (element.querySelector("input") ?? element).value);

// The shown edit's text replaced as a user types it, then Tab: where the server's pages before a
// driver's hold controls of the same IDs, the edit is the one shown.
export async function typeIntoShown(edit, text) {
  await edit.click({ count: 3 });
  await edit.type(text);
  await edit.press("Tab");
}

// The file dialog's controls.
const FILE_FOLDER = 1088;
const FILE_LIST = 1120;
const FILE_NAME = 1152;
const fileDialog = `.window:has(${control(FILE_NAME)}):has(${control(FILE_LIST)})`;

// A file of the program folder's "projects" chosen as a user does: the browse button the
// selector finds, the file dialog's folders down to "projects", the file's name and Open.
export async function browseToProjectFile(page, browse, name) {
  await (await shownElement(page, browse)).click();
  await chooseProjectFile(page, name);
}

// The project file of the program folder's "projects" opened with File > Open, the changes to
// the project before it not saved.
export async function openProjectFile(page, name) {
  await chooseCommand(page, "File", "Open");
  await chooseProjectFile(page, name);
  const saveChanges = ".window:has([data-control-id=\"7\"]):has([data-control-id=\"6\"])";
  if (await page.waitForSelector(saveChanges, { visible: true, timeout: 5000 }).catch(() => null)) {
    await answerWindow(page, saveChanges, IDNO);
  }
}

// The file dialog that shows goes to "projects" and opens the file of that name there.
async function chooseProjectFile(page, name) {
  await page.waitForSelector(fileDialog, { visible: true, timeout: 30000 });
  const folderShown = () => page.$eval(`${fileDialog} ${control(FILE_FOLDER)}`, (text) => text.textContent);
  for (let step = 0; step < 8 && (await folderShown()) !== "/projects"; ++step) {
    const listed = await page.$$eval(`${fileDialog} ${control(FILE_LIST)} option`, (options) => options.map((o) => o.value));
    const next = listed.includes("[projects]") ? "[projects]" : "[..]";
    const before = await folderShown();
    await page.focus(`${fileDialog} ${control(FILE_LIST)}`);
    await page.select(`${fileDialog} ${control(FILE_LIST)}`, next);
    await until(folderShown, (shown) => shown !== before);
  }
  assert.equal(await folderShown(), "/projects");
  await page.click(`${fileDialog} ${control(FILE_NAME)}`, { clickCount: 3 });
  await page.keyboard.type(name);
  await page.keyboard.press("Tab");
  await page.click(`${fileDialog} ${control(IDOK)}`);
  await page.waitForSelector(fileDialog, { hidden: true, timeout: 30000 });
}

// The property sheet's tab of that caption shown, with the control `id` on it.
export async function showTab(page, name, id) {
  await page.evaluate((text) => [...document.querySelectorAll("[role=tab]")].find((tab) => tab.textContent === text).click(), name);
  await page.waitForFunction((selector) => document.querySelector(selector)?.checkVisibility(), { timeout: 30000 }, control(id));
}

const advancedTab = "xpath/.//button[@role='tab'][.='Advanced Tags']";
const NEW_DERIVED_TAG = 40078;
const TAG_NAME_EDIT = 1249;
const EXPRESSION_EDIT = 1299;
// The derived tag's sheet (the one with an expression field).
export const derivedTagSheet = `.window:has(${control(EXPRESSION_EDIT)})`;

// The advanced tab with its root group chosen: the tag view lists the root's tags.
export async function showAdvancedRoot(page) {
  // A click on the tab while the page draws the strip anew is lost with the old tab: again,
  // until the advanced tree shows.
  for (let attempt = 0; ; ++attempt) {
    await clickOn(page, advancedTab);
    try {
      await page.waitForSelector(treeItem("AdvancedTags"), { visible: true, timeout: 5000 });
      break;
    } catch (error) {
      if (attempt >= 5) throw error;
    }
  }
  await chooseTreeItem(page, "AdvancedTags");
}

// The sheet of a new derived tag, opened from the advanced root's context menu.
export async function openNewDerivedTag(page) {
  await showAdvancedRoot(page);
  await clickOn(page, treeItem("AdvancedTags"), { button: "right" });
  await clickOn(page, `.window.popup-menu ${control(NEW_DERIVED_TAG)}`);
  await page.waitForSelector(`${derivedTagSheet} ${control(TAG_NAME_EDIT)}`, { visible: true, timeout: 30000 });
}

// The OPC test client's window (Tools > OPC Test Client). Its item list is the client's first
// list view; a row by its item ID, and a cell of it (1 Item ID, 2 Data Type, 3 Value,
// 4 Time Stamp, 5 Quality, 6 Update Count).
export const client = "//div[contains(@class,'window')][./div[@class='caption'][starts-with(text(),'OPC Test Client')]]";
const clientGroup = (name) => `xpath/${client}//div[@role='treeitem'][./span[text()='${name}']]`;
export const clientRow = (itemId) =>
  `(${client}//div[contains(@class,'listview')])[1]//div[@role='row'][./div[1][text()='${itemId}']]`;
export async function clientCell(page, itemId, column) {
  const found = await page.$(`xpath/${clientRow(itemId)}/div[${column}]`);
  return found ? found.evaluate((element) => element.textContent) : null;
}

// Reads until `done` holds for what was read (or the time is up); the last reading.
export async function until(read, done, timeoutMs = 30000) {
  const deadline = Date.now() + timeoutMs;
  let value = await read();
  while (!done(value) && Date.now() < deadline) {
    await pause(200);
    value = await read();
  }
  return value;
}

// The group chosen in the client's tree until its items show.
export async function showClientGroup(page, name, itemId) {
  for (let attempt = 0; ; ++attempt) {
    await clickOn(page, clientGroup(name));
    try {
      return await page.waitForSelector(`xpath/${clientRow(itemId)}`, { timeout: 10000 });
    } catch (error) {
      if (attempt >= 5) throw error;
    }
  }
}

// The item's quality and value in the client once its quality is Good (or the wait is over).
export function clientGoodValue(page, itemId) {
  return until(async () => [await clientCell(page, itemId, 5), await clientCell(page, itemId, 3)],
    ([quality]) => quality === "Good");
}

// The client's write dialog's value field.
const WRITE_VALUE = 1132;
const writeDialog = `.window:has(${control(WRITE_VALUE)})`;

// The item chosen in the client and `value` written to it through Tools > Write, then the
// device read (Tools > Synchronous Read (Device)) until the item shows `shown` (by default the
// value as written); what it shows.
export async function writeThroughClient(page, itemId, value, shown = value) {
  await clickOn(page, `xpath/${clientRow(itemId)}`);
  await page.waitForSelector(`xpath/${clientRow(itemId)}[contains(@class,'selected')]`, { timeout: 10000 });
  await chooseCommand(page, "Tools", "Write", writeDialog, client);
  await typeInto(page, `${writeDialog} ${control(WRITE_VALUE)}`, value);
  await answerWindow(page, writeDialog, IDOK);
  await chooseCommand(page, "Tools", "Synchronous Read (Device)", null, client);
  return until(() => clientCell(page, itemId, 3), (text) => text === shown);
}
