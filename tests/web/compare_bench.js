// Google Benchmark's JSON of the same benchmarks natively and under node, side by side:
// node compare_bench.js NATIVE.json NODE.json. Prints each benchmark's median times and
// the ratio node / native, then the geometric mean of the ratios.
'use strict';
const fs = require('fs');

const read = (file) => new Map(JSON.parse(fs.readFileSync(file, 'utf8')).benchmarks
  .filter((b) => b.aggregate_name === 'median')
  .map((b) => [b.run_name + (b.label ? ' ' + b.label : ''), b]));
const [native, node] = process.argv.slice(2).map(read);
let logSum = 0, count = 0;
for (const [name, n] of native) {
  const w = node.get(name);
  if (!w) continue;
  const ratio = w.real_time / n.real_time;
  logSum += Math.log(ratio);
  ++count;
  console.log(`${name.padEnd(48)} ${n.real_time.toPrecision(4).padStart(10)} ` +
              `${w.real_time.toPrecision(4).padStart(10)} ${n.time_unit}  ${ratio.toFixed(2)}x`);
}
console.log(`geometric mean node / native: ${Math.exp(logSum / count).toFixed(2)}x over ${count}`);
