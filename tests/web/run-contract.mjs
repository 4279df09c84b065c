// Runs the platform layer's contract suite inside the page in headless Chromium (Debian's, through
// playwright-core; no browser download) and ends with GoogleTest's result: 0 when every test passed.
// The page's test seam asks this runner for what only the browser's outside can give: trusted mouse
// clicks and key presses, the accessibility tree, screenshots.
//
//   node tests/web/run-contract.mjs <folder with test.html> [GoogleTest arguments...]
//
// VARNHOLT_WEB_SCREEN=WIDTHxHEIGHT runs it in a viewport of that size (1280x960 otherwise); the page then
// finds VARNHOLT_EXPECT_AREA set to it, and the dialogs' pictures go to dialogs-WIDTHxHEIGHT/.
import { chromium } from 'playwright-core';
import { createReadStream, existsSync, mkdirSync, statSync, writeFileSync } from 'node:fs';
import { createServer } from 'node:http';
import { extname, join, normalize, resolve } from 'node:path';

const folder = resolve(process.argv[2] || 'build/web-test');
const testArguments = process.argv.slice(3);
const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm', '.css': 'text/css',
  '.woff2': 'font/woff2', '.png': 'image/png' };

// The test page's folder on 127.0.0.1, a port of the system's choosing.
const server = createServer((request, response) => {
  const path = normalize(join(folder, decodeURIComponent(new URL(request.url, 'http://x').pathname)));
  if (!path.startsWith(folder) || !existsSync(path) || !statSync(path).isFile()) {
    response.writeHead(404).end();
    return;
  }
  response.writeHead(200, { 'Content-Type': types[extname(path)] || 'application/octet-stream' });
  createReadStream(path).pipe(response);
});
await new Promise(done => server.listen(0, '127.0.0.1', done));

const asRoot = typeof process.getuid === 'function' && process.getuid() === 0;
const browser = await chromium.launch({ executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
  args: asRoot ? ['--no-sandbox'] : [] });
let result = 1;
try {
  const screen = process.env.VARNHOLT_WEB_SCREEN || '';
  const [width, height] = (screen || '1280x960').split('x').map(Number);
  const page = await browser.newPage({ viewport: { width, height } });
  const cdp = await page.context().newCDPSession(page);
  await cdp.send('DOM.enable');
  await cdp.send('Accessibility.enable');
  const pictures = join(folder, screen ? 'dialogs-' + screen : 'dialogs');
  mkdirSync(pictures, { recursive: true });

  // The name of the group an accessibility node lies in: its nearest ancestor of the grouping role, or
  // the dialog's name where it lies in none (nodes holds the node and its ancestors).
  function contextOf(node, nodes) {
    const byId = new Map(nodes.map(n => [n.nodeId, n]));
    for (let at = byId.get(node.parentId); at; at = byId.get(at.parentId)) {
      const role = at.role ? at.role.value : '';
      if (role === 'group' || role === 'dialog' || role === 'alertdialog')
        return at.name ? String(at.name.value ?? '') : '';
    }
    return '';
  }

  // The node of that DOM node with its ancestors.
  async function withAncestors(backendNodeId) {
    const { nodes } = await cdp.send('Accessibility.getPartialAXTree', { backendNodeId, fetchRelatives: true });
    return { node: nodes.find(n => n.backendDOMNodeId === backendNodeId) || {}, nodes };
  }

  function row(node, nodes) {
    const name = node.name ? String(node.name.value ?? '') : '';
    const related = (node.name && node.name.sources || []).find(source =>
      source.type === 'relatedElement' && source.value && source.value.value);
    return [node.role ? node.role.value : '', name, related ? related.value.value : '', contextOf(node, nodes)]
      .join('\x1f');
  }

  // Roles, names, the names given by a related label and the group each lies in, from the browser's
  // accessibility tree, for each element the selector finds, in document order.
  async function accessibility(selector, field) {
    const { root } = await cdp.send('DOM.getDocument', { depth: 0 });
    const { nodeIds } = await cdp.send('DOM.querySelectorAll', { nodeId: root.nodeId, selector });
    const rows = [];
    for (const nodeId of nodeIds) {
      const { node: element } = await cdp.send('DOM.describeNode', { nodeId });
      const { node, nodes } = await withAncestors(element.backendNodeId);
      if (field === 'name')
        return node.name ? String(node.name.value ?? '') : '';
      rows.push(row(node, nodes));
    }
    return rows.join('\x1e');
  }

  // The objects of the grouping role in the accessibility tree below what the selector finds.
  async function groups(selector) {
    const { root } = await cdp.send('DOM.getDocument', { depth: 0 });
    const { nodeId } = await cdp.send('DOM.querySelector', { nodeId: root.nodeId, selector });
    if (!nodeId)
      return '';
    const { nodes: found } = await cdp.send('Accessibility.queryAXTree', { nodeId, role: 'group' });
    const rows = [];
    for (const group of found.filter(n => !n.ignored && n.backendDOMNodeId !== undefined)) {
      const { node, nodes } = await withAncestors(group.backendDOMNodeId);
      rows.push(row(node, nodes));
    }
    return rows.join('\x1e');
  }

  await page.exposeFunction('vhSeam', async request => {
    switch (request.kind) {
    case 'click': await page.mouse.click(request.x, request.y); return '';
    case 'press': await page.keyboard.press(request.key); return '';
    case 'type': await page.keyboard.type(request.text); return '';
    case 'paste': await page.keyboard.insertText(request.text); return '';
    case 'accessibility': return accessibility(request.selector, request.field);
    case 'groups': return groups(request.selector);
    case 'screenshot': {
      const element = await page.$(request.selector);
      if (!element)
        return '';
      const png = await element.screenshot();
      writeFileSync(join(pictures, request.name + '.png'), png);
      return png.toString('base64');
    }
    default: throw new Error('unknown seam request ' + request.kind);
    }
  });
  const finished = new Promise(done => page.exposeFunction('vhTestsDone', code => done(code)));
  page.on('console', message => console.log(message.text()));
  // A program that aborts, or a suite that stops answering, ends the run as a failure.
  let stopped;
  const stoppedEarly = new Promise(done => { stopped = done; });
  page.on('pageerror', error => {
    console.log('page error: ' + error.message);
    if (/Aborted|RuntimeError|unreachable/.test(error.message))
      stopped('abort');
  });
  const timer = setTimeout(() => stopped('timeout'), (Number(process.env.VARNHOLT_WEB_TEST_SECONDS) || 240) * 1000);
  const query = testArguments.map(argument => 'arg=' + encodeURIComponent(argument))
    .concat(screen ? ['env=' + encodeURIComponent('VARNHOLT_EXPECT_AREA=' + screen)] : []).join('&');
  const { port } = server.address();
  await page.goto(`http://127.0.0.1:${port}/test.html${query ? '?' + query : ''}`);
  const crashed = new Promise(done => page.on('crash', () => done('crash')));
  const code = await Promise.race([finished, crashed, stoppedEarly]);
  clearTimeout(timer);
  result = code === 0 ? 0 : 1;
  const endings = { crash: 'The test page crashed.', abort: 'The program in the test page aborted.',
    timeout: 'The test page did not finish in time.' };
  if (code !== 0)
    console.log(endings[code] || 'Some tests failed.');
} finally {
  await browser.close();
  server.close();
}
process.exit(result);
