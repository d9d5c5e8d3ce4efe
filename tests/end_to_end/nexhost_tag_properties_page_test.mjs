// An existing tag's properties, opened in a real browser every way a user would: a double
// click on its row, the row's context menu (a right click, Shift+F10), Enter, Alt+Enter and
// Edit > Properties after a click on the row; each time the tag sheet shows that tag. The
// device tree's context menu opens on a right click too.
//   node nexhost_tag_properties_page_test.mjs PROGRAM_FOLDER
// Exits 77 (skipped) when chromium or puppeteer-core is missing.
import assert from "node:assert/strict";
import { rmSync } from "node:fs";
import { resolve } from "node:path";
import { loadPuppeteer } from "../../platform/ui_web/tests/browser/harness.mjs";
import { chooseCommand, clickOn, control, programFolder, showSimulatorTags, tagRow, treeItem, withServerPage } from "./main_window_page.mjs";

const TAG_NAME_EDIT = 1249;
const PROPERTIES = 40007;
const NEW_TAG = 40010;
const tagSheet = `.window:has(${control(TAG_NAME_EDIT)})`;
const popupMenu = ".window.popup-menu";

const puppeteer = await loadPuppeteer();
const where = programFolder(resolve(process.argv[2]), "nx-tag-properties-");

// The tag sheet shows, for the tag; Escape closes it.
async function sheetShows(page, tag, how) {
  const name = await page.waitForSelector(`${tagSheet} ${control(TAG_NAME_EDIT)}`, { visible: true, timeout: 30000 });
  assert.equal(await name.evaluate((edit) => edit.value), tag, `${how} opens the sheet of ${tag}`);
  await page.keyboard.press("Escape");
  await page.waitForFunction((selector) => !document.querySelector(selector), { timeout: 30000 }, tagSheet);
}

// A context menu shows with the command; gives its button.
async function menuOffers(page, command, how) {
  const item = await page.waitForSelector(`${popupMenu} ${control(command)}`, { visible: true, timeout: 30000 });
  assert.ok(item, `${how} opens a context menu offering ${command}`);
  return item;
}

async function closeMenu(page) {
  await page.keyboard.press("Escape");
  await page.waitForFunction((selector) => !document.querySelector(selector), { timeout: 30000 }, popupMenu);
}

try {
  await withServerPage(puppeteer, where, async (page) => {
    await showSimulatorTags(page);

    await clickOn(page, tagRow("Ramp"), { count: 2 });
    await sheetShows(page, "Ramp", "a double click");

    await clickOn(page, tagRow("Sine"), { button: "right" });
    await (await menuOffers(page, PROPERTIES, "a right click on a row")).click();
    await sheetShows(page, "Sine", "the context menu's Properties");

    await clickOn(page, tagRow("Counter"));
    await chooseCommand(page, "Edit", "Properties");
    await sheetShows(page, "Counter", "Edit > Properties after a click on the row");

    await clickOn(page, tagRow("Random"));
    await page.keyboard.press("Enter");
    await sheetShows(page, "Random", "Enter");
    await clickOn(page, tagRow("Random"));
    await page.keyboard.down("Alt");
    await page.keyboard.press("Enter");
    await page.keyboard.up("Alt");
    await sheetShows(page, "Random", "Alt+Enter");

    await clickOn(page, tagRow("Ramp"));
    await page.keyboard.down("Shift");
    await page.keyboard.press("F10");
    await page.keyboard.up("Shift");
    await menuOffers(page, PROPERTIES, "Shift+F10");
    await closeMenu(page);

    await clickOn(page, treeItem("Functions"), { button: "right" });
    await menuOffers(page, NEW_TAG, "a right click on a device");
    await closeMenu(page);
  });
  console.log("nexhost_tag_properties_page_test: passed");
} finally {
  rmSync(where.root, { recursive: true, force: true });
}
