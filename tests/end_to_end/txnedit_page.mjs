// What the browser tests of the transaction editor do: launch it from a device's Transaction
// Editor page and take its window's tab, open its dialogs, make tags, hand the profile over
// with Update Server, and keep screenshots.
import { mkdirSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { answerWindow, chooseCommand, clickOn, control, openProperties, showChild, showTab, treeItem, typeInto } from "./main_window_page.mjs";

export const IDOK = 1;
export const IDCANCEL = 2;
export const IDYES = 6;
const LAUNCH = 1001;
// The tag dialog's name, data type, format and format properties; the string format dialog's fixed length.
const TAG_NAME = 1001;
const TAG_TYPE = 1032;
const TAG_FORMAT = 1095;
const FORMAT_PROPERTIES = 1138;
const FIXED_LENGTH = 1100;

export const windowOf = (caption) =>
  `xpath/.//div[contains(@class,'window')][./div[@class='caption'][starts-with(normalize-space(.),'${caption}')]]`;
const messageBox = `.window:has(${control(IDYES)})`;

// Screenshots of the pages into the artifacts folder, their names after `prefix`.
export function pictureKeeper(artifacts, prefix) {
  mkdirSync(artifacts, { recursive: true });
  return async (page, name) => {
    const file = join(artifacts, `${prefix}${name}.png`);
    writeFileSync(file, await page.screenshot());
    console.log(`screenshot: ${file}`);
  };
}

// The editor's command that opens a dialog of that caption.
export async function openDialog(editor, command, caption) {
  await chooseCommand(editor, "Edit", command, windowOf(caption));
  return windowOf(caption);
}

// A new tag named `name` in the selected group, block or device, of the data type and format
// (an option's value: its text with the blanks run together); `properties`, the caption of
// the format's properties dialog, to give the format a fixed length there.
export async function newTag(editor, name, { type = null, format = null, properties = null } = {}) {
  const dialog = await openDialog(editor, "New Tag...", "Tag properties");
  await typeInto(editor, `${dialog}//*[@data-control-id='${TAG_NAME}']`, name);
  if (type) await editor.select(`${dialog}//*[@data-control-id='${TAG_TYPE}']`, type);
  if (format) {
    // The formats of the data type come once it is chosen.
    const formats = `${dialog}//*[@data-control-id='${TAG_FORMAT}']`;
    await editor.waitForSelector(`${formats}/option[.='${format}' or normalize-space(.)='${format}']`, { timeout: 15000 });
    await editor.select(formats, format);
  }
  if (properties) {
    // The format has options: its properties button comes on.
    const button = `${dialog}//*[@data-control-id='${FORMAT_PROPERTIES}'][not(@disabled)]`;
    await editor.waitForSelector(button, { timeout: 15000 });
    await clickOn(editor, button);
    await editor.waitForSelector(windowOf(properties), { visible: true, timeout: 15000 });
    await clickOn(editor, `${windowOf(properties)}//*[@data-control-id='${FIXED_LENGTH}']`);
    await answerWindow(editor, windowOf(properties), IDOK);
  }
  await answerWindow(editor, dialog, IDOK);
  await editor.waitForSelector(treeItem(name), { timeout: 15000 });
}

// The server's page at the address, the device's properties opened there and the editor
// launched from its Transaction Editor page: both pages, once the editor's window shows the
// device's profile.
export async function launchEditor(browser, address, device, keepPicture) {
  const page = await browser.newPage();
  await page.setViewport({ width: 1280, height: 800 });
  await page.goto(address);
  await page.waitForSelector("xpath/.//div[@role='treeitem']", { timeout: 20000 });
  await showChild(page, "Line", device);
  return { page, editor: await openEditor(browser, page, device, keepPicture) };
}

// On the server's page, whose tree shows the device: its properties opened and the editor
// launched from its Transaction Editor page; the editor's page, once its window shows the
// device's profile.
export async function openEditor(browser, page, device, keepPicture) {
  await openProperties(page, device);
  await showTab(page, "Transaction Editor", LAUNCH);
  await keepPicture(page, "launch_page");

  const opened = browser.waitForTarget((target) => target.type() === "page" && target.url() !== page.url() &&
    target.url().startsWith("http://127.0.0.1"), { timeout: 30000 });
  await clickOn(page, control(LAUNCH));
  const editor = await (await opened).page();
  await editor.setViewport({ width: 1280, height: 800 });
  try {
    await editor.waitForSelector(windowOf("User Configurable Driver"), { timeout: 30000 });
    await editor.waitForFunction(() => document.body.innerText.includes("_Global"), { timeout: 30000 });
  } finally {
    await keepPicture(editor, "editor_window");
  }
  return editor;
}

// Update Server in the editor hands the profile over and the editor ends; the server's
// device sheet takes input again and is closed.
export async function updateServer(editor, page, keepPicture) {
  await chooseCommand(editor, "File", "Update Server", messageBox);
  await answerWindow(editor, messageBox, IDYES);
  await page.bringToFront();
  await page.waitForFunction((selector) => {
    const button = document.querySelector(selector);
    return button && !button.closest(".window")?.inert;
  }, { timeout: 30000 }, control(IDCANCEL));
  await keepPicture(page, "after_editor");
  await clickOn(page, control(IDCANCEL));
}
