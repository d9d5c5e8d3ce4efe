// The captions of the configuration window's dialogs in a real browser: every button, check
// box, group box and label of the new-tag sheet and of the device's property sheet, on each
// of its tabs, draws its whole text within its own rectangle (none cut, none spilled over
// its neighbour) and shows no raw mnemonic mark.
//   node nexhost_captions_page_test.mjs PROGRAM_FOLDER
// Exits 77 (skipped) when chromium or puppeteer-core is missing.
import assert from "node:assert/strict";
import { rmSync } from "node:fs";
import { resolve } from "node:path";
import { loadPuppeteer } from "../../platform/ui_web/tests/browser/harness.mjs";
import { chooseCommand, clickOn, control, pause, programFolder, showSimulatorTags, treeItem, withServerPage } from "./main_window_page.mjs";

const IDCANCEL = 2;
const TAG_NAME_EDIT = 1249;

const puppeteer = await loadPuppeteer();
const where = programFolder(resolve(process.argv[2]), "nx-captions-");

// The captions of the shown dialog (the topmost window) that do not fit their rectangle or
// show a "&", with their texts.
function badCaptions(page) {
  return page.evaluate(() => {
    const dialog = [...document.querySelectorAll("#desktop > .window:not([hidden])")].at(-1);
    const bad = [];
    for (const box of dialog.querySelectorAll("button.control, label.control, fieldset.control, .control.static")) {
      if (box.closest(".hidden")) continue;
      const text = box.matches("label") ? box.lastChild : box.matches("fieldset") ? box.firstChild : box;
      if (!text.textContent) continue;
      const outer = box.getBoundingClientRect();
      const range = document.createRange();
      range.selectNodeContents(text);
      const inner = range.getBoundingClientRect();
      const cut = inner.left < outer.left - 0.5 || inner.right > outer.right + 0.5 ||
        inner.top < outer.top - 0.5 || inner.bottom > outer.bottom + 0.5;
      if (cut || /&/.test(text.textContent.replace(/&&/g, ""))) bad.push(text.textContent);
    }
    return bad;
  });
}

async function expectCaptionsFit(page, what) {
  await pause(300);
  assert.deepEqual(await badCaptions(page), [], `${what}: captions cut or spilled`);
}

try {
  await withServerPage(puppeteer, where, async (page) => {
    await showSimulatorTags(page);
    await chooseCommand(page, "Edit", "New Tag.");
    await page.waitForSelector(control(TAG_NAME_EDIT), { visible: true, timeout: 10000 });
    await expectCaptionsFit(page, "the new-tag sheet");
    await clickOn(page, `.window:has(${control(TAG_NAME_EDIT)}) ${control(IDCANCEL)}`);
    await page.waitForSelector(control(TAG_NAME_EDIT), { hidden: true, timeout: 10000 });

    await clickOn(page, treeItem("Functions"));
    await chooseCommand(page, "Edit", "Properties");
    const tabs = await page.waitForSelector(".window [role=tab]", { visible: true, timeout: 10000 });
    assert.ok(tabs);
    const count = await page.$$eval(".window [role=tab]", (all) => all.length);
    for (let tab = 0; tab < count; ++tab) {
      await page.evaluate((index) => document.querySelectorAll(".window [role=tab]")[index].click(), tab);
      await expectCaptionsFit(page, `the device sheet's tab ${tab + 1}`);
    }
  });
  console.log("nexhost_captions_page_test: passed");
} finally {
  rmSync(where.root, { recursive: true, force: true });
}
