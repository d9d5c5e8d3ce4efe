// A browser script that fails while a tag's property sheet is open in the page, run by
// nexhost_modal_exit_page_test: it opens the sheet of the simulator's Ramp tag by a double
// click on its row, says so, and fails with the sheet left open.
//   node nexhost_modal_exit_page_test.mjs PAGE_ADDRESS
// Exits 77 (skipped) when chromium or puppeteer-core is missing, else 1.
import { loadPuppeteer, withBrowser } from "../../platform/ui_web/tests/browser/harness.mjs";
import { clickOn, control, showSimulatorTags, tagRow } from "./main_window_page.mjs";

const TAG_NAME_EDIT = 1249;
const tagSheet = `.window:has(${control(TAG_NAME_EDIT)})`;

const [address] = process.argv.slice(2);
const puppeteer = await loadPuppeteer();
// The server runs in the calling test's process: it ends that itself.
const server = { stop() {} };

await withBrowser(puppeteer, server, async (browser) => {
  const page = await browser.newPage();
  await page.setViewport({ width: 1280, height: 800 });
  await page.goto(address);
  await showSimulatorTags(page);
  await clickOn(page, tagRow("Ramp"), { count: 2 });
  await page.waitForSelector(`${tagSheet} ${control(TAG_NAME_EDIT)}`, { visible: true, timeout: 30000 });
  console.log("nexhost_modal_exit_page_test: the tag sheet is open");
});
process.exitCode = 1;
