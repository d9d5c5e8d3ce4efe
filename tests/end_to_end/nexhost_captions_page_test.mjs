// The captions and pictures of the configuration window in a real browser: every button of
// the main window's tool bar shows its picture (no number, its command named by its tip), the
// device tree's items and the tag view's rows their images, and the new-tag sheet's picture
// buttons theirs; every button, check box, group box and label of
// the new-tag sheet, of the device's property sheet on each of
// its tabs and of the channel wizard's first pages draws its whole text within its own
// rectangle (none cut, none spilled over its neighbour) and shows no raw mnemonic mark; the
// wizard's title bar names its page, and its fields have labels. The main window and the
// new-tag sheet at 1280x800 are compared with their reference images (reference/), with the
// main window's title (which names the project's temporary folder) and the event pane's rows
// (which carry the time) left out.
//   node nexhost_captions_page_test.mjs PROGRAM_FOLDER
// Exits 77 (skipped) when chromium or puppeteer-core is missing.
import assert from "node:assert/strict";
import { rmSync } from "node:fs";
import { dirname, join, resolve } from "node:path";
import { fileURLToPath } from "node:url";
import { expectLikeReference, loadPuppeteer } from "../../platform/ui_web/tests/browser/harness.mjs";
import {
  chooseCommand, clickOn, control, hideChangingTexts, pause, programFolder, showSimulatorTags, treeItem, withServerPage,
  chooseTreeItem,
} from "./main_window_page.mjs";

const IDCANCEL = 2;
const TAG_NAME_EDIT = 1249;
const ID_WIZNEXT = 0x3024;

const references = join(dirname(fileURLToPath(import.meta.url)), "reference");

const puppeteer = await loadPuppeteer();
const where = programFolder(resolve(process.argv[2]), "nx-captions-");

// The caption and label texts of the shown dialog (the topmost window).
function dialogTexts(page) {
  return page.evaluate(() => {
    const dialog = [...document.querySelectorAll("#desktop > .window:not([hidden])")].at(-1);
    const shown = [...dialog.querySelectorAll(".control.static")].filter((label) => !label.closest(".hidden"));
    return { title: dialog.querySelector(".caption").textContent, labels: shown.map((label) => label.textContent) };
  });
}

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

// The pictures shown in the buttons the selector finds: per button its text, whether it shows
// a picture and its name; and the width of each picture as the browser read it (0: refused).
function buttonPictures(page, selector) {
  return page.evaluate(async (selector) => {
    const buttons = [...document.querySelectorAll(selector)].filter((button) => !button.closest(".hidden"));
    const addresses = new Set();
    const faces = buttons.map((button) => {
      const picture = button.querySelector(".picture-image");
      if (picture) addresses.add(picture.style.backgroundImage.replace(/^url\("?|"?\)$/g, ""));
      return { text: button.textContent, pictured: Boolean(picture), name: button.ariaLabel };
    });
    const widths = await Promise.all([...addresses].map((address) => new Promise((resolve) => {
      const probe = new Image();
      probe.onload = () => resolve(probe.naturalWidth);
      probe.onerror = () => resolve(0);
      probe.src = address;
    })));
    return { faces, widths };
  }, selector);
}

async function expectCaptionsFit(page, what) {
  await pause(300);
  assert.deepEqual(await badCaptions(page), [], `${what}: captions cut or spilled`);
}

