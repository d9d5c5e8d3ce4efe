// The server's configuration page in a real browser: nexhost started on its default project
// in a program folder of its own, chromium (driven by puppeteer-core) opens the address the
// server prints and finds the main window, titled with the server's name, with the project's
// channel in its device tree; SIGTERM then stops the server in order.
//   node nexhost_page_test.mjs PROGRAM_FOLDER
// Exits 77 (skipped) when chromium or puppeteer-core is missing.
import assert from "node:assert/strict";
import { copyFileSync, mkdirSync, mkdtempSync, readdirSync, rmSync, symlinkSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { loadPuppeteer, startProgram, withBrowser } from "../../platform/ui_web/tests/browser/harness.mjs";

const built = process.argv[2];
const puppeteer = await loadPuppeteer();

// The built program folder's parts, the program itself copied so that it finds this folder as
// its own; the page on any free port.
const root = mkdtempSync(join(tmpdir(), "nx-page-"));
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

const program = startProgram(join(folder, "nexhost"), [], { ...process.env, XDG_RUNTIME_DIR: join(root, "run") });
try {
  const [, address] = await program.line(/the configuration page is at (\S+)/, 60000);
  await withBrowser(puppeteer, program, async (browser) => {
    const page = await browser.newPage();
    await page.goto(address);
    const main = "xpath/.//div[contains(@class,'window')][./div[@class='caption'][starts-with(text(),'Plexaro')]]";
    assert.ok(await page.waitForSelector(main, { timeout: 20000 }), "the main window is shown");
    const channel = "xpath/.//div[@role='treeitem'][./span[text()='Simulator']]";
    assert.ok(await page.waitForSelector(channel, { timeout: 20000 }), "the device tree shows the project's channel");
    console.log("nexhost_page_test: passed");
  });
} finally {
  program.stop();
  // The server writes its settings and log as it stops: the folder goes once it has ended.
  assert.equal(await program.exited(), 0, "the server stops in order on SIGTERM");
  rmSync(root, { recursive: true, force: true });
}
