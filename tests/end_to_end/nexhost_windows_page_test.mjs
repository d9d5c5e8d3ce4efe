// The page's windows in a real browser: the main window's tool and status bars have their
// height from the start, and the main window fits the viewport, also when it shrinks; a window opened later (View > OPC Diagnostics) is drawn above the
// main window's menu bar and tab strip, moves where its caption is dragged (and stays there
// when the server sends it again), and closes by its close box; the browser reports no
// error of the page.
//   node nexhost_windows_page_test.mjs PROGRAM_FOLDER
// Exits 77 (skipped) when chromium or puppeteer-core is missing.
import assert from "node:assert/strict";
import { rmSync } from "node:fs";
import { resolve } from "node:path";
import { loadPuppeteer } from "../../platform/ui_web/tests/browser/harness.mjs";
import { chooseCommand, pause, programFolder, withServerPage } from "./main_window_page.mjs";

const puppeteer = await loadPuppeteer();
const where = programFolder(resolve(process.argv[2]), "nx-windows-");
const main = "#desktop > .window:has(> .menubar)";

try {
  await withServerPage(puppeteer, where, async (page) => {
    for (const bar of [".toolbar", ".statusbar"]) {
      const height = await page.$eval(`${main} ${bar}`, (element) => element.getBoundingClientRect().height);
      assert.ok(height > 10, `the main window's ${bar} is ${height} pixels tall`);
    }
    // The viewport is the server's screen: the main window fits it, also once it shrinks.
    for (const [width, height] of [[1280, 800], [1024, 600]]) {
      await page.setViewport({ width, height });
      await page.waitForFunction((selector, right, bottom) => {
        const box = document.querySelector(selector).getBoundingClientRect();
        const status = document.querySelector(`${selector} .statusbar`).getBoundingClientRect();
        return box.left >= 0 && box.top >= 0 && box.right <= right && box.bottom <= bottom && status.bottom <= bottom &&
          status.height > 10;
      }, { timeout: 30000 }, main, width, height).catch(async () => {
        const box = await page.$eval(main, (element) => JSON.stringify(element.getBoundingClientRect()));
        assert.fail(`the main window runs past the ${width}x${height} viewport: ${box}`);
      });
    }
    await page.setViewport({ width: 1280, height: 800 });

    const before = await page.$$eval("#desktop > .window:not([hidden])", (all) => all.length);
    await chooseCommand(page, "View", "OPC Diagnostics");
    await page.waitForFunction((count) => document.querySelectorAll("#desktop > .window:not([hidden])").length > count,
      { timeout: 30000 }, before);
    const opened = await page.evaluateHandle(() => [...document.querySelectorAll("#desktop > .window:not([hidden])")].pop());
    const id = await opened.evaluate((frame) => frame.dataset.window);
    const frame = `#desktop > .window[data-window="${id}"]`;
    // Whatever of the main window lies under it, the new window is what the user sees there.
    const covered = await page.$eval(frame, (element) => {
      const box = element.getBoundingClientRect();
      const points = [];
      for (let y = box.top + 2; y < Math.min(box.bottom, box.top + 160); y += 4) {
        points.push([box.left + 40, y], [box.left + box.width / 2, y]);
      }
      return points.every(([x, y]) => element.contains(document.elementFromPoint(x, y)));
    });
    assert.ok(covered, "the new window is drawn above the main window");

    const caption = await page.$eval(`${frame} > .caption`, (element) => {
      const box = element.getBoundingClientRect();
      return { x: box.left + 30, y: box.top + box.height / 2 };
    });
    const start = await page.$eval(frame, (element) => [element.offsetLeft, element.offsetTop]);
    await page.mouse.move(caption.x, caption.y);
    await page.mouse.down();
    await page.mouse.move(caption.x + 60, caption.y + 40, { steps: 5 });
    await page.mouse.up();
    await pause(1000);
    const moved = await page.$eval(frame, (element) => [element.offsetLeft, element.offsetTop]);
    assert.deepEqual(moved, [start[0] + 60, start[1] + 40], "the window moved with its caption and stays there");

    await page.click(`${frame} > .close-box`);
    await page.waitForFunction((selector) => !document.querySelector(selector)?.checkVisibility(), { timeout: 30000 }, frame);
    assert.deepEqual(page.errors, [], "the browser reports no errors of the page");
  });
  console.log("nexhost_windows_page_test: passed");
} finally {
  rmSync(where.root, { recursive: true, force: true });
}
