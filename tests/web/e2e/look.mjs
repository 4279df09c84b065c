// The dialogs as they are drawn and heard, read back from the browser: a screenshot of each dialog,
// decoded here, shows the grey face behind the controls, both edges of every frame and line on each of
// its sides, and every control painted inside its box; the accessibility tree holds every text as one
// node (at most the pieces around its access key), and the focus goes back to a window of a name once a
// dialog or the editor closes.
//
// Called by tests/web/e2e.mjs with its browser, the page folder and its helpers (`t`).
import zlib from "node:zlib";

// ---------------------------------------------------------------------------------------------------
// A PNG as the browser's screenshots write it: 8 bits a sample, RGB or RGBA, not interlaced.

export function decodePng(bytes) {
  const signature = [137, 80, 78, 71, 13, 10, 26, 10];
  if (!signature.every((b, i) => bytes[i] === b))
    throw new Error("not a PNG");
  let at = 8, width = 0, height = 0, channels = 0;
  const data = [];
  while (at < bytes.length) {
    const length = bytes.readUInt32BE(at);
    const type = bytes.toString("latin1", at + 4, at + 8);
    const body = bytes.subarray(at + 8, at + 8 + length);
    if (type === "IHDR") {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      const depth = body[8], colour = body[9], interlace = body[12];
      if (depth !== 8 || (colour !== 2 && colour !== 6) || interlace !== 0)
        throw new Error(`a PNG of depth ${depth}, colour type ${colour}, interlace ${interlace}`);
      channels = colour === 6 ? 4 : 3;
    } else if (type === "IDAT") {
      data.push(body);
    } else if (type === "IEND") {
      break;
    }
    at += 12 + length;
  }
  const raw = zlib.inflateSync(Buffer.concat(data));
  const stride = width * channels;
  const pixels = Buffer.alloc(stride * height);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)];
    const line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    for (let x = 0; x < stride; ++x) {
      const left = x >= channels ? pixels[y * stride + x - channels] : 0;
      const up = y > 0 ? pixels[(y - 1) * stride + x] : 0;
      const upLeft = y > 0 && x >= channels ? pixels[(y - 1) * stride + x - channels] : 0;
      let predicted = 0;
      switch (filter) {
      case 0: predicted = 0; break;
      case 1: predicted = left; break;
      case 2: predicted = up; break;
      case 3: predicted = (left + up) >> 1; break;
      case 4: {
        const p = left + up - upLeft;
        const pa = Math.abs(p - left), pb = Math.abs(p - up), pc = Math.abs(p - upLeft);
        predicted = pa <= pb && pa <= pc ? left : pb <= pc ? up : upLeft;
        break;
      }
      default: throw new Error(`PNG filter ${filter}`);
      }
      pixels[y * stride + x] = (line[x] + predicted) & 0xff;
    }
  }
  return {
    width, height,
    // The pixel at x, y as "#rrggbb".
    at(x, y) {
      const o = y * stride + x * channels;
      return "#" + [pixels[o], pixels[o + 1], pixels[o + 2]].map((v) => v.toString(16).padStart(2, "0")).join("");
    },
  };
}

// ---------------------------------------------------------------------------------------------------
// What a drawn dialog must show

// The look's colours as the page's style sheet has them from the build (platform/common/look.h).
const lookColours = (page) => page.evaluate(() => {
  const style = getComputedStyle(document.documentElement);
  return { face: style.getPropertyValue("--vh-face").trim(), text: style.getPropertyValue("--vh-text").trim(),
           field: style.getPropertyValue("--vh-field-face").trim() };
});

// The dialog's client area in the page's pixels and each control's box within it, with its kind and
// whether it shows a text.
const layout = (dialog) => dialog.evaluate((element) => {
  const client = element.vhClient.getBoundingClientRect();
  const controls = Array.from(element.vhClient.querySelectorAll(".control")).map((c) => {
    const r = c.getBoundingClientRect();
    return { kind: c.className.match(/kind-([a-z-]+)/)[1], id: c.dataset.id, text: c.textContent.trim(),
             x: Math.round(r.left - client.left), y: Math.round(r.top - client.top),
             width: Math.round(r.width), height: Math.round(r.height) };
  });
  return { client: { x: client.left, y: client.top, width: Math.round(client.width), height: Math.round(client.height) },
           controls };
});

