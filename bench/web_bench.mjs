// The measurements of bench/web_bench.sh; node bench/web_bench.mjs WORK_DIR after the release and web
// builds. Native and WebAssembly runs alternate, so that both see the same load.
import { spawnSync } from 'node:child_process';
import { mkdirSync, readdirSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { gzipSync } from 'node:zlib';
import { launchBrowser } from '../tests/web/browser.mjs';
import { repository, site as siteFolder } from '../tests/web/builds.mjs';
import { serveSite } from '../tests/web/site_server.mjs';

const work = process.argv[2];
const RUNS = Number(process.env.RUNS || 3);
const release = join(repository, 'build', 'release');
const camera = join(repository, 'examples', 'camera.png');
const STIPPLED = 100000;
// brenvik-stipple's defaults as the page's worker takes them: one black pen.
const STIPPLE_DEFAULTS = { gamma: 1, invert: false, levels: { auto: false, black: 0, white: 255 }, pens: '', seed: '20261215' };

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const seconds = (value) => value.toFixed(2);

// A native program's wall and processor seconds and peak memory, in `work`, timed as every benchmark
// times the programs (bench/common.sh's timed_run).
function runNative(program, args) {
  const times = join(work, 'native.times');
  rmSync(times, { force: true });
  const result = spawnSync('bash', ['-c', 'source "$0" && cd "$1" && shift && timed_run "$@"',
    join(repository, 'bench', 'common.sh'), work, times, program, ...args], { encoding: 'utf8' });
  if (result.status !== 0) throw new Error(`${program} failed: ${result.stderr}`);
  const [wall, cpu, mib] = readFileSync(times, 'utf8').trim().split(' ').map(Number);
  return { seconds: wall, cpu, mib };
}

// The page's worker alone, without the page: a run up to `settings.until`; resolves to its timings,
// its memory and the files it made, as text.
function runWorker(page, request) {
  return page.evaluate(async ({ settings, dotText }) => {
    const worker = new Worker('worker.js');
    const files = {};
    const request = { type: 'draw', settings };
    if (dotText) request.dotFile = new Blob([dotText]);
    else request.photograph = await (await fetch('camera.png')).blob();
    try {
      return await new Promise((resolve, reject) => {
        worker.onmessage = async ({ data }) => {
          if (data.file) files[data.type] = data.file;
          if (data.type === 'failed') reject(new Error(data.message));
          if (data.type !== 'done') return;
          const texts = {};
          for (const [name, file] of Object.entries(files)) texts[name] = await file.text();
          resolve({ timings: data.timings, memory: data.memory, files: texts });
        };
        worker.postMessage(request);
      });
    } finally {
      worker.terminate();
    }
  }, request);
}

// The largest peak resident memory of the browser's renderer processes (the page and its worker).
function rendererPeakMib(profile) {
  let peak = 0;
  for (const pid of readdirSync('/proc').filter((name) => /^\d+$/.test(name))) {
    try {
      const command = readFileSync(`/proc/${pid}/cmdline`, 'latin1');
      if (!command.includes('--type=renderer') || !command.includes(profile)) continue;
      const status = readFileSync(`/proc/${pid}/status`, 'latin1');
      peak = Math.max(peak, Number(/VmHWM:\s+(\d+)/.exec(status)[1]) / 1024);
    } catch {
      // the process ended meanwhile
    }
  }
  return peak;
}

// The page as a user works it: Try the example, the settings, Draw; resolves when the drawing is done,
// to the seconds from pressing Draw, the longest main-thread task and the worker's step timings.
async function runPage(context, url, settings) {
  const page = await context.newPage();
  await page.addInitScript(() => {
    window.longestTask = 0;
    new PerformanceObserver((list) => {
      for (const entry of list.getEntries()) window.longestTask = Math.max(window.longestTask, entry.duration);
    }).observe({ type: 'longtask' });
  });
  await page.goto(url);
  await page.getByRole('button', { name: 'Try the example', exact: true }).click();
  await page.locator('#photograph-name', { hasText: 'camera.png' }).waitFor();
  for (const [name, value] of Object.entries(settings)) {
    if (name === 'Style') await page.getByLabel(name, { exact: true }).selectOption(value);
    else await page.getByLabel(name, { exact: true }).fill(String(value));
  }
  await page.waitForTimeout(1000); // brenvik.wasm loaded and compiled
  await page.evaluate(() => {
    window.longestTask = 0;
    new MutationObserver(() => {
      if (document.getElementById('message').textContent.startsWith('Done')) window.doneAt ??= performance.now();
    }).observe(document.getElementById('message'), { childList: true, characterData: true, subtree: true });
    window.pressedAt = performance.now();
    document.getElementById('draw').click();
  });
  await page.waitForFunction(() => window.doneAt, null, { timeout: 600000 });
  const result = await page.evaluate(() => ({
    seconds: (window.doneAt - window.pressedAt) / 1000,
    longestTask: window.longestTask,
    steps: document.getElementById('progress').textContent,
  }));
  await page.close();
  const timings = Object.fromEntries(
    result.steps.replace(/^Time taken: /, '').split(', ').map((part) => {
      const [step, taken] = part.split(' ');
      return [step, Number(taken)];
    }),
  );
  return { ...result, timings };
}

const table = (rows) => {
  console.log(`| ${rows[0].join(' | ')} |`);
  console.log(`|${rows[0].map(() => '---').join('|')}|`);
  for (const row of rows.slice(1)) console.log(`| ${row.join(' | ')} |`);
};

const site = await serveSite(siteFolder);
const browser = await launchBrowser();
const page = await browser.context.newPage();
await page.goto(site.url);
mkdirSync(work, { recursive: true });

// Stippling and the quick tour, native and WebAssembly in turn.
const measured = { nativeStipple: [], wasmStipple: [], nativeTour: [], wasmTour: [] };
let sameDots = true;
let sameTour = true;
for (let run = 0; run < RUNS; ++run) {
  measured.nativeStipple.push(runNative(join(release, 'stipple', 'brenvik-stipple'), ['--threads', '1', camera, String(STIPPLED), 'dots.svg']));
  const stippled = await runWorker(page, {
    settings: { ...STIPPLE_DEFAULTS, dots: STIPPLED, until: 'dots' },
  });
  measured.wasmStipple.push(stippled.timings);
  const nativeDots = readFileSync(join(work, 'dots.svg'), 'latin1');
  sameDots &&= stippled.files.dots === nativeDots;

  measured.nativeTour.push(runNative(join(release, 'tour', 'brenvik-tour'), ['--quick', '--threads', '1', 'dots.svg', 'tour.cyc']));
  const toured = await runWorker(page, {
    settings: { quick: true, seconds: 0, until: 'tour' },
    dotText: nativeDots,
  });
  measured.wasmTour.push(toured.timings);
  sameTour &&= toured.files.tour === readFileSync(join(work, 'tour.cyc'), 'latin1');
}

const nativeStipple = median(measured.nativeStipple.map((m) => m.seconds));
const wasmStipple = median(measured.wasmStipple.map((t) => t.dots));
const wasmStippleWhole = median(measured.wasmStipple.map((t) => t.dots + (t.photograph || 0)));
const nativeTour = median(measured.nativeTour.map((m) => m.seconds));
const wasmTour = median(measured.wasmTour.map((t) => t.tour));
console.log(`\nWebAssembly against native, one thread, median of ${RUNS} runs (seconds)\n`);
table([
  ['work', 'native', 'WebAssembly', 'ratio', 'target', 'same result'],
  [`stipple camera.png, ${STIPPLED.toLocaleString('en')} dots`, seconds(nativeStipple), seconds(wasmStipple), (wasmStipple / nativeStipple).toFixed(2), '1.6 (1.3)', sameDots ? 'same bytes' : 'DIFFERENT'],
  [`brenvik-tour --quick, ${STIPPLED.toLocaleString('en')} dots`, seconds(nativeTour), seconds(wasmTour), (wasmTour / nativeTour).toFixed(2), '1.6 (1.3)', sameTour ? 'same tour' : 'DIFFERENT'],
]);
console.log(`(WebAssembly stippling with the browser's decoding and grey levels: ${seconds(wasmStippleWhole)} s)`);

// The page, from Draw to the finished drawing, and what its preview costs the work.
const pageRuns = [];
const previewRuns = { page: [], worker: [], longestTask: [] };
for (let run = 0; run < RUNS; ++run) {
  pageRuns.push(await runPage(browser.context, site.url, { Dots: 20000, Seconds: 5, Style: 'ribbon', Seed: 20261215, Gamma: 1 }));
  const shown = await runPage(browser.context, site.url, { Dots: STIPPLED, Seconds: 0, Style: 'line', Seed: 20261215, Gamma: 1 });
  previewRuns.page.push(shown.timings.dots + shown.timings.tour);
  previewRuns.longestTask.push(shown.longestTask);
  const alone = await runWorker(page, {
    settings: { ...STIPPLE_DEFAULTS, dots: STIPPLED, seconds: 0, until: 'tour' },
  });
  previewRuns.worker.push(alone.timings.dots + alone.timings.tour);
}
console.log(`\nThe page, median of ${RUNS} runs\n`);
const withPreview = median(previewRuns.page);
const withoutPreview = median(previewRuns.worker);
table([
  ['measure', 'value', 'target'],
  ['camera.png, 20,000 dots, 5 s, ribbon: Draw to finished drawing', `${seconds(median(pageRuns.map((r) => r.seconds)))} s`, '12 s (9 s)'],
  ['longest main-thread task during those runs', `${Math.round(Math.max(...pageRuns.map((r) => r.longestTask)))} ms`, '100 ms'],
  [`longest main-thread task at ${STIPPLED.toLocaleString('en')} dots`, `${Math.round(Math.max(...previewRuns.longestTask))} ms`, '100 ms'],
  [`${STIPPLED.toLocaleString('en')} dots and a quick tour: with the preview / the worker alone`, `${seconds(withPreview)} s / ${seconds(withoutPreview)} s = ${(withPreview / withoutPreview).toFixed(3)}`, '1.10'],
]);

// Memory at the most dots.
const profile = browser.profile;
const largest = await runWorker(page, {
  settings: { dots: 254999, gamma: 1, invert: false, seed: '20261215', quick: true, seconds: 0, style: 'ribbon' },
});
console.log('\nMemory at 254,999 dots (quick tour, ribbon)\n');
table([
  ['measure', 'MiB', 'target'],
  ["brenvik.wasm's memory", (largest.memory / 1048576).toFixed(0), ''],
  ["peak of the browser's page process (page and worker)", rendererPeakMib(profile).toFixed(0), '1024'],
]);
console.log(`timings: ${JSON.stringify(largest.timings)}`);

// The site's size.
let plain = 0;
let packed = 0;
const sizes = [];
for (const name of readdirSync(siteFolder).sort()) {
  const bytes = readFileSync(join(siteFolder, name));
  const zipped = gzipSync(bytes, { level: 9 }).length;
  plain += bytes.length;
  packed += zipped;
  sizes.push([name, bytes.length.toLocaleString('en'), zipped.toLocaleString('en')]);
}
console.log('\nThe site (bytes)\n');
table([['file', 'plain', 'gzip -9'], ...sizes, ['all', plain.toLocaleString('en'), packed.toLocaleString('en')], ['target', '1,500,000', '600,000']]);
writeFileSync(join(work, 'web_bench.json'), JSON.stringify({ measured, pageRuns, previewRuns }, null, 2));

await browser.close();
await site.close();
