// The page in Debian's chromium, against the native program: node browser_test.js PAGE
// NATIVE_PROGRAM. Plays tour.script as a person would on the page and by the native
// program headless, and holds every shot of the canvas to the native one pixel for pixel;
// reloads the page, finds KLASSE.DAT kept, plays reload.script (which loads it) the same
// way, and downloads BILD.PCX, which must be byte for byte the native one; then prints
// the graph, which must open as a PDF; reloads once more and types burst.script's keys
// in one burst. Ends with a line "N passed, N failed".
'use strict';
const fs = require('fs');
const os = require('os');
const path = require('path');
const { execFileSync } = require('child_process');
const { chromium } = require('playwright-core');
const { serve } = require('./serve.js');

const [pageFolder, nativeProgram] = process.argv.slice(2).map((p) => path.resolve(p));
const kSettleMs = 5000;
const kKeys = {
  enter: 'Enter', tab: 'Tab', 'shift+tab': 'Shift+Tab', esc: 'Escape', backspace: 'Backspace',
  up: 'ArrowUp', down: 'ArrowDown', left: 'ArrowLeft', right: 'ArrowRight', home: 'Home',
  end: 'End', pgup: 'PageUp', pgdn: 'PageDown', ins: 'Insert', del: 'Delete',
};
let passed = 0, failed = 0;
function check(ok, what) {
  console.log(`${ok ? 'ok' : 'FAIL'}: ${what}`);
  ok ? ++passed : ++failed;
}

function scriptLines(file) {
  return fs.readFileSync(path.join(__dirname, file), 'utf8').split('\n')
    .map((l) => l.trim()).filter((l) => l && !l.startsWith('#'));
}

// Playwright's name of a key of the script format.
function keyName(name) {
  const lower = name.toLowerCase();
  if (kKeys[lower]) return kKeys[lower];
  if (/^f([1-9]|10)$/.test(lower)) return name.toUpperCase();
  const alt = /^alt\+([a-z0-9])$/.exec(lower);
  if (alt) return `Alt+${/[a-z]/.test(alt[1]) ? 'Key' + alt[1].toUpperCase() : 'Digit' + alt[1]}`;
  throw new Error(`no key ${name}`);
}

// The canvas as RGBA bytes, and a PNG of the native program decoded the same way.
const canvasPixels = (page) => page.evaluate(() => {
  const c = document.getElementById('canvas');
  return Array.from(c.getContext('2d').getImageData(0, 0, 640, 480).data);
});
const pngPixels = (page, file) => page.evaluate(async (data) => {
  const image = new Image();
  image.src = 'data:image/png;base64,' + data;
  await image.decode();
  const c = document.createElement('canvas');
  c.width = 640;
  c.height = 480;
  const context = c.getContext('2d');
  context.drawImage(image, 0, 0);
  return Array.from(context.getImageData(0, 0, 640, 480).data);
}, fs.readFileSync(file).toString('base64'));

function differingPixels(a, b) {
  let n = 0;
  for (let i = 0; i < a.length; i += 4) {
    if (a[i] !== b[i] || a[i + 1] !== b[i + 1] || a[i + 2] !== b[i + 2]) ++n;
  }
  return n;
}

// The program may still be drawing when the script's wait is over: the canvas gets time.
async function compareShot(page, file) {
  const expected = await pngPixels(page, file);
  const until = Date.now() + kSettleMs;
  let differing = 0;
  do {
    differing = differingPixels(await canvasPixels(page), expected);
    if (differing === 0) break;
    await page.waitForTimeout(50);
  } while (Date.now() < until);
  check(differing === 0, `${path.basename(file)} equals the native shot` +
        (differing ? ` (${differing} pixels differ)` : ''));
}

async function play(page, file, nativeFolder) {
  const canvas = await page.$('#canvas');
  for (const line of scriptLines(file)) {
    const [command, ...rest] = line.split(' ');
    const box = await canvas.boundingBox();
    const at = (x, y) => [box.x + (Number(x) + 0.5) * box.width / 640,
                          box.y + (Number(y) + 0.5) * box.height / 480];
    if (command === 'key') await page.keyboard.press(keyName(rest[0]));
    else if (command === 'text') await page.keyboard.type(line.slice(5));
    else if (command === 'click') await page.mouse.click(...at(rest[0], rest[1]));
    else if (command === 'wait') await page.waitForTimeout(Number(rest[0]));
    else if (command === 'shot') await compareShot(page, path.join(nativeFolder, rest[0]));
    else throw new Error(`cannot play: ${line}`);
  }
}

