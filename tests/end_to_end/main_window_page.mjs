// What the browser tests of the server's page do with its main window.
import assert from "node:assert/strict";

// Opens the menu bar's popup and chooses the command whose text starts with `command`.
export async function chooseCommand(page, menu, command) {
  const [popup] = await page.$$(`xpath/.//div[contains(@class,'menubar')]//button[text()='${menu}']`);
  await popup.click();
  const [item] = await page.$$(`xpath/.//button[@role='menuitem'][starts-with(text(),'${command}')]`);
  assert.ok(item, `no ${menu} > ${command}`);
  await item.click();
}
