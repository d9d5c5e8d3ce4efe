// The main window on the browser's viewport: with nothing saved it starts maximised and fills a
// 1280x800 and a 1920x1080 viewport, its tag view's Tag Name and Address columns hold the
// simulator's tags and addresses and its event pane's Source and Message columns the start-up
// events without cutting them;
// the window is kept as reference images at both sizes (without its caption's path and the
// events' rows, which differ from run to run).
//   node nexhost_main_window_fit_page_test.mjs PROGRAM_FOLDER
// Exits 77 (skipped) when chromium or puppeteer-core is missing.
import assert from "node:assert/strict";
import { rmSync } from "node:fs";
import { resolve } from "node:path";
import { loadPuppeteer } from "../../platform/ui_web/tests/browser/harness.mjs";
import {
  expectLikeReferences, hideChangingTexts, pause, programFolder, showSimulatorTags, withServerPage,
} from "./main_window_page.mjs";

const main = "#desktop > .window:has(> .menubar)";
// The list whose header has a column of that title, and the index of that column.
async function column(page, title) {
  return page.$eval(main, (window, wanted) => {
    for (const list of window.querySelectorAll(".listview")) {
      const index = [...list.querySelectorAll(".header > div")].findIndex((cell) => cell.textContent === wanted);
      if (index >= 0) {
        const cells = [...list.querySelectorAll("[role=row]")].map((row) => row.children[index]).filter(Boolean);
        return cells.map((cell) => ({ text: cell.textContent, cut: cell.scrollWidth > cell.clientWidth + 1 }));
      }
    }
    return null;
  }, title);
}

const puppeteer = await loadPuppeteer();
const where = programFolder(resolve(process.argv[2]), "nx-main-window-fit-");

try {
  await withServerPage(puppeteer, where, async (page) => {
    await showSimulatorTags(page);
    for (const [width, height] of [[1280, 800], [1920, 1080]]) {
      await page.setViewport({ width, height });
      await page.waitForFunction((selector, right, bottom) => {
        const box = document.querySelector(selector).getBoundingClientRect();
        return Math.abs(box.left) <= 1 && Math.abs(box.top) <= 1 && Math.abs(box.right - right) <= 1 &&
          Math.abs(box.bottom - bottom) <= 1;
      }, { timeout: 30000 }, main, width, height).catch(async () => {
        const box = await page.$eval(main, (element) => JSON.stringify(element.getBoundingClientRect()));
        assert.fail(`the main window does not fill the ${width}x${height} viewport: ${box}`);
      });
      await pause(500);
      for (const title of ["Tag Name", "Address", "Source", "Message"]) {
        const cells = await column(page, title);
        assert.ok(cells?.length > 0, `the ${title} column shows cells`);
        assert.deepEqual(cells.filter((cell) => cell.cut).map((cell) => cell.text), [],
          `the ${title} column at ${width}x${height} cuts none of its texts`);
      }
    }
    await expectLikeReferences(page, main, "main_window_maximised", hideChangingTexts);
    assert.deepEqual(page.errors, [], "the browser reports no errors of the page");
  });
  console.log("nexhost_main_window_fit_page_test: passed");
} finally {
  rmSync(where.root, { recursive: true, force: true });
}
