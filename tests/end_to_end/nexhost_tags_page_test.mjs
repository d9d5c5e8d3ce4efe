// The tags of a device in a real browser: nexhost started on its default project in a program
// folder of its own, chromium (driven by puppeteer-core) opens the configuration page, the
// simulator's device is chosen in the device tree and the tag view lists its tags; SIGTERM then
// stops the server in order.
//   node nexhost_tags_page_test.mjs PROGRAM_FOLDER
// Exits 77 (skipped) when chromium or puppeteer-core is missing.
import assert from "node:assert/strict";
import { copyFileSync, mkdirSync, mkdtempSync, readdirSync, rmSync, symlinkSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { loadPuppeteer, startProgram, withBrowser } from "../../platform/ui_web/tests/browser/harness.mjs";

const built = process.argv[2];
const puppeteer = await loadPuppeteer();

const root = mkdtempSync(join(tmpdir(), "nx-tags-page-"));
const folder = join(root, "bin");
mkdirSync(folder);
mkdirSync(join(root, "run"));
for (const name of readdirSync(built)) {
  if (name === "nexhost") copyFileSync(join(built, name), join(folder, name));
  else if (/\.(so|dll)$/.test(name) || ["drivers", "plugins", "projects", "schemas", "web"].includes(name)) {
    symlinkSync(join(built, name), join(folder, name));
  }
}
writeFileSync(join(folder, "nexhost.ini"), "[Web]\nPort=0\n");

// A tree item by its text, and a row of the tag view by the text of one of its cells.
const treeItem = (text) => `xpath/.//div[@role='treeitem'][./span[text()='${text}']]`;
const tagRow = (name) => `xpath/.//div[@role='row'][./div[text()='${name}']]`;

const program = startProgram(join(folder, "nexhost"), [], { ...process.env, XDG_RUNTIME_DIR: join(root, "run") });
try {
  const [, address] = await program.line(/the configuration page is at (\S+)/, 60000);
  await withBrowser(puppeteer, program, async (browser) => {
    const page = await browser.newPage();
    await page.goto(address);
    const channel = await page.waitForSelector(treeItem("Simulator"), { timeout: 20000 });
    assert.ok(channel, "the device tree shows the simulator channel");
    if ((await channel.evaluate((row) => row.getAttribute("aria-expanded"))) === "false") {
      await (await channel.$(".expander")).click();
    }
    const device = await page.waitForSelector(treeItem("Functions"), { timeout: 20000 });
    await device.click();
    for (const tag of ["Counter", "Ramp", "Sine", "Random"]) {
      assert.ok(await page.waitForSelector(tagRow(tag), { timeout: 20000 }), `the tag view lists ${tag}`);
    }
    console.log("nexhost_tags_page_test: passed");
  });
} finally {
  program.stop();
  assert.equal(await program.exited(), 0, "the server stops in order on SIGTERM");
  rmSync(root, { recursive: true, force: true });
}
