// Input as on the desktop, worked from the outside like the rest of the end-to-end run: a double click on
// OK acts only in the dialog it began in, a click on nothing leaves the focus where it was, the page lets
// go of every control it has removed, and a check box's third state shows as neither of the other two.
//
// Called by tests/web/e2e.mjs with its page and helpers (`t`), before the designs' own runs: the
// double-click design writes a sheet, which the later scenarios then replace.
import { designs } from "./designs.mjs";

const heavyPistol = { menu: "Neue Waffe", menuKey: "w", item: "Schwere Pistole", key: "s" };
const heavyCaliber = "Schwere Pistole - Kaliber";

// What the page keeps for its windows: how many entries VH.elements holds and how many of them are no
// longer on the page.
const pageTables = (page) => page.evaluate(() => {
  const entries = [...VH.elements.values()];
  return { size: entries.length, detached: entries.filter((element) => !element.isConnected).length,
           queued: VH.events.length };
});

// The focused element as the test sees it: its control id (or its class where it has none) and whether
// its focus mark (the dotted outline, on the label of a check box or radio button) shows.
const focusNow = (page) => page.evaluate(() => {
  const element = document.activeElement;
  if (!element || element === document.body)
    return { id: "(none)", marked: false };
  const marked = (e) => e && getComputedStyle(e).outlineStyle !== "none" &&
                        parseFloat(getComputedStyle(e).outlineWidth) > 0;
  return { id: element.dataset.id || element.className,
           marked: marked(element) || marked(element.querySelector(":scope > .label")) };
});

// A point of the page where the given part shows nothing of its own: an empty part of the dialog's client
// area, of the main window outside the dialog, or of the page outside every window.
const emptyPoint = (page, part) => page.evaluate((part) => {
  const dialog = document.querySelector(".dialog:not(.message-box)");
  const main = document.querySelector(".main-window");
  const inside = (r, x, y) => x >= r.left && x < r.right && y >= r.top && y < r.bottom;
  const dialogBox = dialog.getBoundingClientRect();
  const mainBox = main.getBoundingClientRect();
  const clientBox = dialog.vhClient.getBoundingClientRect();
  for (let y = 4; y < innerHeight - 4; y += 6)
    for (let x = 4; x < innerWidth - 4; x += 6) {
      const hit = document.elementFromPoint(x, y);
      const found = part === "dialog" ? inside(clientBox, x, y) && hit === dialog.vhClient
        : part === "main window" ? inside(mainBox, x, y) && !inside(dialogBox, x, y) && y > mainBox.top + 60
        : !inside(mainBox, x, y) && !inside(dialogBox, x, y);
      if (found)
        return { x, y };
    }
  return null;
}, part);

