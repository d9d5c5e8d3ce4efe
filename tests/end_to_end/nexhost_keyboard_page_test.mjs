// The configuration page by keyboard alone, in a real browser: Alt+E opens the Edit menu and
// the arrows reach New Tag, Enter chooses it; the new tag's sheet is filled by typing and Tab
// (the focus stays where Tab put it while the server takes the typed text) and Enter ends it;
// Ctrl+S saves the project and Escape closes a menu opened with Alt+F.
//   node nexhost_keyboard_page_test.mjs PROGRAM_FOLDER
// Exits 77 (skipped) when chromium or puppeteer-core is missing.
import assert from "node:assert/strict";
import { rmSync, statSync } from "node:fs";
import { resolve } from "node:path";
import { loadPuppeteer } from "../../platform/ui_web/tests/browser/harness.mjs";
import { clickOn, control, pause, programFolder, showSimulatorTags, tagRow, withServerPage } from "./main_window_page.mjs";

const TAG_NAME_EDIT = 1249;
const TAG_ADDRESS_EDIT = 1252;
const tagSheet = `.window:has(${control(TAG_NAME_EDIT)})`;

const puppeteer = await loadPuppeteer();
const where = programFolder(resolve(process.argv[2]), "nx-keyboard-");

const focusedControl = (page) =>
  page.evaluate(() => document.activeElement?.closest("[data-control-id]")?.dataset.controlId ?? "");
const focusedText = (page) => page.evaluate(() => document.activeElement?.textContent ?? "");

async function withKey(page, modifier, key) {
  await page.keyboard.down(modifier);
  await page.keyboard.press(key);
  await page.keyboard.up(modifier);
}

// Tab until the control has the focus; false when a round of the sheet never reaches it.
async function tabTo(page, id) {
  for (let step = 0; step < 40; ++step) {
    if ((await focusedControl(page)) === String(id)) return true;
    await page.keyboard.press("Tab");
  }
  return false;
}

try {
  await withServerPage(puppeteer, where, async (page) => {
    await showSimulatorTags(page);
    await clickOn(page, tagRow("Counter"));

    await withKey(page, "Alt", "e");
    await page.waitForSelector(".menubar .menu:not([hidden]) button:focus", { timeout: 5000 });
    // Each press waits for the focus to move on: a loaded machine may take a while to draw it.
    for (let step = 0; step < 20 && !(await focusedText(page)).startsWith("New Tag."); ++step) {
      const before = await focusedText(page);
      await page.keyboard.press("ArrowDown");
      for (let wait = 0; wait < 40 && (await focusedText(page)) === before; ++wait) await pause(50);
    }
    assert.ok((await focusedText(page)).startsWith("New Tag."), "the arrows reach Edit > New Tag");
    await page.keyboard.press("Enter");

    await page.waitForSelector(`${tagSheet} ${control(TAG_NAME_EDIT)}`, { visible: true, timeout: 30000 });
    assert.ok(await tabTo(page, TAG_NAME_EDIT), "Tab reaches the name");
    await page.keyboard.down("Control");
    await page.keyboard.press("a");
    await page.keyboard.up("Control");
    await page.keyboard.type("Gamma");
    await page.keyboard.press("Tab");
    const next = await focusedControl(page);
    assert.notEqual(next, String(TAG_NAME_EDIT), "Tab leaves the name");
    await pause(1000);
    assert.equal(await focusedControl(page), next, "the focus stays where Tab put it");
    assert.ok(await tabTo(page, TAG_ADDRESS_EDIT), "Tab reaches the address");
    await page.keyboard.type("r14");
    await page.keyboard.press("Enter");
    await page.waitForFunction((selector) => !document.querySelector(selector), { timeout: 30000 }, tagSheet);
    const row = await page.waitForSelector(tagRow("Gamma"), { timeout: 30000 });
    const cells = await row.evaluate((element) => [...element.children].map((cell) => cell.textContent));
    assert.equal(cells[1], "R0014", "the address typed reached the tag");

    const saved = statSync(where.project).mtimeMs;
    await clickOn(page, tagRow("Gamma"));
    await withKey(page, "Control", "s");
    for (let wait = 0; wait < 100 && statSync(where.project).mtimeMs === saved; ++wait) await pause(100);
    assert.notEqual(statSync(where.project).mtimeMs, saved, "Ctrl+S saved the project");

    await withKey(page, "Alt", "f");
    await page.waitForSelector(".menubar .menu:not([hidden])", { timeout: 5000 });
    await page.keyboard.press("Escape");
    await page.waitForSelector(".menubar .menu:not([hidden])", { hidden: true, timeout: 5000 });
  });
  console.log("nexhost_keyboard_page_test: passed");
} finally {
  rmSync(where.root, { recursive: true, force: true });
}
