// The tag view's columns in a real browser: a header divider dragged with the mouse makes its
// column wider or narrower, the server keeps the width (a redraw after another row is chosen
// shows it), and a cell whose text the narrowed column cuts shows its whole text as its tip,
// while one that fits shows none.
//   node nexhost_list_columns_page_test.mjs PROGRAM_FOLDER
// Exits 77 (skipped) when chromium or puppeteer-core is missing.
import assert from "node:assert/strict";
import { rmSync } from "node:fs";
import { resolve } from "node:path";
import { loadPuppeteer } from "../../platform/ui_web/tests/browser/harness.mjs";
import { clickOn, pause, programFolder, showSimulatorTags, tagRow, withServerPage } from "./main_window_page.mjs";

const tagList = "xpath/.//div[contains(@class,'listview')][.//div[@role='row'][./div[1][starts-with(text(),'Counter')]]]";

const puppeteer = await loadPuppeteer();
const where = programFolder(resolve(process.argv[2]), "nx-list-columns-");

// The tag view's list as drawn now (the page may have drawn it anew).
const tagListOf = (page) => page.waitForSelector(tagList, { timeout: 30000 });

// The widths of the list's header cells as drawn.
async function headerWidths(page) {
  return (await tagListOf(page)).evaluate((element) => [...element.querySelectorAll(".header > div")].map((cell) => cell.offsetWidth));
}

// Drags the right edge of the header cell by `by` pixels.
async function dragDivider(page, column, by) {
  const edge = await (await tagListOf(page)).evaluate((element, index) => {
    const box = element.querySelectorAll(".header > div")[index].getBoundingClientRect();
    return { x: box.right - 1, y: box.top + box.height / 2 };
  }, column);
  await page.mouse.move(edge.x, edge.y);
  await page.mouse.down();
  for (let step = 1; step <= 5; ++step) await page.mouse.move(edge.x + (by * step) / 5, edge.y);
  await page.mouse.up();
}

async function waitForWidth(page, column, width, what) {
  let widths = [];
  for (let wait = 0; wait < 50; ++wait) {
    widths = await headerWidths(page);
    if (Math.abs(widths[column] - width) <= 2) return;
    await pause(100);
  }
  assert.fail(`${what}: column ${column} is ${widths[column]} pixels wide, not about ${width}`);
}

// The tip a cell shows once the pointer is over it. The page may draw the list anew between
// finding the cell and reading it: the cell is then found again.
async function tipOf(page, column) {
  for (let attempt = 0; ; ++attempt) {
    try {
      const cell = await (await tagListOf(page)).$(`.row:first-child > div:nth-child(${column + 1})`);
      await cell.hover();
      return await cell.evaluate((element) => ({ text: element.textContent, tip: element.getAttribute("title") }));
    } catch (error) {
      if (attempt >= 20 || !String(error.message).includes("detached")) throw error;
      await pause(100);
    }
  }
}

try {
  await withServerPage(puppeteer, where, async (page) => {
    await showSimulatorTags(page);
    const before = await headerWidths(page);
    assert.ok(before.length >= 2, `the tag view has columns: ${before}`);

    await dragDivider(page, 0, 70);
    await waitForWidth(page, 0, before[0] + 70, "the first column widened");
    // Another row chosen redraws the list from the server's state: the width is kept there.
    await clickOn(page, tagRow("Counter"));
    await pause(500);
    await waitForWidth(page, 0, before[0] + 70, "after a redraw");
    const rowCell = await (await tagListOf(page)).$eval(".row > div:first-child", (cell) => cell.offsetWidth);
    assert.ok(Math.abs(rowCell - (before[0] + 70)) <= 2, `the rows' cells follow the header: ${rowCell}`);

    const wide = await tipOf(page, 0);
    assert.equal(wide.tip, null, `a cell whose text fits shows no tip: ${JSON.stringify(wide)}`);
    await dragDivider(page, 1, 24 - before[1]);
    await waitForWidth(page, 1, 24, "the second column narrowed");
    const cut = await tipOf(page, 1);
    assert.ok(cut.text.length > 0, "the narrowed cell has a text");
    assert.equal(cut.tip, cut.text, "a cut cell shows its whole text as its tip");
  });
  console.log("nexhost_list_columns_page_test: passed");
} finally {
  rmSync(where.root, { recursive: true, force: true });
}
