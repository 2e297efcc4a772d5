// Figures of the page in Debian's chromium: node page_bench.js PAGE. The first frame after
// the page was asked for (median of five loads on localhost), the page's files and their
// gzip sizes, and the browser's CPU while the program waits for input (five seconds).
'use strict';
const fs = require('fs');
const path = require('path');
const zlib = require('zlib');
const { chromium } = require('playwright-core');
const { serve } = require('./serve.js');

const pageFolder = path.resolve(process.argv[2]);
const kLoads = 5;
const kIdleMs = 5000;

function sizes() {
  for (const name of ['vorlandix.wasm', 'vorlandix.js', 'vorlandix.data', 'page.js',
                      'vorlandix.html']) {
    const data = fs.readFileSync(path.join(pageFolder, name));
    const gzip = zlib.gzipSync(data, { level: 9 }).length;
    console.log(`${name}: ${(data.length / 1024).toFixed(0)} KB, gzip ${(gzip / 1024).toFixed(0)} KB`);
  }
}

// The renderer's busy time over a span, from the DevTools protocol's metrics.
async function busyMs(client) {
  const { metrics } = await client.send('Performance.getMetrics');
  return metrics.find((m) => m.name === 'TaskDuration').value * 1000;
}

async function main() {
  sizes();
  const server = await new Promise((resolve) => { const s = serve(pageFolder, 0, () => resolve(s)); });
  const address = `http://127.0.0.1:${server.address().port}/vorlandix.html?no-intro`;
  const browser = await chromium.launch({ executablePath: '/usr/bin/chromium', args: ['--no-sandbox'] });
  try {
    const frames = [];
    let page = null;
    for (let i = 0; i < kLoads; ++i) {
      page = await browser.newPage();
      await page.goto(address);
      await page.waitForFunction(() => window.vdxFirstFrameMs !== undefined);
      frames.push(await page.evaluate(() => window.vdxFirstFrameMs));
      if (i < kLoads - 1) await page.close();
    }
    frames.sort((a, b) => a - b);
    console.log(`first frame: median ${frames[kLoads >> 1].toFixed(0)} ms ` +
                `(${frames.map((f) => f.toFixed(0)).join(', ')})`);
    // The last page stays open, waiting for input.
    const client = await page.context().newCDPSession(page);
    await client.send('Performance.enable');
    await page.waitForTimeout(1000);
    const before = await busyMs(client);
    await page.waitForTimeout(kIdleMs);
    const busy = (await busyMs(client)) - before;
    console.log(`idle: ${(100 * busy / kIdleMs).toFixed(2)} % of a core ` +
                `(${busy.toFixed(0)} ms busy in ${kIdleMs} ms)`);
  } finally {
    await browser.close();
    server.close();
  }
}

main();