async function waitForProgram(page) {
  await page.waitForFunction(() => window.vdxFirstFrameMs !== undefined, null, { timeout: 30000 });
  return page.evaluate(() => window.vdxFirstFrameMs);
}

// The intro draws picture after picture; while its page is hidden it draws none, and
// once shown again it goes on.
async function hiddenPageRestsTest(browser, address) {
  const page = await browser.newPage();
  await page.goto(address);
  await waitForProgram(page);
  const frames = () => page.evaluate(() => window.vdxFrames);
  const setHidden = (hidden) => page.evaluate((h) => {
    Object.defineProperty(document, 'hidden', { configurable: true, get: () => h });
    document.dispatchEvent(new Event('visibilitychange'));
  }, hidden);
  await page.waitForTimeout(1000);
  await setHidden(true);
  await page.waitForTimeout(300);  // the wait under way when the page was hidden ends
  const hiddenFrom = await frames();
  await page.waitForTimeout(1500);
  const hiddenTo = await frames();
  await setHidden(false);
  await page.waitForTimeout(1000);
  const shownTo = await frames();
  check(hiddenTo === hiddenFrom && shownTo > hiddenTo,
        `a hidden page draws nothing (${hiddenFrom} -> ${hiddenTo} frames), a shown one ` +
        `goes on (-> ${shownTo})`);
  await page.close();
}

async function main() {
  const native = fs.mkdtempSync(path.join(os.tmpdir(), 'vdx-native-'));
  for (const script of ['tour.script', 'reload.script', 'burst.script']) {
    execFileSync(nativeProgram, ['--headless', '--no-intro', '--script',
                                 path.join(__dirname, script)], { cwd: native });
  }
  const server = await new Promise((resolve) => { const s = serve(pageFolder, 0, () => resolve(s)); });
  const address = `http://127.0.0.1:${server.address().port}/vorlandix.html?no-intro`;
  const browser = await chromium.launch({ executablePath: '/usr/bin/chromium',
                                          args: ['--no-sandbox'] });
  try {
    const context = await browser.newContext({ viewport: { width: 1300, height: 1000 },
                                               acceptDownloads: true });
    const page = await context.newPage();
    page.on('pageerror', (e) => check(false, `no error on the page: ${e.message}`));
    await page.goto(address);
    const first = await waitForProgram(page);
    check(first > 0, `first frame after ${first.toFixed(0)} ms`);
    await play(page, 'tour.script', native);
    await hiddenPageRestsTest(browser, address.replace('?no-intro', ''));

    // What the program saved is kept in the browser: the page loaded anew finds it.
    await page.evaluate(() => window.vdxStoreFiles());
    await page.reload();
    await waitForProgram(page);
    const names = await page.evaluate(() => FS.readdir('/vorlandix'));
    check(names.includes('KLASSE.DAT') && names.includes('BILD.PCX'),
          `the saved files are there after a reload (${names.join(' ')})`);
    await play(page, 'reload.script', native);

    await page.click('#list');
    const row = page.locator('#file-table tr', { hasText: 'BILD.PCX' });
    const [download] = await Promise.all([page.waitForEvent('download'),
                                          row.locator('button', { hasText: 'Herunterladen' }).click()]);
    const got = fs.readFileSync(await download.path());
    check(download.suggestedFilename() === 'BILD.PCX' &&
          Buffer.compare(got, fs.readFileSync(path.join(native, 'BILD.PCX'))) === 0,
          'the downloaded BILD.PCX is the native one byte for byte');

    // A printout opens as a PDF in a tab of its own, or downloads where tabs are refused.
    const printout = Promise.race([
      context.waitForEvent('page').then(async (tab) => {
        await tab.waitForLoadState();
        return tab.url().startsWith('blob:');
      }),
      page.waitForEvent('download').then((d) => /\.pdf$/.test(d.suggestedFilename()))]);
    await page.locator('#canvas').focus();
    await play(page, 'print.script', native);
    check(await printout, 'the graph printed opens as a PDF');

    await page.reload();
    await waitForProgram(page);
    await play(page, 'burst.script', native);
  } finally {
    await browser.close();
    server.close();
    fs.rmSync(native, { recursive: true, force: true });
  }
  console.log(`${passed} passed, ${failed} failed`);
  process.exitCode = failed === 0 ? 0 : 1;
}

main().catch((e) => {
  console.log(`FAIL: ${e.stack || e}`);
  console.log(`${passed} passed, ${failed + 1} failed`);
  process.exitCode = 1;
});
