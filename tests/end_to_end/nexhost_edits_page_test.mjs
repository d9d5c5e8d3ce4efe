// Unsaved edits in a real browser: the main window's title, which the tab's title follows, has
// no modified mark on a fresh page (which reloads without a question) and gets one after an
// edit, when the browser asks before the page is reloaded or closed; the event pane follows
// the events that come later, more than it has rows (OPC diagnostics captures started and
// stopped); stopping the server then logs that the unsaved changes are lost.
//   node nexhost_edits_page_test.mjs PROGRAM_FOLDER
// Exits 77 (skipped) when chromium or puppeteer-core is missing.
import assert from "node:assert/strict";
import { readFileSync, rmSync } from "node:fs";
import { join, resolve } from "node:path";
import { loadPuppeteer } from "../../platform/ui_web/tests/browser/harness.mjs";
import {
  chooseCommand, control, pause, programFolder, showSimulatorTags, withServerPage,
} from "./main_window_page.mjs";

const IDOK = 1;
const START_CAPTURE = 40066;
const STOP_CAPTURE = 40067;
const main = "#desktop > .window:has(> .menubar)";

const puppeteer = await loadPuppeteer();
const where = programFolder(resolve(process.argv[2]), "nx-edits-");

const title = (page) => page.$eval(`${main} > .caption`, (caption) => caption.textContent);

// What the event pane shows: its rows' event texts (the last column), the number of its
// events, and whether its body is scrolled to the last of them.
function eventPaneShows(page) {
  return page.evaluate(() => {
    const pane = [...document.querySelectorAll(".listview")].find((list) =>
      [...list.querySelectorAll(":scope > .header > div")].some((cell) => cell.textContent === "Date"));
    if (!pane) return null;
    const body = pane.querySelector(".body");
    const rows = [...pane.querySelectorAll(".rows > .row")].filter((row) => {
      const box = row.getBoundingClientRect();
      const room = body.getBoundingClientRect();
      return box.top >= room.top - 1 && box.bottom <= room.bottom + 1;
    });
    return {
      texts: rows.map((row) => row.lastElementChild.textContent),
      last: Math.max(-1, ...rows.map((row) => Number(row.dataset.row))),
      count: Math.round(pane.querySelector(".spacer").getBoundingClientRect().height / 20),
    };
  });
}

// How many events of that text the event log's file beside the program holds (in UTF-16).
const logged = (text) => readFileSync(join(where.folder, "nexhost.log")).toString("utf16le").split(text).length - 1;

// Presses the tool bar button until the server has logged the `count`th event of that text.
// A press on a bar that the page draws anew at that moment is lost with the old bar; a press
// the server takes twice finds the capture already started or stopped and logs nothing.
async function pressUntilLogged(page, button, text, count) {
  const deadline = Date.now() + 60000;
  for (let pressed = 0; logged(text) < count; await pause(50)) {
    assert.ok(Date.now() < deadline, `"${text}" is logged for the ${count}th time`);
    if (Date.now() < pressed + 5000) continue;
    const found = await page.$(`${button}:not([disabled])`);
    if (found && (await found.click().then(() => true, () => false))) pressed = Date.now();
  }
}

async function waitForEventPane(page, test, what) {
  let shown = null;
  // The pane takes a burst of events in at most every five seconds.
  for (let wait = 0; wait < 300; ++wait) {
    shown = await eventPaneShows(page);
    if (shown && test(shown)) return shown;
    await pause(100);
  }
  assert.fail(`${what}: the event pane shows ${JSON.stringify(shown)}`);
}

try {
  await withServerPage(puppeteer, where, async (page) => {
    assert.match(await title(page), /- \[.*[^*]\]$/, "a fresh project has no modified mark");
    assert.equal(await page.title(), await title(page), "the tab is titled as the main window");
    // Without unsaved changes the page reloads without a question.
    const asked = [];
    page.on("dialog", (dialog) => asked.push(dialog));
    await page.reload();
    await page.waitForSelector("xpath/.//div[@role='treeitem']", { timeout: 20000 });
    assert.equal(asked.length, 0, "no question before reloading a page without unsaved changes");

    await showSimulatorTags(page);
    await chooseCommand(page, "Edit", "New Tag Group");
    await (await page.waitForSelector(`.window ${control(IDOK)}`, { visible: true, timeout: 30000 })).click();
    await page.waitForFunction((selector) => document.querySelector(selector).textContent.endsWith(" *]"),
      { timeout: 30000 }, `${main} > .caption`);
    // The tab's title carries the mark, and the browser asks before the page is reloaded or
    // closed; the user stays, and the page goes on as it was.
    await page.waitForFunction(() => document.title.endsWith(" *]"), { timeout: 5000 });
    await page.evaluate(() => { window.stayed = true; });
    for (const leave of [() => page.evaluate(() => location.reload()), () => page.close({ runBeforeUnload: true })]) {
      leave().catch(() => {});
      for (const until = Date.now() + 10000; !asked.length; await pause(50)) {
        assert.ok(Date.now() < until, "the browser asks before leaving unsaved changes");
      }
      const question = asked.pop();
      assert.equal(question.type(), "beforeunload");
      await question.dismiss();
    }
    assert.equal(await page.evaluate(() => window.stayed), true, "the page stays as it was");

    // Later events, more than the pane has rows (captures started and stopped): the pane
    // follows them.
    const before = await page.$$eval("#desktop > .window:not([hidden])", (all) => all.length);
    await chooseCommand(page, "View", "OPC Diagnostics");
    await page.waitForFunction((count) => document.querySelectorAll("#desktop > .window:not([hidden])").length > count,
      { timeout: 30000 }, before);
    const diagnostics = await page.evaluate(() => [...document.querySelectorAll("#desktop > .window:not([hidden])")].pop()
      .dataset.window);
    const first = await eventPaneShows(page);
    const button = (command) => `#desktop > .window[data-window="${diagnostics}"] .toolbar button[data-command="${command}"]`;
    for (let capture = 1; capture <= first.texts.length; ++capture) {
      await pressUntilLogged(page, button(START_CAPTURE), "OPC diagnostics capture started.", capture);
      await pressUntilLogged(page, button(STOP_CAPTURE), "OPC diagnostics capture stopped.", capture);
    }
    await waitForEventPane(page, (shown) => shown.count >= first.count + 2 * first.texts.length &&
      shown.last === shown.count - 1 && shown.texts.at(-1) === "OPC diagnostics capture stopped." &&
      shown.texts.at(-2) === "OPC diagnostics capture started.", "after the captures");
  });
  // The event log's file beside the program keeps the event's text (in UTF-16).
  const log = readFileSync(join(where.folder, "nexhost.log"));
  const lost = `The server stopped with unsaved changes to the project '${where.project}'. The changes are lost.`;
  assert.ok(log.includes(Buffer.from(lost, "utf16le")), "the event log does not say that the unsaved changes are lost");
  console.log("nexhost_edits_page_test: passed");
} finally {
  rmSync(where.root, { recursive: true, force: true });
}
