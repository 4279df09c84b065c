// The dialogs on phones and tablets, worked from the outside like the rest of the end-to-end run, in
// chromium's mobile emulation (touch, a device scale factor, the viewport meta honoured): every dialog
// whole on the screen, its texts and its targets large enough, measured from the page, and the same
// accessibility tree as in the classic layout; one design of every class by taps alone, its download
// against the expected sheet; a dialog open while the phone turns; and a short desktop window, where a
// dialog drawn smaller used to cut its texts.
//
// Called by tests/web/e2e.mjs with the page folder and its helpers (`t`); it starts a chromium of its own.
import { launchChromium, serve } from "./harness.mjs";
import { designs } from "./designs.mjs";
import { decodePng } from "./look.mjs";

const phone = { isMobile: true, hasTouch: true };
// The screens: two phones upright and one turned, a tablet, and desktop windows without touch. `sheet`
// says which layout every dialog has there.
const screens = [
  { name: "tablet 768 x 1024", viewport: { width: 768, height: 1024 }, deviceScaleFactor: 2, ...phone, sheet: false },
  { name: "phone 390 x 844", viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, ...phone, sheet: true },
  { name: "phone 360 x 640", viewport: { width: 360, height: 640 }, deviceScaleFactor: 2, ...phone, sheet: true },
  { name: "phone turned 844 x 390", viewport: { width: 844, height: 390 }, deviceScaleFactor: 3, ...phone, sheet: true },
];
const shortWindow = { name: "desktop window 1280 x 330", viewport: { width: 1280, height: 330 }, deviceScaleFactor: 1 };

// The nine classes' items of "Neue Waffe", by their access keys: with Enter in every dialog they show
// every dialog template of the chains.
const classKeys = ["h", "l", "a", "s", "m", "o", "g", "c", "r"];
const smallestText = 14, smallestEdit = 16, smallestTarget = 44;

// What the page shows of the topmost dialog, measured: its box and the viewport, whether it is a sheet,
// the texts smaller than `smallestText` (in screen pixels of the page at its own zoom), the edits smaller
// than `smallestEdit`, the targets smaller than `smallestTarget` on either side, whether its client area
// scrolls sideways, and the texts cut by their control.
const measureDialog = (dialog) => dialog.evaluate((element, limits) => {
  const scale = element.getBoundingClientRect().width / element.offsetWidth;
  const box = element.getBoundingClientRect();
  const shown = (e) => e.getClientRects().length > 0 && getComputedStyle(e).visibility !== "hidden";
  const smallTexts = [];
  const walker = document.createTreeWalker(element, NodeFilter.SHOW_TEXT);
  for (let node = walker.nextNode(); node; node = walker.nextNode()) {
    if (!node.textContent.trim() || !shown(node.parentElement))
      continue;
    const size = parseFloat(getComputedStyle(node.parentElement).fontSize) * scale;
    if (size < limits.text - 0.01)
      smallTexts.push(`"${node.textContent.trim()}" at ${size.toFixed(1)} px`);
  }
  const smallEdits = [...element.querySelectorAll("input")].filter(shown)
    .map((e) => parseFloat(getComputedStyle(e).fontSize) * scale).filter((size) => size < limits.edit - 0.01);
  const smallTargets = [...element.querySelectorAll("button, input, [role=checkbox], [role=radio]")].filter(shown)
    .map((e) => ({ name: e.getAttribute("aria-label") || e.textContent.trim() || e.tagName, r: e.getBoundingClientRect() }))
    .filter((t) => t.r.width < limits.target - 0.01 || t.r.height < limits.target - 0.01)
    .map((t) => `"${t.name}" ${t.r.width.toFixed(1)} x ${t.r.height.toFixed(1)}`);
  const cut = [...element.querySelectorAll(".control")].filter(shown).filter((c) => {
    const label = c.querySelector(".label");
    if (!(label || c).textContent.trim() || c.tagName === "INPUT")
      return false;
    return c.scrollWidth > c.clientWidth + 1 || c.scrollHeight > c.clientHeight + 1 ||
      (label && label.getBoundingClientRect().right > c.getBoundingClientRect().right + 1);
  }).map((c) => c.textContent.trim());
  const client = element.vhClient;
  return { box: { left: box.left, top: box.top, right: box.right, bottom: box.bottom },
           viewport: { width: document.documentElement.clientWidth, height: document.documentElement.clientHeight },
           zoom: window.visualViewport ? window.visualViewport.scale : 1,
           sheet: element.classList.contains("touch"), template: element.dataset.template,
           caption: element.getAttribute("aria-label"),
           smallTexts, smallEdits, smallTargets, cut, sideways: client.scrollWidth > client.clientWidth + 1 };
}, { text: smallestText, edit: smallestEdit, target: smallestTarget });

