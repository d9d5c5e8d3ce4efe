// A read transaction built through the editor's step dialogs in chromium, run by
// txnedit_page_end_to_end_test (which serves the server's page on a project whose device of the
// user-configurable driver sits on a serial line with a simulated Modbus ASCII unit): the user
// launches the editor, adds the tag "Reg" of four hex characters, and in its Read transaction
// inserts from the Edit menu's step commands a Write String of the request to holding register
// 6, Write Characters of CR and LF, a Transmit, a Read Response that stops at CR LF and an
// Update Tag from the answer's data; Update Server hands the profile over, and the server's
// OPC test client reads the unit's register through the new tag. Screenshots go to the
// artifacts folder.
//   node txnedit_steps_browser_test.mjs PAGE_ADDRESS ARTIFACTS_FOLDER DEVICE VALUE
// Exits 77 (skipped) when chromium or puppeteer-core is missing.
import assert from "node:assert/strict";
import { loadPuppeteer, withBrowser } from "../../platform/ui_web/tests/browser/harness.mjs";
import {
  answerWindow,
  chooseCommand,
  chooseTreeItem,
  clickOn,
  client,
  clientCell,
  showChild,
  showClientGroup,
  tagRow,
  typeInto,
  until,
} from "./main_window_page.mjs";
import { IDOK, launchEditor, newTag, pictureKeeper, updateServer, windowOf } from "./txnedit_page.mjs";

const [address, artifacts, device, value] = process.argv.slice(2);
const puppeteer = await loadPuppeteer();
// The server runs in the calling test's process: it ends that itself.
const server = { stop() {} };
const keepPicture = pictureKeeper(artifacts, "txnedit_steps_");

// The step dialogs' controls.
const VALUE = 1100;
const CHARACTER = 1070;
const FRAME_TYPE = 1119;
const ASCII_LIST = 1071;
const ADD_CHARACTER = 1072;
const STOP_CHARACTERS = 1074;
const START_BYTE = 1112;

// Unit 1, function 3, holding register 6, one register, and its LRC: the request of a Modbus
// ASCII master without its CR LF. The answer ":010302hhhhLL" holds the register's four hex
// digits from its eighth character on.
const REQUEST = ":010300060001F5";
const DATA_START = "8";

const within = (dialog, id) => `${dialog}//*[@data-control-id='${id}'][not(ancestor::*[contains(@class,'combobox')])]`;
const stepList = ".listview";
const menuItem = (text) => `xpath/.//button[@role='menuitem'][normalize-space(.)='${text}']`;

// The insert command of the Edit menu's sub-menu of that group ("New Write Command"...),
// the step list active (a click off its rows) so that the commands are on; a dialog of the
// caption opens for it (none: the step goes in at once). A press on a menu that the page
// draws anew is lost with it: again, until the command has closed the menu.
async function insertStep(editor, group, command, caption = null) {
  await clickOn(editor, stepList);
  for (let attempt = 0; ; ++attempt) {
    await clickOn(editor, "xpath/.//div[contains(@class,'menubar')]//button[.='Edit']");
    try {
      await clickOn(editor, menuItem(group));
      await clickOn(editor, menuItem(command));
      await editor.waitForSelector(menuItem(command), { hidden: true, timeout: 5000 });
      break;
    } catch (error) {
      if (attempt >= 3) throw error;
      await editor.keyboard.press("Escape");
    }
  }
  if (caption) await editor.waitForSelector(windowOf(caption), { visible: true, timeout: 15000 });
  return caption ? windowOf(caption) : null;
}

// The character picker of a Write Character dialog set to the character of that text.
async function pickCharacter(editor, dialog, text) {
  const box = `${dialog}//*[contains(@class,'combobox')][@data-control-id='${CHARACTER}']`;
  await clickOn(editor, `${box}//button[contains(@class,'combo-open')]`);
  await clickOn(editor, `${box}//*[@role='option'][normalize-space(.)='${text}']`);
}

