// An advanced tag made through the configuration page and browsed by an OPC UA client: nexhost
// starts on the default project with an endpoint on a free loopback port; chromium (driven by
// puppeteer-core) makes the derived tag "Doubled" on the Advanced Tags tab; node-opcua's
// client then finds it among the references of the "_AdvancedTags" folder, a variable, and
// reads its value.
//   node uabridge_advanced_tag_page_test.mjs PROGRAM_FOLDER
// Exits 77 (skipped) when node-opcua-client, chromium or puppeteer-core is missing.
import assert from "node:assert/strict";
import { rmSync } from "node:fs";
import { resolve } from "node:path";
import { loadPuppeteer } from "../../../../platform/ui_web/tests/browser/harness.mjs";
import {
  control, derivedTagSheet, openNewDerivedTag, tagRow, typeInto, withServerPage,
} from "../../../../tests/end_to_end/main_window_page.mjs";
import { freePort, nodeOpcuaClient, uaProgramFolder, within } from "./ua_program.mjs";

const IDOK = 1;
const TAG_NAME_EDIT = 1249;
const EXPRESSION_EDIT = 1299;
const TAG = "Doubled";

const { OPCUAClient, AttributeIds, BrowseDirection, NodeClass } = nodeOpcuaClient();
const puppeteer = await loadPuppeteer();
const url = `opc.tcp://127.0.0.1:${await freePort()}`;
const where = uaProgramFolder(resolve(process.argv[2]), "nx-uabridge-advanced-", url);

try {
  await withServerPage(puppeteer, where, async (page, program) => {
    await program.line(/the OPC UA endpoint is at (\S+)/, 60000);
    await openNewDerivedTag(page);
    await typeInto(page, `${derivedTagSheet} ${control(TAG_NAME_EDIT)}`, TAG);
    await typeInto(page, `${derivedTagSheet} ${control(EXPRESSION_EDIT)}`, "TAG(Simulator.Functions.Counter) * 2");
    await page.click(`${derivedTagSheet} ${control(IDOK)}`);
    await page.waitForSelector(derivedTagSheet, { hidden: true, timeout: 30000 });
    await page.waitForSelector(tagRow(TAG), { timeout: 30000 });

    const client = OPCUAClient.create({ endpointMustExist: false, connectionStrategy: { maxRetry: 0 } });
    await within(10000, "connect", client.connect(url));
    try {
      const session = await within(10000, "create session", client.createSession());
      const browsed = await within(5000, "browse", session.browse({
        nodeId: "ns=1;s=_AdvancedTags",
        referenceTypeId: "HierarchicalReferences",
        includeSubtypes: true,
        browseDirection: BrowseDirection.Forward,
        resultMask: 63,
      }));
      assert.equal(browsed.statusCode.name, "Good", "the folder browses");
      const found = browsed.references.map((reference) =>
        ({ name: reference.browseName.name, id: reference.nodeId.toString(), variable: reference.nodeClass === NodeClass.Variable }));
      assert.deepEqual(found.filter((reference) => reference.name === TAG),
        [{ name: TAG, id: `ns=1;s=_AdvancedTags.${TAG}`, variable: true }], `the folder holds the tag: ${JSON.stringify(found)}`);
      const value = await within(10000, "read", session.read({ nodeId: `ns=1;s=_AdvancedTags.${TAG}`, attributeId: AttributeIds.Value }));
      assert.equal(value.statusCode.name, "Good", "the tag reads");
      await within(5000, "close session", session.close());
    } finally {
      await within(5000, "disconnect", client.disconnect());
    }
  });
  console.log("uabridge_advanced_tag_page_test: passed");
} finally {
  rmSync(where.root, { recursive: true, force: true });
}