try {
  await withServerPage(puppeteer, where, async (page) => {
    await showSimulatorTags(page);
    await pause(500);
    const toolBar = await buttonPictures(page, ".toolbar > button");
    assert.equal(toolBar.faces.length, 13, "the main window's tool bar has its 13 buttons");
    for (const face of toolBar.faces) {
      assert.deepEqual({ text: face.text, pictured: face.pictured }, { text: "", pictured: true },
        `the tool bar button "${face.name}" shows a picture and no number`);
      assert.ok(face.name, "each tool bar button is named by its tip");
    }
    assert.deepEqual(toolBar.widths, [13 * 16], "the tool bar's images come from one picture the browser reads");
    // The device tree's items and the tag view's rows show their images.
    const items = await page.evaluate(() => {
      const tagView = [...document.querySelectorAll(".listview")].find(
        (list) => list.querySelector(".header > div")?.textContent === "Tag Name");
      const pictured = (rows) => rows.map((row) => Boolean(row.querySelector(".picture-image")));
      const deviceTree = [...document.querySelectorAll(".tree")].find((tree) => tree.textContent.includes("Simulator"));
      return { tree: pictured([...deviceTree.querySelectorAll(".item")]), tags: pictured([...tagView.querySelectorAll(".row")]) };
    });
    assert.ok(items.tree.length > 0 && items.tree.every(Boolean), `every tree item shows its image: ${items.tree}`);
    assert.ok(items.tags.length > 0 && items.tags.every(Boolean), `every tag row shows its image: ${items.tags}`);
    await hideChangingTexts(page);
    await expectLikeReference(page.browser(), await page.screenshot(), join(references, "main_window.png"));

    await chooseCommand(page, "Edit", "New Tag.");
    await page.waitForSelector(control(TAG_NAME_EDIT), { visible: true, timeout: 30000 });
    await expectCaptionsFit(page, "the new-tag sheet");
    const sheetButtons = await buttonPictures(page, `.window:has(${control(TAG_NAME_EDIT)}) button.control.picture`);
    assert.ok(sheetButtons.faces.length >= 2, `the new-tag sheet has its picture buttons: ${JSON.stringify(sheetButtons)}`);
    assert.ok(sheetButtons.faces.every((face) => face.pictured && face.name), JSON.stringify(sheetButtons.faces));
    assert.ok(sheetButtons.widths.length > 0 && sheetButtons.widths.every((width) => width === 16),
      `the sheet's pictures are read: ${sheetButtons.widths}`);
    const sheet = await page.$(`.window:has(${control(TAG_NAME_EDIT)})`);
    await expectLikeReference(page.browser(), await sheet.screenshot(), join(references, "new_tag_sheet.png"));
    await clickOn(page, `.window:has(${control(TAG_NAME_EDIT)}) ${control(IDCANCEL)}`);
    await page.waitForSelector(control(TAG_NAME_EDIT), { hidden: true, timeout: 30000 });

    await chooseTreeItem(page, "Functions");
    await chooseCommand(page, "Edit", "Properties");
    const sheetTabs = () => {
      const dialog = [...document.querySelectorAll("#desktop > .window:not([hidden])")].at(-1);
      return dialog.querySelector(".caption").textContent.endsWith("Properties") ? [...dialog.querySelectorAll("[role=tab]")] : [];
    };
    await page.waitForFunction(`(${sheetTabs})().length > 0`, { timeout: 30000 });
    const count = await page.evaluate(`(${sheetTabs})().length`);
    for (let tab = 0; tab < count; ++tab) {
      await page.evaluate(`(${sheetTabs})()[${tab}].click()`);
      await expectCaptionsFit(page, `the device sheet's tab ${tab + 1}`);
    }
    await page.evaluate(() => {
      const dialog = [...document.querySelectorAll("#desktop > .window:not([hidden])")].at(-1);
      dialog.querySelector('[data-control-id="2"]').click();
    });
    await page.waitForFunction(`(${sheetTabs})().length === 0`, { timeout: 30000 });

    await chooseCommand(page, "Edit", "New Channel");
    for (const [title, label] of [["New Channel - Name", "Channel name:"], ["New Channel - Driver", "Device driver:"]]) {
      await page.waitForFunction((text) => [...document.querySelectorAll(".window > .caption")].some(
        (caption) => caption.textContent === text), { timeout: 30000 }, title);
      const texts = await dialogTexts(page);
      assert.equal(texts.title, title, "the wizard's title bar names its page");
      assert.ok(texts.labels.includes(label), `${title} labels its field: ${JSON.stringify(texts.labels)}`);
      await expectCaptionsFit(page, title);
      if (title.endsWith("Name")) await clickOn(page, `#desktop > .window:last-child ${control(ID_WIZNEXT)}`);
    }
  });
  console.log("nexhost_captions_page_test: passed");
} finally {
  rmSync(where.root, { recursive: true, force: true });
}
