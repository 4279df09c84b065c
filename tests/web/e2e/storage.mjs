// The sheet in the site's storage, from the outside: two tabs of the site show the sheet either of them
// wrote last, without a reload; keys of the site beside the sheet's can neither hide it nor stand in for
// it; and a write the storage refuses shows the run-time error box, in its exact words, only where the
// earlier sheet is still the stored one. Called by tests/web/e2e.mjs with its helpers (`t`).
import fs from "node:fs";
import path from "node:path";
import { fileURLToPath } from "node:url";
import { designs } from "./designs.mjs";
import { serve } from "./harness.mjs";

const here = path.dirname(fileURLToPath(import.meta.url));
const goldenFolder = path.join(here, "..", "..", "e2e", "golden");
// The one key of the sheet; earlier builds stored it there too.
const sheetKey = "varnholt:/waffe.txt";
const strayKeys = ["varnholt:/waffe.txt/x", "varnholt:/waffe.txt.~/x"];

// A golden sheet as the storage holds it: one character per byte.
const stored = (name) => fs.readFileSync(path.join(goldenFolder, name + ".txt")).toString("latin1");
const storedSheet = (page) => page.evaluate((key) => window.localStorage.getItem(key), sheetKey);

// The text of the message box on the page, exactly as the program gave it.
const messageOf = (box) => box.evaluate((element) =>
  document.getElementById(element.getAttribute("aria-describedby")).textContent);

export async function storageScenarios(t) {
  const site = await serve(t.folder);
  const design = (name) => designs.find((d) => d.name === name);
  const first = design("hold_out_by_enter");
  const second = design("sniper_rifle_revolver");
  const refused = design("automatic_pistol_closed_in_firearm_features");
  const open = async (context) => {
    const page = await context.newPage();
    page.on("pageerror", (error) => t.fail(`the page reports: ${error.message}`));
    await page.goto(site.url);
    await t.expectMainWindow(page);
    return page;
  };
  // The last sheet by the menu, with no message box instead of the editor.
  const lastSheetIs = async (page, name) => {
    await t.choose(page, t.lastSheet, "clicks");
    await t.expectSheet(page, name);
    await t.expectIdle(page);
  };
  // The run-time error box: its exact text, then OK.
  const expectErrorBox = async (page, text) => {
    const box = await t.visible(page.getByRole("alertdialog"), "the run-time error box");
    const said = await messageOf(box);
    t.expect(said === text, `the run-time error box says ${JSON.stringify(said)}, expected ${JSON.stringify(text)}`);
    t.expect((await t.editorWindow(page).count()) === 0, "the editor opened on a sheet that was not written");
    await box.getByRole("button", { name: "OK", exact: true }).click();
    await t.gone(page.getByRole("alertdialog"), "the run-time error box");
  };
  const fresh = () => t.browser.newContext({ viewport: { width: 1024, height: 768 }, locale: "de-DE" });

  try {
    // Tab B starts before tab A writes; each then shows what the other wrote last, by the menu and the
    // download, and neither is reloaded.
    const tabs = await fresh();
    tabs.setDefaultTimeout(t.timeout);
    await t.run("two tabs show the sheet either wrote last", async () => {
      const a = await open(tabs);
      const b = await open(tabs);
      await a.bringToFront();
      await t.runDesign(a, first);
      await b.bringToFront();
      await lastSheetIs(b, first.name);
      await t.runDesign(b, second);
      await a.bringToFront();
      await lastSheetIs(a, second.name);
      t.expect(await storedSheet(a) === stored(second.name),
               "the storage holds another sheet than the last one written");
    });
    await tabs.close();

    // Keys of the site that begin like the sheet's: before any design "Letzte Waffe anzeigen" finds no
    // sheet, a design writes and shows its own, and the other keys stay as they were.
    const stray = await fresh();
    stray.setDefaultTimeout(t.timeout);
    await t.run("keys beside the sheet's neither hide nor fake it", async () => {
      await stray.addInitScript((keys) => {
        if (!window.localStorage.getItem("planted")) {
          window.localStorage.setItem("planted", "1");
          for (const key of keys)
            window.localStorage.setItem(key, "Typ           : fremd\r\n");
        }
      }, strayKeys);
      const page = await open(stray);
      await t.choose(page, t.lastSheet, "clicks");
      const box = await t.visible(page.getByRole("alertdialog"), "the message box that there is no sheet yet");
      const said = await messageOf(box);
      t.expect(said.startsWith("Es wurde noch kein Datenblatt geschrieben.\n\n„/waffe.txt“ gibt es noch nicht."),
               `the message box says ${JSON.stringify(said)}`);
      await box.getByRole("button", { name: "OK", exact: true }).click();
      await t.runDesign(page, first);
      t.expect(await storedSheet(page) === stored(first.name), "the sheet's key holds another sheet");
      const others = await page.evaluate((keys) => keys.map((key) => window.localStorage.getItem(key)), strayKeys);
      t.expect(others.every((value) => value === "Typ           : fremd\r\n"),
               `the other keys now hold ${JSON.stringify(others)}`);
      await lastSheetIs(page, first.name);
    });
    await stray.close();

    // A storage that refuses: the exact text for a full storage, and the earlier sheet (stored by an
    // earlier visit under the same key) still the one shown. A setItem that stores and throws all the same
    // wrote the sheet: no error box then.
    const full = await fresh();
    full.setDefaultTimeout(t.timeout);
    await t.run("a refused write shows the box only while the earlier sheet is stored", async () => {
      await full.addInitScript(([key, value]) => {
        if (!window.localStorage.getItem(key))
          window.localStorage.setItem(key, value);
      }, [sheetKey, stored(first.name)]);
      const page = await open(full);
      await lastSheetIs(page, first.name);
      await page.evaluate(() => {
        window.vhSetItem = Storage.prototype.setItem;
        Storage.prototype.setItem = () => { throw new DOMException("full", "QuotaExceededError"); };
      });
      await t.choose(page, refused.command, "clicks");
      for (const s of refused.steps)
        await t.perform(page, s, "clicks");
      await expectErrorBox(page, "Runtime error 101 at 0000:0000.\n\nDas Datenblatt „/waffe.txt“ konnte nicht " +
                                 "geschrieben werden: Der Speicher dieser Seite im Browser ist voll.");
      t.expect(await storedSheet(page) === stored(first.name), "the refused write changed the stored sheet");
      await lastSheetIs(page, first.name);

      await page.evaluate(() => {
        Storage.prototype.setItem = function (key, value) {
          window.vhSetItem.call(this, key, value);
          throw new DOMException("stored, then refused", "QuotaExceededError");
        };
      });
      await t.runDesign(page, refused, "clicks");
      t.expect(await storedSheet(page) === stored(refused.name), "the storage does not hold the new sheet");
      await page.evaluate(() => { Storage.prototype.setItem = window.vhSetItem; });
    });
    await full.close();
  } finally {
    await site.stop();
  }
}
