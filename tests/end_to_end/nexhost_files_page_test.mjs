// The page's own file dialogs in a real browser, over the server's folders: File > Save As
// starts in the projects folder, goes up to the program folder (which has no folder above
// it and offers no link that leads out of it) and back, refuses a name that leads elsewhere,
// and saves the project under a new name; File > Open lists both projects and opens each in
// turn, chosen from the list and typed.
//   node nexhost_files_page_test.mjs PROGRAM_FOLDER
// Exits 77 (skipped) when chromium or puppeteer-core is missing.
import assert from "node:assert/strict";
import { existsSync, rmSync } from "node:fs";
import { join, resolve } from "node:path";
import { loadPuppeteer } from "../../platform/ui_web/tests/browser/harness.mjs";
import { chooseCommand, control, pause, programFolder, withServerPage } from "./main_window_page.mjs";

const IDOK = 1;
const FOLDER = 1088;
const LIST = 1120;
const NAME = 1152;
const dialog = `.window:has(${control(NAME)}):has(${control(LIST)})`;
const main = "#desktop > .window:has(> .menubar)";

const puppeteer = await loadPuppeteer();
const where = programFolder(resolve(process.argv[2]), "nx-files-");
const projects = join(where.folder, "projects");

const listed = (page) => page.$$eval(`${dialog} ${control(LIST)} option`, (options) => options.map((o) => o.value));
const folderShown = (page) => page.$eval(`${dialog} ${control(FOLDER)}`, (text) => text.textContent);

async function waitFor(page, read, expected, what) {
  let value;
  for (let wait = 0; wait < 100; ++wait) {
    value = await read(page);
    if (JSON.stringify(value) === JSON.stringify(expected)) return;
    await pause(100);
  }
  assert.fail(`${what}: ${JSON.stringify(value)}, not ${JSON.stringify(expected)}`);
}

// An entry of the list chosen as a user does: the list takes the focus, then the choice.
async function pick(page, entry) {
  await page.focus(`${dialog} ${control(LIST)}`);
  await page.select(`${dialog} ${control(LIST)}`, entry);
}

async function typeName(page, name) {
  await page.click(`${dialog} ${control(NAME)}`, { clickCount: 3 });
  await page.keyboard.type(name);
  await page.keyboard.press("Tab");
}

// File > `command`, opened again when the server redrew the menu bar between the opening and
// the choice (nothing was chosen then), until the file dialog shows.
async function openDialog(page, command) {
  for (let attempt = 0; ; ++attempt) {
    try {
      await chooseCommand(page, "File", command, dialog);
      break;
    } catch (error) {
      if (attempt >= 5 || !/detached|not clickable/.test(error.message)) throw error;
      await page.keyboard.press("Escape");
      await pause(200);
    }
  }
  await page.waitForSelector(dialog, { visible: true, timeout: 30000 });
}

async function titleEndsWith(page, end) {
  await page.waitForFunction((selector, text) => document.querySelector(selector).textContent.endsWith(text),
    { timeout: 20000 }, `${main} > .caption`, end);
}

try {
  await withServerPage(puppeteer, where, async (page) => {
    await openDialog(page, "Save As");
    await waitFor(page, folderShown, "/projects", "the save dialog starts in");
    assert.equal(await page.$eval(`${dialog} ${control(NAME)}`, (edit) => edit.value), "simdemo");
    assert.deepEqual(await listed(page), ["[..]", "simdemo.opf"]);

    // The program folder is as far up as it goes; its links that lead out are not offered.
    await pick(page, "[..]");
    await waitFor(page, folderShown, "/", "after [..]");
    const top = await listed(page);
    assert.ok(!top.includes("[..]") && top.includes("[projects]"), `the program folder lists ${top}`);
    assert.ok(!top.includes("[drivers]"), "a link out of the program folder is offered");
    await pick(page, "[projects]");
    await waitFor(page, folderShown, "/projects", "after [projects]");

    // A name that leads out of the folder is refused, and the dialog stays.
    await typeName(page, "../../elsewhere");
    await page.click(`${dialog} ${control(IDOK)}`);
    const refusal = await page.waitForSelector("xpath/.//div[contains(@class,'window')][.//text()[contains(.,'not valid here')]]",
      { timeout: 30000 });
    await (await refusal.$(control(IDOK))).click();
    await page.waitForSelector(dialog, { visible: true });

    await typeName(page, "line2");
    await page.click(`${dialog} ${control(IDOK)}`);
    await page.waitForSelector(dialog, { hidden: true, timeout: 30000 });
    await titleEndsWith(page, "line2.opf]");
    assert.ok(existsSync(join(projects, "line2.opf")), "the project was not saved under its new name");

    // Open, chosen from the list, then typed.
    await openDialog(page, "Open");
    await waitFor(page, listed, ["[..]", "line2.opf", "simdemo.opf"], "the open dialog lists");
    await pick(page, "simdemo.opf");
    await page.waitForFunction((selector) => document.querySelector(selector).value === "simdemo.opf", {},
      `${dialog} ${control(NAME)}`);
    await page.click(`${dialog} ${control(IDOK)}`);
    await titleEndsWith(page, "simdemo.opf]");

    await openDialog(page, "Open");
    await typeName(page, "line2");
    await page.click(`${dialog} ${control(IDOK)}`);
    await titleEndsWith(page, "line2.opf]");
    assert.deepEqual(page.errors, [], "the browser reports no errors of the page");
  });
  console.log("nexhost_files_page_test: passed");
} finally {
  rmSync(where.root, { recursive: true, force: true });
}
