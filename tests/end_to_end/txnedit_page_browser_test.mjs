// The transaction editor from a user's side in chromium, run by txnedit_page_end_to_end_test
// (which serves the server's page on a project with a device of the user-configurable driver):
// the user opens the device's properties, launches the editor from its Transaction Editor page,
// finds the editor's window in a new tab with the device's profile in its tree, builds a tag
// group with a tag of a text format and a tag block, copies the tag into the block, adds a tag
// to the device and chooses Update Server there; the editor ends, the server's sheet takes
// input again and the server's tag view shows the new tag. Screenshots go to the artifacts
// folder.
//   node txnedit_page_browser_test.mjs PAGE_ADDRESS ARTIFACTS_FOLDER DEVICE
// Exits 77 (skipped) when chromium or puppeteer-core is missing.
import assert from "node:assert/strict";
import { mkdirSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { loadPuppeteer, withBrowser } from "../../platform/ui_web/tests/browser/harness.mjs";
import {
  answerWindow,
  chooseCommand,
  chooseTreeItem,
  clickOn,
  control,
  openProperties,
  showChild,
  showTab,
  tagRow,
  treeItem,
  typeInto,
} from "./main_window_page.mjs";

const [address, artifacts, device] = process.argv.slice(2);
const puppeteer = await loadPuppeteer();
// The server runs in the calling test's process: it ends that itself.
const server = { stop() {} };

const IDOK = 1;
const IDCANCEL = 2;
const IDYES = 6;
const LAUNCH = 1001;
// The tag dialog's name, format and format properties; the string format dialog's fixed length.
const TAG_NAME = 1001;
const TAG_FORMAT = 1095;
const FORMAT_PROPERTIES = 1138;
const FIXED_LENGTH = 1100;

const windowOf = (caption) => `xpath/.//div[contains(@class,'window')][./div[@class='caption'][starts-with(.,'${caption}')]]`;
const messageBox = `.window:has(${control(IDYES)})`;

// The editor's command that opens a dialog of that caption.
async function openDialog(editor, command, caption) {
  await chooseCommand(editor, "Edit", command, windowOf(caption));
  return windowOf(caption);
}

// A new tag named `name` in the selected group, block or device.
async function newTag(editor, name, format = null) {
  const dialog = await openDialog(editor, "New Tag...", "Tag properties");
  await typeInto(editor, `${dialog}//*[@data-control-id='${TAG_NAME}']`, name);
  if (format) {
    await editor.select(`${dialog}//*[@data-control-id='${TAG_FORMAT}']`, format);
    // The format has options: its properties button comes on.
    const button = `${dialog}//*[@data-control-id='${FORMAT_PROPERTIES}'][not(@disabled)]`;
    await editor.waitForSelector(button, { timeout: 15000 });
    const properties = windowOf("ASCII Integer format properties");
    await clickOn(editor, button);
    await editor.waitForSelector(properties, { visible: true, timeout: 15000 });
    await clickOn(editor, `${properties}//*[@data-control-id='${FIXED_LENGTH}']`);
    await answerWindow(editor, properties, IDOK);
  }
  await answerWindow(editor, dialog, IDOK);
  await editor.waitForSelector(treeItem(name), { timeout: 15000 });
}

mkdirSync(artifacts, { recursive: true });
async function keepPicture(page, name) {
  const file = join(artifacts, `${name}.png`);
  writeFileSync(file, await page.screenshot());
  console.log(`screenshot: ${file}`);
}

// In the editor: a group with a tag of a text format, parsed to its end, and a block beside
// it; the tag copied into the block; a tag of the device itself.
async function buildProfile(editor) {
  await chooseTreeItem(editor, device);
  await answerWindow(editor, await openDialog(editor, "New Tag Group...", "Tag Group properties"), IDOK);
  await editor.waitForSelector(treeItem("Group_1"), { timeout: 15000 });
  // An option's value is its text with the blanks run together.
  await newTag(editor, "Flow", "ASCII Integer [+dddd]");
  await chooseTreeItem(editor, "Group_1");
  await answerWindow(editor, await openDialog(editor, "New Tag Block...", "Tag Block properties"), IDOK);
  await editor.waitForSelector(treeItem("Block_1"), { timeout: 15000 });
  // The tag copied into the block (the item's text runs on into its key: "Copy Buffer..." of
  // the step menus starts alike).
  await chooseTreeItem(editor, "Flow");
  await chooseCommand(editor, "Edit", "CopyCtrl+C");
  await chooseTreeItem(editor, "Block_1");
  await chooseCommand(editor, "Edit", "PasteCtrl+V");
  await editor.waitForFunction((selector) => document.evaluate(`count(${selector})`, document, null,
    XPathResult.NUMBER_TYPE, null).numberValue === 2, { timeout: 15000 }, treeItem("Flow").slice("xpath/".length));
  // And a tag of the device itself.
  await chooseTreeItem(editor, device);
  await newTag(editor, "Level");
}

await withBrowser(puppeteer, server, async (browser) => {
  const page = await browser.newPage();
  await page.setViewport({ width: 1280, height: 800 });
  await page.goto(address);
  await page.waitForSelector("xpath/.//div[@role='treeitem']", { timeout: 20000 });
  await showChild(page, "Line", device);
  await openProperties(page, device);
  await showTab(page, "Transaction Editor", LAUNCH);
  await keepPicture(page, "txnedit_launch_page");

  const opened = browser.waitForTarget((target) => target.type() === "page" && target.url() !== page.url() &&
    target.url().startsWith("http://127.0.0.1"), { timeout: 30000 });
  await clickOn(page, control(LAUNCH));
  const editor = await (await opened).page();
  await editor.setViewport({ width: 1280, height: 800 });
  const frame = "xpath/.//div[contains(@class,'window')][./div[@class='caption'][starts-with(.,'User Configurable Driver')]]";
  try {
    await editor.waitForSelector(frame, { timeout: 30000 });
    await editor.waitForFunction(() => document.body.innerText.includes("_Global"), { timeout: 30000 });
  } finally {
    await keepPicture(editor, "txnedit_editor_window");
  }
  assert.ok(await editor.$(treeItem(device)), "the editor's tree shows the device's profile");

  try {
    await buildProfile(editor);
  } finally {
    await keepPicture(editor, "txnedit_editor_profile");
  }

  // Update Server hands the profile over and the editor ends.
  await chooseCommand(editor, "File", "Update Server", messageBox);
  await answerWindow(editor, messageBox, IDYES);
  await page.bringToFront();

  await page.waitForFunction((selector) => {
    const button = document.querySelector(selector);
    return button && !button.closest(".window")?.inert;
  }, { timeout: 30000 }, control(IDCANCEL));
  await keepPicture(page, "txnedit_after_editor");
  await clickOn(page, control(IDCANCEL));
  // The device's tags were made anew from the profile.
  await chooseTreeItem(page, device);
  await page.waitForSelector(tagRow("Level"), { timeout: 30000 });
  await keepPicture(page, "txnedit_server_tags");
});