// The places in the band around a sheet's buttons at its foot that are not the dialog's face: the band
// lies over the rows that scroll under the foot, across the sheet's whole width. Read from a screenshot
// of the band, a pixel of the page's own inside it and outside the buttons' boxes.
async function footFaults(page, dialog) {
  const drawn = await dialog.evaluate((element) => {
    const client = element.vhClient.getBoundingClientRect();
    const buttons = [...element.vhClient.querySelectorAll(":scope > button")].map((b) => b.getBoundingClientRect())
      .map((r) => ({ left: r.left, top: r.top, right: r.right, bottom: r.bottom }));
    return { face: getComputedStyle(document.documentElement).getPropertyValue("--vh-face").trim(),
             client: { left: client.left, right: client.right }, buttons };
  });
  if (drawn.buttons.length === 0)
    return ["no buttons at the foot"];
  const top = Math.min(...drawn.buttons.map((b) => b.top)) - 11, bottom = Math.max(...drawn.buttons.map((b) => b.bottom));
  const clip = { x: drawn.client.left, y: top, width: drawn.client.right - drawn.client.left, height: bottom - top };
  const image = decodePng(await page.screenshot({ clip }));
  const scale = image.width / clip.width;
  const faults = [];
  for (let y = 0; y < image.height; ++y)
    for (let x = 0; x < image.width; ++x) {
      const cssX = clip.x + x / scale, cssY = clip.y + y / scale;
      if (drawn.buttons.some((b) => cssX >= b.left - 1 && cssX < b.right + 1 && cssY >= b.top - 1 && cssY < b.bottom + 1))
        continue;
      const colour = image.at(x, y);
      if (colour !== drawn.face && faults.length < 3)
        faults.push(`${colour} at ${cssX.toFixed(1)},${cssY.toFixed(1)}`);
    }
  return faults;
}

// The dialog as a screen reader meets it: chromium's accessibility tree under the dialog of that caption,
// one line per node of a role of its own (indented under the group or dialog it lies in), with its name
// and its check.
async function spokenTree(page, caption) {
  const cdp = await page.context().newCDPSession(page);
  const { nodes } = await cdp.send("Accessibility.getFullAXTree");
  await cdp.detach();
  const byId = new Map(nodes.map((node) => [node.nodeId, node]));
  const value = (v) => (v ? String(v.value ?? "") : "");
  const lines = [];
  const walk = (node, depth) => {
    const role = value(node.role);
    const own = !node.ignored && !["generic", "none", "StaticText", "InlineTextBox"].includes(role);
    if (own) {
      const checked = (node.properties || []).find((p) => p.name === "checked");
      lines.push(`${"  ".repeat(depth)}${role} "${value(node.name)}"${checked ? " " + value(checked.value) : ""}`);
    }
    for (const id of node.childIds || [])
      if (byId.has(id))
        walk(byId.get(id), own ? depth + 1 : depth);
  };
  const dialog = nodes.find((node) => !node.ignored && value(node.role) === "dialog" && value(node.name) === caption);
  if (dialog)
    walk(dialog, 0);
  return lines.join("\n");
}

