// The tags of a device in a real browser: nexhost started on its default project in a program
// folder of its own, chromium (driven by puppeteer-core) opens the configuration page, the
// simulator's device is chosen in the device tree and the tag view lists its tags; SIGTERM then
// stops the server in order.
//   node nexhost_tags_page_test.mjs PROGRAM_FOLDER
// Exits 77 (skipped) when chromium or puppeteer-core is missing.
import assert from "node:assert/strict";
import { rmSync } from "node:fs";
import { resolve } from "node:path";
import { loadPuppeteer } from "../../platform/ui_web/tests/browser/harness.mjs";
import { programFolder, showSimulatorTags, tagRow, withServerPage } from "./main_window_page.mjs";

const puppeteer = await loadPuppeteer();
const where = programFolder(resolve(process.argv[2]), "nx-tags-page-");
try {
  await withServerPage(puppeteer, where, async (page) => {
    await showSimulatorTags(page);
    for (const tag of ["Counter", "Ramp", "Sine", "Random"]) {
      assert.ok(await page.waitForSelector(tagRow(tag), { timeout: 20000 }), `the tag view lists ${tag}`);
    }
  });
  console.log("nexhost_tags_page_test: passed");
} finally {
  rmSync(where.root, { recursive: true, force: true });
}