// Every fault of the dialog's picture, in words.
export function lookFaults(image, { client, controls }, colours) {
  const faults = [];
  const inside = (c, x, y) => x >= c.x && x < c.x + c.width && y >= c.y && y < c.y + c.height;
  const framing = (c) => c.kind === "frame" || c.kind === "horizontal-line" || c.kind === "vertical-line";
  const others = (self) => controls.filter((c) => c !== self && !framing(c));
  const free = (self, x, y) => !others(self).some((c) => inside(c, x, y));
  // The four sides of a box: for the i-th place along each, its outer pixel and the one inside it.
  const boxSides = (c) => [
    ["top", (i) => [c.x + i, c.y], (i) => [c.x + i, c.y + 1], c.width],
    ["bottom", (i) => [c.x + i, c.y + c.height - 1], (i) => [c.x + i, c.y + c.height - 2], c.width],
    ["left", (i) => [c.x, c.y + i], (i) => [c.x + 1, c.y + i], c.height],
    ["right", (i) => [c.x + c.width - 1, c.y + i], (i) => [c.x + c.width - 2, c.y + i], c.height],
  ];

  // The face: every pixel of the client area outside every control and frame (a pixel's margin beside
  // each, where a frame's lit edge may stand).
  let background = 0, faceCount = 0;
  for (let y = 0; y < client.height; ++y)
    for (let x = 0; x < client.width; ++x) {
      if (controls.some((c) => inside({ x: c.x - 1, y: c.y - 1, width: c.width + 2, height: c.height + 2 }, x, y)))
        continue;
      ++background;
      if (image.at(x, y) === colours.face)
        ++faceCount;
    }
  if (background === 0 || faceCount < background)
    faults.push(`${background - faceCount} of ${background} pixels of the background are not the face ${colours.face}`);

  // Frames and lines: across each side, the outer pixel and the one inside it differ from the face and
  // from each other (a dark and a light one), wherever no control stands on the side.
  for (const c of controls.filter(framing)) {
    const sides = c.kind === "frame" ? boxSides(c)
      : c.kind === "horizontal-line" ? [["line", (i) => [c.x + i, c.y], (i) => [c.x + i, c.y + 1], c.width]]
      : [["line", (i) => [c.x, c.y + i], (i) => [c.x + 1, c.y + i], c.height]];
    for (const [side, outer, inner, length] of sides) {
      let checked = 0, bad = 0;
      for (let i = 3; i < length - 3; ++i) {
        const [ox, oy] = outer(i), [ix, iy] = inner(i);
        if (!free(c, ox, oy) || !free(c, ix, iy))
          continue;
        ++checked;
        const a = image.at(ox, oy), b = image.at(ix, iy);
        if (a === colours.face || b === colours.face || a === b)
          ++bad;
      }
      if (checked === 0 || bad > 0)
        faults.push(`the ${c.kind} at ${c.x},${c.y} (${c.width} × ${c.height}): its ${side} edge shows ` +
                    (checked ? `${bad} of ${checked} places without a dark and a light pixel` : "nowhere"));
    }
  }

  // An edit's field is closed on all four sides: across each side, its outer pixel and the one inside
  // it differ from each other and from the white field (the dark edges top and left, the light ones
  // bottom and right, the inner light one in the face's grey).
  for (const c of controls.filter((c) => c.kind === "edit")) {
    for (const [side, outer, inner, length] of boxSides(c)) {
      let bad = 0;
      for (let i = 3; i < length - 3; ++i) {
        const a = image.at(...outer(i)), b = image.at(...inner(i));
        if (b === colours.field || a === b)
          ++bad;
      }
      if (bad > 0)
        faults.push(`the edit ${c.id} at ${c.x},${c.y}: its ${side} edge is open at ${bad} places`);
    }
  }

  // Every control with a text or a face of its own is painted inside its box: not the face alone.
  for (const c of controls.filter((c) => !framing(c) && (c.text || c.kind === "edit"))) {
    let painted = 0;
    for (let y = c.y; y < c.y + c.height; ++y)
      for (let x = c.x; x < c.x + c.width; ++x)
        if (image.at(x, y) !== colours.face)
          ++painted;
    if (painted < 4)
      faults.push(`the ${c.kind} "${c.text}" (${c.id}) at ${c.x},${c.y} shows nothing`);
  }
  return faults;
}

async function checkLook(page, dialog, what, expect) {
  const colours = await lookColours(page);
  const drawn = await layout(dialog);
  const { x, y, width, height } = drawn.client;
  const image = decodePng(await page.screenshot({ clip: { x, y, width, height } }));
  expect(image.width === width && image.height === height,
         `${what}: a screenshot of ${image.width} × ${image.height} for a client area of ${width} × ${height}`);
  for (const fault of lookFaults(image, drawn, colours))
    expect(false, `${what}: ${fault}`);
}

// ---------------------------------------------------------------------------------------------------
// What a screen reader reads

// The accessibility tree of the page as Chromium gives it to a screen reader.
async function axTree(cdp) {
  const { nodes } = await cdp.send("Accessibility.getFullAXTree");
  return nodes;
}