// Whether the box lies whole in the viewport.
const whole = (m, box = m.box) => box.left >= -0.5 && box.top >= -0.5 && box.right <= m.viewport.width + 0.5 &&
  box.bottom <= m.viewport.height + 0.5;

export default async function touchScenarios(t) {
  const { folder, timeout, run, expect, fail, visible, gone, choose, expectSheet, runDesign, dialogNamed } = t;
  const site = await serve(folder);
  const browser = await launchChromium();
  const open = async (screen) => {
    const context = await browser.newContext({ locale: "de-DE", serviceWorkers: "block", ...screen });
    context.setDefaultTimeout(timeout);
    const page = await context.newPage();
    page.on("pageerror", (error) => fail(`the page reports: ${error.message}`));
    await page.goto(site.url);
    await visible(page.getByRole("region", { name: "Varnholt - Drevmark V1.02", exact: true }), "the main window", 20000);
    return { context, page };
  };

  // The dialog as measured (m) lies on the screen as that screen has it: a sheet or classic, whole, at
  // the page's own zoom, its OK on the screen.
  const expectPlaced = async (dialog, m, screen, what) => {
    expect(m.sheet === screen.sheet, `${what} is ${m.sheet ? "a touch sheet" : "classic"}`);
    expect(whole(m), `${what} lies at ${JSON.stringify(m.box)} on a screen of ${JSON.stringify(m.viewport)}`);
    expect(m.zoom === 1, `${what}: the page is zoomed to ${m.zoom}`);
    const ok = await dialog.getByRole("button", { name: "OK", exact: true }).boundingBox();
    expect(ok && whole(m, { left: ok.x, top: ok.y, right: ok.x + ok.width, bottom: ok.y + ok.height }),
           `${what}: OK lies at ${JSON.stringify(ok)}, off the screen`);
  };

  // Each dialog template's accessibility tree, as the tablet shows it in the classic layout.
  const classicTrees = new Map();
  // Every dialog of every chain, the About box and the exit question, on each screen: whole, readable,
  // large enough to tap, and spoken as in the classic layout. Enter ends each dialog (its default
  // button), Esc the exit question.
  const openers = [...classKeys.map((key) => ({ menuKey: "w", key })), { menuKey: "h", key: "b" },
                   { menuKey: "d", key: "e", end: "Escape" }];
  const everyDialog = async (screen, check) => {
    const { context, page } = await open(screen);
    const seen = new Set();
    try {
      for (const opener of openers) {
        await page.keyboard.press(`Alt+${opener.menuKey}`);
        await page.keyboard.press(opener.key);
        for (;;) {
          const editor = dialogNamed(page, "waffe.txt - Editor");
          const dialog = page.locator(".dialog:not(.message-box):not(.editor)");
          await dialog.or(editor).first().waitFor();
          if (await editor.count()) {
            await editor.getByRole("button", { name: "Schließen", exact: true }).click();
            await gone(editor, "the editor");
            break;
          }
          const m = await measureDialog(dialog);
          if (!seen.has(m.template)) {
            seen.add(m.template);
            await check(page, dialog, m);
          }
          await page.keyboard.press(opener.end || "Enter");
          await page.waitForFunction((name) => !document.querySelector(`.dialog[data-template="${name}"]`), m.template);
          if (opener.menuKey !== "w")
            break;
        }
      }
    } finally {
      await context.close();
    }
    expect(seen.size === 20, `${screen.name}: ${seen.size} dialog templates shown, expected 20`);
  };

  for (const screen of screens) {
    await run(`every dialog on the ${screen.name}`, () => everyDialog(screen, async (page, dialog, m) => {
      const what = `"${m.template}" on the ${screen.name}`;
      await expectPlaced(dialog, m, screen, what);
      const tree = await spokenTree(page, m.caption);
      expect(tree.split("\n").length > 3, `${what}: no accessibility tree read`);
      if (!screen.sheet) {
        classicTrees.set(m.template, tree);
        return;
      }
      // The sheet's own measures; the classic layout keeps its dialog units (its push buttons' labels
      // drawn smaller to fit their faces), as a laptop shows it.
      expect(m.smallTexts.length === 0, `${what} has texts under ${smallestText} px: ${m.smallTexts.join(", ")}`);
      expect(m.cut.length === 0, `${what} cuts texts: ${m.cut.join(", ")}`);
      expect(m.smallEdits.length === 0, `${what} has edit fields under ${smallestEdit} px: ${m.smallEdits.join(", ")}`);
      expect(m.smallTargets.length === 0, `${what} has targets under ${smallestTarget} x ${smallestTarget} px: ` +
             m.smallTargets.join(", "));
      expect(!m.sideways, `${what} scrolls sideways`);
      const foot = await footFaults(page, dialog);
      expect(foot.length === 0, `${what}: the band around the buttons at the foot is not the face: ${foot.join(", ")}`);
      const classic = classicTrees.get(m.template);
      expect(!classic || classic === tree, `${what} is spoken otherwise than in the classic layout:\n${tree}\n` +
             `classic:\n${classic}`);
    }));
  }

  // A short desktop window, where the program draws the taller dialogs in a smaller font: those it would
  // draw below 11 pixels, the smallest dialog font that reads well, come as sheets, whole and uncut; the
  // others keep the classic layout, whose texts the contract suite finds whole at this size.
  await run(`every dialog in a ${shortWindow.name}`, () => everyDialog(shortWindow, async (page, dialog, m) => {
    const what = `"${m.template}" in a ${shortWindow.name}`;
    expect(whole(m), `${what} lies at ${JSON.stringify(m.box)} on a screen of ${JSON.stringify(m.viewport)}`);
    const fontSize = await dialog.evaluate((element) => element.vhFontSize);
    expect(m.sheet === (fontSize < 11), `${what}, drawn at ${fontSize} px, is ${m.sheet ? "a sheet" : "classic"}`);
    if (m.sheet) {
      expect(m.smallTexts.length === 0, `${what} has texts under ${smallestText} px: ${m.smallTexts.join(", ")}`);
      expect(m.cut.length === 0, `${what} cuts texts: ${m.cut.join(", ")}`);
    }
  }));

  // One step of a design by taps alone: its choices and fields tapped, its text typed, then OK, or the
  // close box where the design ends the dialog by Esc (both cancel alike).
  const tapStep = async (page, s) => {
    const dialog = await visible(dialogNamed(page, s.caption), `the dialog "${s.caption}"`);
    for (const choice of s.choose) {
      const control = dialog.getByRole(choice.role, { name: choice.name, exact: true });
      const before = await control.getAttribute("aria-checked");
      await control.tap();
      const wanted = choice.role === "radio" ? "true" : before === "true" ? "false" : "true";
      expect(await control.getAttribute("aria-checked") === wanted,
             `${choice.role} "${choice.name}" in "${s.caption}" is not "${wanted}" after a tap`);
    }
    for (const typed of s.type) {
      const field = dialog.getByRole("textbox", { name: typed.name, exact: true }).nth(typed.nth);
      await field.tap();
      await page.keyboard.type(typed.text);
      expect(await field.inputValue() === typed.text, `"${typed.name}" in "${s.caption}" holds another text`);
    }
    const cancels = s.end === "escape" || s.end === "close";
    await dialog.getByRole("button", { name: cancels ? "Schließen" : "OK", exact: true }).tap();
    await gone(dialogNamed(page, s.caption), `"${s.caption}"`);
  };

  // One design of every class by taps alone on a phone, each download byte for byte the expected sheet.
  await run("every class by taps on a phone", async () => {
    const { context, page } = await open(screens[1]);
    try {
      const done = new Set();
      for (const design of designs) {
        if (done.has(design.command.item))
          continue;
        done.add(design.command.item);
        await choose(page, design.command, "taps");
        for (const s of design.steps)
          await tapStep(page, s);
        await expectSheet(page, design.name, "taps");
      }
      expect(done.size === 9, `${done.size} classes designed, expected 9`);
    } finally {
      await context.close();
    }
  });

  // The keyboard works the sheets as it does the classic layout (a phone with a keyboard attached), and
  // the control Tab reaches stays in view, above the buttons at the foot.
  await run("the keyboard in the sheets", async () => {
    const { context, page } = await open(screens[2]);
    try {
      await runDesign(page, designs.find((d) => d.name === "heavy_pistol_cancelled_in_targsec"), "keys");
      await page.keyboard.press("Alt+w");
      await page.keyboard.press("a");
      const caption = "Feuerwaffen - Features";
      await visible(dialogNamed(page, caption), `"${caption}"`);
      const seen = new Set();
      for (let presses = 0; presses < 16; ++presses) {
        await page.keyboard.press("Tab");
        const where = await page.evaluate(() => {
          const focused = document.activeElement;
          const dialog = focused.closest(".dialog");
          const client = dialog.vhClient.getBoundingClientRect();
          const r = focused.getBoundingClientRect();
          const foot = focused.tagName === "BUTTON" ? client.bottom :
            Math.min(...[...dialog.querySelectorAll(".client > button")].map((b) => b.getBoundingClientRect().top));
          return { name: focused.getAttribute("aria-label") || focused.id, inView: r.top >= client.top - 0.5 &&
                   r.bottom <= foot + 0.5 };
        });
        seen.add(where.name);
        expect(where.inView, `Tab to "${where.name}" in "${caption}" leaves it out of view`);
      }
      expect(seen.size >= 8, `Tab reached only ${seen.size} controls in "${caption}"`);
      await page.keyboard.press("Escape");
      await gone(dialogNamed(page, caption), `"${caption}"`);
    } finally {
      await context.close();
    }
  });

  // A dialog stays whole while the phone turns, becomes classic on a tablet's screen and a sheet again,
  // keeps what was chosen in it, and the page comes back to its own zoom.
  await run("a dialog while the phone turns", async () => {
    const { context, page } = await open(screens[1]);
    try {
      await choose(page, { menu: "Neue Waffe", menuKey: "w", item: "Sturmgewehr", key: "r" }, "taps");
      await tapStep(page, designs[designs.length - 1].steps[0]);
      const caption = "Feuerwaffen - Features";
      const dialog = await visible(dialogNamed(page, caption), `"${caption}"`);
      const keramik = dialog.getByRole("radio", { name: "Keramik Konstruktion", exact: true });
      await keramik.tap();
      for (const screen of [screens[3], screens[0], screens[1], screens[2], screens[1]]) {
        await page.setViewportSize(screen.viewport);
        await page.waitForFunction(([w, h]) => document.documentElement.clientWidth === w &&
          document.documentElement.clientHeight === h, [screen.viewport.width, screen.viewport.height]);
        // What a person sees once the page has drawn the turned screen.
        await page.evaluate(() => new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done))));
        const m = await measureDialog(dialogNamed(page, caption));
        const what = `"${caption}" turned to ${screen.name}`;
        await expectPlaced(dialog, m, screen, what);
        expect(await keramik.getAttribute("aria-checked") === "true", `${what} lost the chosen construction`);
      }
      await dialog.getByRole("button", { name: "Schließen", exact: true }).tap();
      await gone(dialogNamed(page, caption), `"${caption}"`);
      const editor = await visible(dialogNamed(page, "waffe.txt - Editor"), "the editor");
      await editor.getByRole("button", { name: "Schließen", exact: true }).tap();
    } finally {
      await context.close();
    }
  });
  await browser.close();
  await site.stop();
}
