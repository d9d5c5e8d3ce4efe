// Adding tags one after another in a real browser, and taking one back: on a fresh page the
// menus already show the states of their commands (nothing to undo or paste, the tool and
// status bars checked); a tag added from the tag view's "Click to add a tag." row of a new
// empty group leaves Edit > New Tag enabled, a second tag is added through it, and Ctrl+Z
// takes the second one back.
//   node nexhost_add_tags_page_test.mjs PROGRAM_FOLDER
// Exits 77 (skipped) when chromium or puppeteer-core is missing.
import assert from "node:assert/strict";
import { rmSync } from "node:fs";
import { resolve } from "node:path";
import { loadPuppeteer } from "../../platform/ui_web/tests/browser/harness.mjs";
import {
  chooseCommand, clickOn, control, expand, pause, programFolder, showSimulatorTags, tagRow, treeItem, withServerPage,
} from "./main_window_page.mjs";

const IDOK = 1;
const TAG_NAME_EDIT = 1249;
const TAG_ADDRESS_EDIT = 1252;
const UNDO = 57643;
const PASTE = 57637;
const NEW_TAG = 40010;
const VIEW_TOOLBAR = 59392;
const VIEW_STATUS_BAR = 59393;
const tagSheet = `.window:has(${control(TAG_NAME_EDIT)})`;

const puppeteer = await loadPuppeteer();
const where = programFolder(resolve(process.argv[2]), "nx-add-tags-");

// The state the page shows for a command of the menu bar: grey, checked.
async function menuState(page, command) {
  return page.evaluate((id) => {
    const items = [...document.querySelectorAll(".menubar button[role='menuitem']")];
    const item = items.find((button) => button.closest("li") && button.dataset.command === String(id));
    return item ? { grey: item.disabled, checked: item.getAttribute("aria-checked") === "true" } : null;
  }, command);
}

async function waitForMenuState(page, command, expected, what) {
  let state = null;
  for (let wait = 0; wait < 50; ++wait) {
    state = await menuState(page, command);
    if (state && Object.entries(expected).every(([key, value]) => state[key] === value)) return;
    await pause(100);
  }
  assert.fail(`${what}: command ${command} shows ${JSON.stringify(state)}, not ${JSON.stringify(expected)}`);
}

async function typeInto(page, selector, text) {
  await page.click(selector, { clickCount: 3 });
  await page.keyboard.type(text);
  await page.keyboard.press("Tab");
}

async function fillTagSheet(page, name, address) {
  await page.waitForSelector(`${tagSheet} ${control(TAG_NAME_EDIT)}`, { visible: true, timeout: 30000 });
  await typeInto(page, `${tagSheet} ${control(TAG_NAME_EDIT)}`, name);
  await typeInto(page, `${tagSheet} ${control(TAG_ADDRESS_EDIT)}`, address);
  await page.click(`${tagSheet} ${control(IDOK)}`);
  await page.waitForFunction((selector) => !document.querySelector(selector), { timeout: 30000 }, tagSheet);
  await page.waitForSelector(tagRow(name), { timeout: 30000 });
}

try {
  await withServerPage(puppeteer, where, async (page) => {
    await showSimulatorTags(page);
    await waitForMenuState(page, UNDO, { grey: true }, "nothing to undo yet");
    await waitForMenuState(page, PASTE, { grey: true }, "nothing to paste");
    await waitForMenuState(page, VIEW_TOOLBAR, { checked: true }, "the tool bar shows");
    await waitForMenuState(page, VIEW_STATUS_BAR, { checked: true }, "the status bar shows");

    // A new tag group of the device holds no tags: the tag view offers to add one.
    await chooseCommand(page, "Edit", "New Tag Group");
    await (await page.waitForSelector(`.window ${control(IDOK)}`, { visible: true, timeout: 30000 })).click();
    await expand(page, treeItem("Functions"));
    await clickOn(page, "xpath/.//div[@role='treeitem'][./span[starts-with(text(),'Group')]]");
    await clickOn(page, tagRow("Click to add a tag"));
    await fillTagSheet(page, "Alpha", "r12");

    await waitForMenuState(page, NEW_TAG, { grey: false }, "after a tag added from the row");
    await chooseCommand(page, "Edit", "New Tag.");
    await fillTagSheet(page, "Beta", "r13");
    await waitForMenuState(page, UNDO, { grey: false }, "after two tags");

    await clickOn(page, tagRow("Alpha"));
    await page.keyboard.down("Control");
    await page.keyboard.press("z");
    await page.keyboard.up("Control");
    await page.waitForSelector(tagRow("Beta"), { hidden: true, timeout: 30000 });
    assert.ok(await page.$(tagRow("Alpha")), "the first tag stays");
  });
  console.log("nexhost_add_tags_page_test: passed");
} finally {
  rmSync(where.root, { recursive: true, force: true });
}