export default async function inputChecks(t) {
  const { page, run, reset, expect, abort, visible, gone, choose, perform, expectSheet, dialogNamed,
          editorWindow } = t;

  // Esc in the caliber dialog and in the first feature dialog ends a design early; its sheet shows in
  // the editor, which is closed again.
  const cancelDesign = async (inFeatures = false) => {
    if (!inFeatures)
      await page.keyboard.press("Escape");
    await visible(dialogNamed(page, "Feuerwaffen - Features"), '"Feuerwaffen - Features"');
    await page.keyboard.press("Escape");
    await gone(dialogNamed(page, "Feuerwaffen - Features"), '"Feuerwaffen - Features" after Esc');
    const editor = await visible(editorWindow(page), "the editor");
    await editor.getByRole("button", { name: "Schließen", exact: true }).click();
    await gone(editorWindow(page), "the editor");
  };

  // The second click of a double click on the caliber dialog's OK, at a point of OK where the next
  // dialog, "Feuerwaffen - Features", has a check box or radio button: its press began while the caliber
  // dialog was still shown, so it must not act in the next one. The design then goes on as
  // heavy_pistol_cancelled_in_targsec does and must give that design's sheet.
  await run("a double click on OK acts only in its own dialog", async () => {
    const design = designs.find((d) => d.name === "heavy_pistol_cancelled_in_targsec");
    const [caliber, ...rest] = design.steps;
    const nextCaption = rest[0].caption;
    // Where the next dialog's check boxes and radio buttons lie, and how a fresh one shows them.
    await choose(page, heavyPistol, "keys");
    await visible(dialogNamed(page, heavyCaliber), `"${heavyCaliber}"`);
    await page.keyboard.press("Escape");
    const layout = await (await visible(dialogNamed(page, nextCaption), `"${nextCaption}"`))
      .locator(".kind-check-box, .kind-radio-button").evaluateAll((controls) => controls.map((c) => {
        const r = c.getBoundingClientRect();
        return { name: c.getAttribute("aria-label"), checked: c.getAttribute("aria-checked"),
                 left: r.left, top: r.top, right: r.right, bottom: r.bottom };
      }));
    await cancelDesign(true);

    await choose(page, heavyPistol, "keys");
    const dialog = await visible(dialogNamed(page, heavyCaliber), `"${heavyCaliber}"`);
    for (const choice of caliber.choose)
      await dialog.getByRole(choice.role, { name: choice.name, exact: true }).click();
    const ok = await dialog.getByRole("button", { name: "OK", exact: true }).boundingBox();
    // A point a little inside both OK and the control.
    const overlap = (c) => ({ x: Math.max(c.left, ok.x) + 2, y: Math.max(c.top, ok.y) + 2,
                              fits: Math.max(c.left, ok.x) + 4 < Math.min(c.right, ok.x + ok.width) &&
                                    Math.max(c.top, ok.y) + 4 < Math.min(c.bottom, ok.y + ok.height) });
    const under = layout.find((c) => overlap(c).fits);
    if (!under)
      abort(`no check box or radio button of "${nextCaption}" lies under OK of "${heavyCaliber}"`);
    const { x, y } = overlap(under);
    // Both presses reach the browser before the page has taken the first, as when the page is busy.
    const cdp = await page.context().newCDPSession(page);
    await Promise.all([1, 2].flatMap((clickCount) => ["mousePressed", "mouseReleased"].map((type) =>
      cdp.send("Input.dispatchMouseEvent", { type, x, y, button: "left", buttons: type === "mousePressed" ? 1 : 0,
                                             clickCount }))));
    await cdp.detach();
    const next = await visible(dialogNamed(page, nextCaption), `"${nextCaption}"`);
    const state = await next.locator(".kind-check-box, .kind-radio-button").evaluateAll((controls, name) =>
      controls.find((c) => c.getAttribute("aria-label") === name).getAttribute("aria-checked"), under.name);
    expect(state === under.checked,
           `the second click made "${under.name}" in "${nextCaption}" aria-checked "${state}"`);
    for (const s of rest)
      await perform(page, s, "clicks");
    await expectSheet(page, design.name);
  }, reset);

  // A click on nothing, on the desktop, leaves the focus and its mark where they were: the keys go on
  // working from there. Each place once, in a fresh caliber dialog, which Esc then closes.
  const places = ["dialog", "main window", "page"];
  for (const place of places) {
    await run(`a click on an empty part of the ${place} keeps the focus`, async () => {
      await choose(page, heavyPistol, "keys");
      const dialog = await visible(dialogNamed(page, heavyCaliber), `"${heavyCaliber}"`);
      const focused = await focusNow(page);
      expect(focused.marked, `the focused control ${focused.id} shows no focus mark before the click`);
      const at = await emptyPoint(page, place);
      if (!at)
        abort(`no empty point of the ${place} to click`);
      await page.mouse.click(at.x, at.y);
      const after = await focusNow(page);
      expect(after.id === focused.id && after.marked,
             `after the click at ${at.x},${at.y} the focus is on ${after.id} (mark ${after.marked}), ` +
             `was on ${focused.id}`);
      // Down moves the focus to the next caliber and Space chooses it.
      await page.keyboard.press("ArrowDown");
      const moved = await focusNow(page);
      expect(moved.id !== focused.id && moved.marked, `Down leaves the focus on ${moved.id} (mark ${moved.marked})`);
      const chosen = dialog.locator(`[data-id="${moved.id}"]`);
      await page.keyboard.press("Space");
      expect(await chosen.getAttribute("aria-checked") === "true", `Space does not choose the control ${moved.id}`);
      await cancelDesign();
    }, reset);
  }

  // Two designs cancelled early, their dialogs built and removed: the page keeps no entry of a removed
  // control and no event of a window that is gone.
  await run("removed controls leave the page's tables", async () => {
    const before = await pageTables(page);
    for (let design = 1; design <= 2; ++design) {
      await choose(page, heavyPistol, "keys");
      await visible(dialogNamed(page, heavyCaliber), `"${heavyCaliber}"`);
      await cancelDesign();
      const now = await pageTables(page);
      expect(now.detached === 0 && now.size <= before.size && now.queued === 0,
             `after design ${design} the page's tables hold ${JSON.stringify(now)}, before ${JSON.stringify(before)}`);
    }
  }, reset);

  // A check box in each of its three states, set through the page's own VH.setCheck (the program has no
  // three-state check box): the page marks the third as neither checked nor unchecked, for screen readers
  // and to the eye.
  await run("a check box's third state shows as its own", async () => {
    await choose(page, heavyPistol, "keys");
    await visible(dialogNamed(page, heavyCaliber), `"${heavyCaliber}"`);
    await page.keyboard.press("Escape");
    const dialog = await visible(dialogNamed(page, "Feuerwaffen - Features"), '"Feuerwaffen - Features"');
    const box = dialog.getByRole("checkbox", { name: "Kompaktes Design", exact: true });
    // Each state as the mark is drawn: a picture of its pixels.
    const looks = [];
    for (const state of [0, 1, 2]) {
      const aria = await box.evaluate((element, state) => {
        VH.setCheck(element.vhHandle, state);
        return element.getAttribute("aria-checked");
      }, state);
      looks.push({ aria, look: (await box.locator(".mark").screenshot()).toString("base64") });
    }
    await box.evaluate((element) => VH.setCheck(element.vhHandle, 0));
    for (const [state, aria] of ["false", "true", "mixed"].entries())
      expect(looks[state].aria === aria, `state ${state} is aria-checked "${looks[state].aria}", expected "${aria}"`);
    expect(new Set(looks.map((l) => l.look)).size === 3,
           `the three states show ${new Set(looks.map((l) => l.look)).size} different marks`);
    await cancelDesign(true);
  }, reset);
}