// Every text node of the dialog's tree is a whole text or a piece around an access key: the dialog
// (its title bar and its controls) holds no more text nodes than its texts have pieces.
async function checkTextNodes(page, cdp, dialog, what, expect) {
  const pieces = await dialog.evaluate((element) => {
    // The title bar's caption and close box, where it shows, are a text each.
    let count = Array.from(element.querySelectorAll(".titlebar .caption, .titlebar button"))
      .filter((t) => t.getClientRects().length && t.textContent).length;
    element.vhClient.querySelectorAll(".control").forEach((c) => {
      const texts = c.matches(".kind-check-box, .kind-radio-button") ? c.querySelectorAll(".label") : [c];
      texts.forEach((t) => { if (t.textContent) count += t.querySelector("u") ? 3 : 1; });
    });
    return count;
  });
  const nodes = await axTree(cdp);
  const byId = new Map(nodes.map((n) => [n.nodeId, n]));
  const root = nodes.find((n) => n.role && n.role.value === "dialog" && n.name && n.name.value === what);
  if (!expect(!!root, `"${what}" is no dialog of the accessibility tree`))
    return;
  let texts = 0, single = 0;
  const walk = (node) => {
    if (node.role && node.role.value === "StaticText") {
      ++texts;
      if (node.name && node.name.value.length === 1)
        ++single;
    }
    for (const child of node.childIds || [])
      if (byId.has(child))
        walk(byId.get(child));
  };
  walk(root);
  expect(texts > 0 && texts <= pieces,
         `"${what}" is read as ${texts} text nodes (${single} of a single letter) for ${pieces} pieces of text`);
}

// The name and role of the element that has the focus, as the accessibility tree gives it.
async function focusedName(cdp) {
  const focused = (await axTree(cdp)).filter((n) => (n.properties || []).some((p) => p.name === "focused" && p.value.value));
  const node = focused[focused.length - 1];
  return node ? { role: node.role ? node.role.value : "", name: node.name ? node.name.value : "" } : { role: "", name: "" };
}

// ---------------------------------------------------------------------------------------------------

export default async function lookScenarios(t) {
  const { browser, serve, folder, run, expect, visible, gone, mainTitle, dialogNamed, editorWindow } = t;
  const site = await serve(folder);
  try {
    for (const [width, height] of [[1280, 800], [1280, 330]]) {
      const context = await browser.newContext({ viewport: { width, height }, deviceScaleFactor: 1, locale: "de-DE" });
      context.setDefaultTimeout(t.timeout);
      const page = await context.newPage();
      page.on("pageerror", (error) => expect(false, `the page reports: ${error.message}`));
      const cdp = await context.newCDPSession(page);
      await page.goto(site.url);
      await visible(page.getByRole("region", { name: mainTitle, exact: true }), "the main window", 20000);

      await run(`dialogs drawn in the look at ${width} × ${height}`, async () => {
        await page.keyboard.press("Alt+w");
        await page.keyboard.press("s");
        for (const caption of ["Schwere Pistole - Kaliber", "Feuerwaffen - Features", "Munitions Features"]) {
          const dialog = await visible(dialogNamed(page, caption), `the dialog "${caption}"`);
          await checkLook(page, dialog, `"${caption}" at ${width} × ${height}`, expect);
          await checkTextNodes(page, cdp, dialog, caption, expect);
          await page.keyboard.press("Enter");
          await gone(dialogNamed(page, caption), `"${caption}"`);
        }
      });

      await run(`screen reader names at ${width} × ${height}`, async () => {
        // The ammunition dialog's group is headed by two texts: one name.
        const heading = "Wenn die Waffe zusätzliche (oder weniger) Munition haben soll als per " +
                        "Kaliberauswahl vorgegeben ist, bitte hier die Änderung vornehmen.";
        // (the chain stands at "Feuermodus" now; Esc ends it there and the editor shows the sheet)
        await visible(dialogNamed(page, "Feuermodus"), `the dialog "Feuermodus"`);
        await page.keyboard.press("Escape");
        const editor = await visible(editorWindow(page), "the editor");
        await editor.getByRole("button", { name: "Schließen", exact: true }).click();
        await gone(editorWindow(page), "the editor");
        let focus = await focusedName(cdp);
        expect(focus.name === mainTitle, `after the editor closed the focus is on ${JSON.stringify(focus)}`);
        await page.keyboard.press("Alt+h");
        await page.keyboard.press("b");
        const about = "Varnholt - Drevmark Version 1.02";
        await visible(dialogNamed(page, about), "the about box");
        await page.keyboard.press("Enter");
        await gone(dialogNamed(page, about), "the about box");
        focus = await focusedName(cdp);
        expect(focus.name === mainTitle, `after the about box closed the focus is on ${JSON.stringify(focus)}`);
        await page.keyboard.press("Alt+w");
        await page.keyboard.press("s");
        await visible(dialogNamed(page, "Schwere Pistole - Kaliber"), "the caliber dialog");
        await page.keyboard.press("Enter");
        await visible(dialogNamed(page, "Feuerwaffen - Features"), "the features dialog");
        await page.keyboard.press("Enter");
        const ammo = await visible(dialogNamed(page, "Munitions Features"), "the ammunition dialog");
        expect(await ammo.getByRole("group", { name: heading, exact: true }).count() === 1,
               `the ammunition dialog has no group named "${heading}"`);
      });
      await context.close();
    }
  } finally {
    await site.stop();
  }
}
