// The page in a real browser: Debian's chromium, driven by puppeteer-core, opens the page of
// the test program (ui_web_page_demo), clicks a check box, replaces an edit's, an IPv4
// address control's and a time picker's text, reaches
// every control by the keyboard alone, answers a message box, sees a self-painting window,
// chooses a command from the menu bar, by its accelerator and by its tool bar button (whose
// title is the command's tip), hovers over list cells whose tips the server gives, and sees
// an icon drawn without its mask colour;
// each change must come back from the server; a second browser meanwhile is told that this one
// edits.
//   node page_test.mjs PATH_TO_ui_web_page_demo
// Exits 77 (skipped) when chromium or puppeteer-core is missing.
import assert from "node:assert/strict";
import { loadPuppeteer, startProgram, withBrowser } from "./harness.mjs";

const pause = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

const puppeteer = await loadPuppeteer();
const demo = startProgram(process.argv[2]);
const [, address] = await demo.line(/page: (\S+)/);

await withBrowser(puppeteer, demo, async (browser) => {
  const page = await browser.newPage();
  await page.goto(address);
  const control = (id) => `[data-control-id="${id}"]`;
  await page.waitForSelector(control(2));

  // The window that paints itself is drawn on a canvas: its blue line shows.
  await page.waitForSelector(`${control(50)} canvas.drawing`);
  const blue = await page.$eval(`${control(50)} canvas.drawing`, (canvas) => {
    const pixels = canvas.getContext("2d").getImageData(0, 0, canvas.width, canvas.height).data;
    let count = 0;
    for (let i = 0; i < pixels.length; i += 4) if (pixels[i + 2] > 200 && pixels[i] < 80) ++count;
    return count;
  });
  assert.ok(blue > 100, `the drawn line is missing (${blue} blue pixels)`);

  // The icon static shows its icon as an image, its mask colour left out, and not its text.
  const icon = await page.waitForSelector(`${control(70)} > img`);
  await page.waitForFunction((image) => image.complete && image.naturalWidth > 0, { timeout: 30000 }, icon);
  const drawn = await icon.evaluate((image) => {
    const canvas = document.createElement("canvas");
    canvas.width = image.naturalWidth;
    canvas.height = image.naturalHeight;
    const context = canvas.getContext("2d");
    context.drawImage(image, 0, 0);
    const alpha = (x, y) => context.getImageData(x, y, 1, 1).data[3];
    return { width: image.naturalWidth, corner: alpha(0, 0), centre: alpha(7, 7), text: image.parentElement.textContent };
  });
  assert.deepEqual(drawn, { width: 16, corner: 0, centre: 255, text: "" });

  // The check box is checked by the server's answer, not by the browser.
  await page.click(`${control(2)} input`);
  await page.waitForFunction((s) => document.querySelector(s).checked, {}, `${control(2)} input`);

  // A new text, sent when the edit is left; the server's copy comes back.
  await page.click(control(11), { clickCount: 3 });
  await page.keyboard.type("1502");
  await page.keyboard.press("Tab");
  await page.waitForFunction((s) => document.querySelector(s).value === "1502", {}, control(11));

  // An IPv4 address control shows its address; a typed one is taken field by field and comes
  // back cut to the fields' range.
  assert.equal(await page.$eval(control(12), (edit) => edit.value), "10.0.0.254");
  await page.click(control(12), { clickCount: 3 });
  await page.keyboard.type("127.0.300.9");
  await page.keyboard.press("Tab");
  await page.waitForFunction((s) => document.querySelector(s).value === "127.0.255.9", {}, control(12));

  // A time picker shows its time in its format; a typed time is read by the format on the
  // server and comes back in it.
  assert.equal(await page.$eval(control(13), (edit) => edit.value), "01:05 PM");
  assert.ok(await page.$eval(control(13), (edit) => edit.classList.contains("datetime")));
  await page.click(control(13), { clickCount: 3 });
  await page.keyboard.type("11:40 pm");
  await page.keyboard.press("Tab");
  await page.waitForFunction((s) => document.querySelector(s).value === "11:40 PM", {}, control(13));

  // Keyboard only: Tab from the first control reaches each control that takes the focus.
  await page.focus(control(11));
  const reached = new Set();
  for (let i = 0; i < 10; ++i) {
    reached.add(await page.evaluate(() => document.activeElement.closest("[data-control-id]")?.dataset.controlId));
    await page.keyboard.press("Tab");
  }
  for (const id of ["11", "12", "13", "2", "3", "4", "1"]) assert.ok(reached.has(id), `control ${id} is not reached by Tab`);

  // A message box comes up over the dialog, which takes no input meanwhile; it is answered
  // in the page and the dialog shows the answer.
  await page.click(control(4));
  const box = await page.waitForSelector("xpath/.//div[contains(@class,'window')][.//text()='Remove the device?']");
  assert.equal(await box.$eval(".caption", (caption) => caption.textContent), "Devices");
  assert.ok(await page.$eval(`.window:has(${control(4)})`, (dialog) => dialog.inert));
  await box.$eval(control(7), (no) => no.click());
  await page.waitForFunction((s) => document.querySelector(s).textContent === "Kept", {}, control(101));
  await page.waitForFunction((s) => !document.querySelector(s).closest(".window").inert, {}, control(4));

  // The menu bar: File > Save, then the same command by its accelerator, Ctrl+S.
  const [file] = await page.$$("xpath/.//div[contains(@class,'menubar')]//button[.='File']");
  await file.click();
  const [print] = await page.$$("xpath/.//button[@role='menuitem'][starts-with(.,'Print')]");
  assert.ok(await print.evaluate((item) => item.disabled), "a grey command can be chosen");
  const [save] = await page.$$("xpath/.//button[@role='menuitem'][starts-with(.,'Save')]");
  await save.click();
  await page.waitForFunction((s) => document.querySelector(s).textContent === "Saved", {}, control(101));
  // (A second message box sets the text back, so that the accelerator's change shows.)
  await page.click(control(4));
  const second = await page.waitForSelector("xpath/.//div[contains(@class,'window')][.//text()='Remove the device?']");
  await second.$eval(control(7), (no) => no.click());
  await page.waitForFunction((s) => document.querySelector(s).textContent === "Kept", {}, control(101));
  await page.waitForFunction((s) => !document.querySelector(s).closest(".window").inert, {}, control(4));
  await page.focus(control(11));
  await page.keyboard.down("Control");
  await page.keyboard.press("s");
  await page.keyboard.up("Control");
  await page.waitForFunction((s) => document.querySelector(s).textContent === "Saved", {}, control(101));

  // The tool bar's button of the same command, titled with the command's tip.
  await page.click(control(4));
  const third = await page.waitForSelector("xpath/.//div[contains(@class,'window')][.//text()='Remove the device?']");
  await third.$eval(control(7), (no) => no.click());
  await page.waitForFunction((s) => document.querySelector(s).textContent === "Kept", {}, control(101));
  const tool = await page.waitForSelector(".toolbar button[title='Save']");
  await tool.click();
  await page.waitForFunction((s) => document.querySelector(s).textContent === "Saved", {}, control(101));

  // A list cell's tip comes from the server's list, which shows at most 2,047 characters of
  // a cell (the page itself has only the first 1,024 of it).
  const longCell = `${control(60)} .row[data-row="1"] > div:nth-child(2)`;
  await page.waitForSelector(longCell);
  await page.hover(longCell);
  await page.waitForFunction((s) => document.querySelector(s)?.title.length === 2047, { timeout: 30000 }, longCell);
  await page.hover(`${control(60)} .row[data-row="0"] > div:nth-child(1)`);
  await page.waitForFunction((s) => document.querySelector(s)?.title === "IF-MIB", { timeout: 30000 },
    `${control(60)} .row[data-row="0"] > div:nth-child(1)`);

  // A second browser on loopback while this one edits: it is told so, and is not asked to log
  // in (loopback needs no login).
  const other = await (await browser.createBrowserContext()).newPage();
  await other.goto(address);
  await other.waitForSelector("#notice:not([hidden])");
  assert.match(await other.$eval("#notice", (box) => box.textContent), /^Another browser is editing/);
  await pause(300);
  assert.ok(await other.$eval("#login", (form) => form.hidden), "the login form shows under the notice");
  assert.equal(await other.$("[data-control-id]"), null);
  console.log("page_test: passed");
});