const WRITE = "New Write Command";
const READ = "New Read Command";

async function writeCharacter(editor, text) {
  const dialog = await insertStep(editor, WRITE, "Write Character...", "Write Character command properties");
  await pickCharacter(editor, dialog, text);
  await answerWindow(editor, dialog, IDOK);
}

// The stop character of that text added from the ASCII characters list.
async function addStopCharacter(editor, dialog, text) {
  await editor.select(within(dialog, ASCII_LIST), text);
  await clickOn(editor, within(dialog, ADD_CHARACTER));
}

const stepCommands = (editor) =>
  editor.$$eval(`${stepList} [role=row]`, (rows) => rows.map((row) => row.children[1]?.textContent.trim()));

async function buildReadTransaction(editor) {
  await chooseTreeItem(editor, device);
  await newTag(editor, "Reg", { type: "Word", format: "WORD from 4 ASCII Hex chars [hh hh]" });
  await showChild(editor, "Reg", "Read");
  await chooseTreeItem(editor, "Read");

  const writeString = await insertStep(editor, WRITE, "Write String...", "Write String command properties");
  await typeInto(editor, within(writeString, VALUE), REQUEST);
  await answerWindow(editor, writeString, IDOK);
  await writeCharacter(editor, "013 0x0D ^M <CR>");
  await writeCharacter(editor, "010 0x0A ^J <LF>");
  await insertStep(editor, WRITE, "Transmit");

  const readResponse = await insertStep(editor, READ, "Read Response...", "Read Response command properties");
  await editor.select(within(readResponse, FRAME_TYPE), "Frame is terminated by stop characters");
  await editor.waitForSelector(`${within(readResponse, ASCII_LIST)}[not(@disabled)]`, { timeout: 15000 });
  await addStopCharacter(editor, readResponse, "013 0x0D ^M <CR>");
  await addStopCharacter(editor, readResponse, "010 0x0A ^J <LF>");
  await editor.waitForFunction((selector) => document.evaluate(selector, document, null,
    XPathResult.FIRST_ORDERED_NODE_TYPE, null).singleNodeValue?.options.length === 2, { timeout: 15000 },
    within(readResponse, STOP_CHARACTERS).slice("xpath/".length));
  await keepPicture(editor, "read_response");
  await answerWindow(editor, readResponse, IDOK);

  const updateTag = await insertStep(editor, READ, "Update Tag...", "Update Tag command properties");
  await typeInto(editor, within(updateTag, START_BYTE), DATA_START);
  await answerWindow(editor, updateTag, IDOK);

  const steps = ["Write String", "Write Character", "Write Character", "Transmit", "Read Response", "Update Tag"];
  assert.deepEqual(await until(() => stepCommands(editor), (shown) => shown.length === steps.length), steps,
    "the steps stand in the order they were inserted");
}

await withBrowser(puppeteer, server, async (browser) => {
  const { page, editor } = await launchEditor(browser, address, device, keepPicture);
  try {
    await buildReadTransaction(editor);
  } finally {
    await keepPicture(editor, "transaction");
  }
  await updateServer(editor, page, keepPicture);
  // The device's tags were made anew from the profile.
  await chooseTreeItem(page, device);
  await page.waitForSelector(tagRow("Reg"), { timeout: 30000 });

  // The new tag read through the OPC test client: the unit's register.
  await chooseCommand(page, "Tools", "OPC Test Client");
  await page.waitForSelector(`xpath/${client}`, { visible: true, timeout: 30000 });
  const item = `Line.${device}.Reg`;
  try {
    await showClientGroup(page, `Line.${device}`, item);
    const read = await until(async () => [await clientCell(page, item, 5), await clientCell(page, item, 3)],
      ([quality]) => quality === "Good");
    assert.deepEqual(read, ["Good", value], "the tag reads the unit's holding register");
  } finally {
    await keepPicture(page, "client_value");
  }
});
