// The page in Debian's Chromium, worked through its own controls as a user works it: the example drawn
// as a ribbon, a landscape photograph inverted and drawn as a line, and in CMYK with automatic levels,
// with the very bytes the command-line programs write (brenvik-stipple, brenvik-tour, brenvik and
// brenvik-plot), the picture the stippler will see shown before Draw, every kind of bad input answered
// on the page, and nothing logged as an error or fetched from outside the page's own origin.
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { mkdtemp, readFile, rm, writeFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, describe, test } from 'node:test';
import { crc32, deflateSync } from 'node:zlib';
import { launchBrowser } from './browser.mjs';
import * as builds from './builds.mjs';
import { serveSite } from './site_server.mjs';

const WORK_TIMEOUT = 180000;
const SCREENSHOT = process.env.BRENVIK_SCREENSHOT || join(builds.web, 'page.png');

let site;
let browser;
let page;
let folder;
const problems = []; // console errors, uncaught exceptions and requests outside the site

before(async () => {
  folder = await mkdtemp(join(tmpdir(), 'brenvik-page-'));
  site = await serveSite(builds.site);
  browser = await launchBrowser();
  const origin = new URL(site.url).origin;
  browser.context.on('request', (request) => {
    const url = new URL(request.url());
    if (url.origin !== origin && url.protocol !== 'blob:' && url.protocol !== 'data:')
      problems.push(`request to ${request.url()}`);
  });
  page = await browser.context.newPage();
  page.on('console', (message) => {
    if (message.type() === 'error') problems.push(`console: ${message.text()}`);
  });
  page.on('pageerror', (error) => problems.push(`uncaught: ${error.message}`));
  await page.goto(site.url);
});

after(async () => {
  await browser?.close();
  await site?.close();
  await rm(folder, { recursive: true, force: true });
});

const field = (name) => page.getByLabel(name, { exact: true });
const button = (name) => page.getByRole('button', { name, exact: true });
const link = (name) => page.getByRole('link', { name, exact: true });
const messageText = () => page.locator('#message').textContent();

async function setFields(values) {
  for (const [name, value] of Object.entries(values)) {
    if (name === 'Style' || name === 'Pens') await field(name).selectOption(value);
    else if (name === 'Invert' || name === 'Auto') await field(name).setChecked(value);
    else await field(name).fill(String(value));
  }
}

// Presses Draw and waits for the run to end; returns the message it ended with.
async function draw() {
  const ended = await page.evaluate(() => Number(document.body.dataset.runsEnded || 0));
  await button('Draw').click();
  await page.waitForFunction((ended) => Number(document.body.dataset.runsEnded || 0) > ended, ended, {
    timeout: WORK_TIMEOUT,
  });
  return messageText();
}

async function download(name) {
  const [file] = await Promise.all([page.waitForEvent('download'), link(name).click()]);
  const path = join(folder, `page-${name}`);
  await file.saveAs(path);
  return readFile(path);
}

// Runs a command-line program in `cwd`; returns its status and output.
function runProgram(program, args, cwd) {
  const result = spawnSync(program, args, { cwd, encoding: 'utf8' });
  return { status: result.status, stdout: result.stdout, stderr: result.stderr };
}

// The page's four files against the programs' own, made from the same photograph with the same settings:
// dots.svg is brenvik-stipple's, tour.cyc a tour of those dots without crossings, tsp_art.svg brenvik's
// drawing of them in the style, plot.svg brenvik-plot's line on an A4 page, across when the picture is
// wider than high; with the plotter's `machine` settings also plot.gcode, brenvik-plot's G-code of that
// line, and the plot time beside it, the figures of brenvik-plot's --estimate.
async function compareWithThePrograms({ photograph, count, gamma, invert, seed, ribbon, across, machine }) {
  const dots = await download('dots.svg');
  const tour = await download('tour.cyc');
  const drawing = await download('tsp_art.svg');
  const plot = await download('plot.svg');
  const gcode = machine && (await download('plot.gcode'));
  const plotTime = machine && (await page.locator('#plot-time').textContent());
  const native = await mkdtemp(join(folder, 'native-'));
  const stipple = ['--gamma', String(gamma), ...(invert ? ['--invert'] : []), '--seed', String(seed)];
  const stippled = runProgram(builds.brenvikStipple, [...stipple, photograph, String(count), 'dots.svg'], native);
  assert.equal(stippled.status, 0, stippled.stderr);
  assert.ok(dots.equals(await readFile(join(native, 'dots.svg'))), 'dots.svg is brenvik-stipple\'s file');

  await writeFile(join(native, 'tour.cyc'), tour);
  const check = runProgram(builds.brenvikTour, ['--check', 'tour.cyc', 'dots.svg'], native);
  assert.equal(check.status, 0, check.stdout + check.stderr);
  assert.match(check.stdout, new RegExp(`^tour\\.cyc: a tour of ${count} dots, length [0-9.]+, 0 crossings\\n$`));

  const converted = runProgram(builds.brenvik, ['dots.svg', 'tour.cyc', ...(ribbon ? ['+w'] : [])], native);
  assert.equal(converted.status, 0, converted.stdout);
  assert.ok(drawing.equals(await readFile(join(native, 'tsp_art.svg'))), 'tsp_art.svg is brenvik\'s file');

  const sheet = across ? '297x210mm' : '210x297mm';
  const plotted = runProgram(builds.brenvikPlot, ['--fit', sheet, '--margin', '10mm', 'dots.svg', 'tour.cyc', 'plot.svg'], native);
  assert.equal(plotted.status, 0, plotted.stderr);
  assert.ok(plot.equals(await readFile(join(native, 'plot.svg'))), 'plot.svg is brenvik-plot\'s file');
  assert.match(plot.toString('latin1'), new RegExp(`width="${sheet.replace('x', 'mm" height="')}"`));
  if (!machine) return;

  const onMachine = ['--fit', sheet, '--margin', '10mm', '--format', 'gcode', '--feed', machine.Feed,
    '--pen-up', machine['Pen up'], '--pen-down', machine['Pen down'], 'dots.svg', 'tour.cyc'];
  const gcoded = runProgram(builds.brenvikPlot, [...onMachine, 'plot.gcode'], native);
  assert.equal(gcoded.status, 0, gcoded.stderr);
  assert.ok(gcode.equals(await readFile(join(native, 'plot.gcode'))), 'plot.gcode is brenvik-plot\'s file');
  assert.match(gcode.toString('latin1'), /\nG1 X[0-9.]+ Y[0-9.]+ F2500\n/);
  const estimated = runProgram(builds.brenvikPlot, [...onMachine, '--estimate', 'plot.gcode'], native);
  assert.equal(estimated.status, 0, estimated.stderr);
  assert.match(plotTime, /^ink [0-9.]+ mm, pen-up 0 mm, 1 pen lift, plot time \d+ min \d+ s$/);
  const size = sheet.replace('x', ' x ').replace('mm', ' mm');
  assert.equal(estimated.stdout, `${count} dots, line, ${size}, ${plotTime}\n`, 'the plot time is brenvik-plot\'s');
}

describe('the page', () => {
  test('draws the example with the bytes of the command-line programs', async () => {
    await button('Try the example').click();
    await page.locator('#photograph-name', { hasText: 'camera.png' }).waitFor();
    // The plotter's settings as a user types them; brenvik-plot gets the same text.
    const machine = { Feed: '2500.0', 'Pen up': 'M3 S90', 'Pen down': 'M3 S30 ; down' };
    await setFields({ Dots: 3000, Gamma: 1.5, Invert: false, Seed: 7, Seconds: 1, Style: 'ribbon', ...machine });
    assert.match(await draw(), /^Done in .*: 3,000 dots, one closed line through them, no crossings\.$/);
    await page.locator('#preview[data-shows="drawing"]').waitFor();
    await page.screenshot({ path: SCREENSHOT, fullPage: true });
    // The example is square: an upright A4 page.
    const photograph = join(builds.repository, 'examples', 'camera.png');
    await compareWithThePrograms({ photograph, count: 3000, gamma: 1.5, invert: false, seed: 7, ribbon: true, across: false, machine });
  });

  test('a cancelled run leaves the last results downloadable', async () => {
    const before = await link('dots.svg').getAttribute('href');
    await setFields({ Dots: 200000, Seconds: 30 });
    await button('Draw').click();
    await page.locator('#progress', { hasText: 'Dots' }).waitFor();
    await button('Cancel').click();
    assert.match(await messageText(), /^Cancelled\. The results of the last finished drawing are still here\.$/);
    assert.equal(await button('Draw').isEnabled(), true);
    assert.equal(await link('dots.svg').getAttribute('href'), before);
    const dots = await download('dots.svg');
    assert.match(dots.toString('latin1'), /^<\?xml/);
    assert.equal((dots.toString('latin1').match(/<circle /g) || []).length, 3000);
  });

  test('draws a landscape photograph inverted, as a line, and plots it across the page', async () => {
    const photograph = join(folder, 'landscape.png');
    await writeFile(photograph, colourPng(240, 150));
    await field('Photograph').setInputFiles(photograph);
    await page.locator('#photograph-name', { hasText: 'landscape.png' }).waitFor();
    await setFields({ Dots: 1200, Gamma: 1, Invert: true, Seed: 11, Seconds: 1, Style: 'line' });
    assert.match(await draw(), /^Done in .*: 1,200 dots, one closed line through them, no crossings\.$/);
    await compareWithThePrograms({ photograph, count: 1200, gamma: 1, invert: true, seed: 11, ribbon: false, across: true });
  });

  test('draws a colour photograph in CMYK: each pen\'s dots and tour and the layered plot are the programs\' files', async () => {
    // A colour photograph rather than the grey example, which CMYK draws in black alone: here every pen
    // has dots, so a file given to the wrong pen shows.
    const photograph = join(folder, 'colour.png');
    await writeFile(photograph, colourPng(240, 150));
    await field('Photograph').setInputFiles(photograph);
    await page.locator('#photograph-name', { hasText: 'colour.png' }).waitFor();
    await setFields({ Dots: 1200, Gamma: 1.2, Invert: false, Auto: true, Seed: 5, Seconds: 0, Pens: 'cmyk' });
    assert.match(await draw(), /^Done in .*: 1,200 dots for 4 pens, one closed line through each pen's, no crossings\.$/);
    await page.locator('#preview[data-shows="drawing"]').waitFor();
    const native = await mkdtemp(join(folder, 'pens-'));
    const stipple = ['--gamma', '1.2', '--levels', 'auto', '--seed', '5', '--pens', 'cmyk', photograph, '1200', 'dots.svg'];
    const stippled = runProgram(builds.brenvikStipple, stipple, native);
    assert.equal(stippled.status, 0, stippled.stderr);
    for (const pen of ['cyan', 'magenta', 'yellow', 'black']) {
      const dots = await download(`dots-${pen}.svg`);
      assert.ok(dots.equals(await readFile(join(native, `dots-${pen}.svg`))), `dots-${pen}.svg is brenvik-stipple's file`);
      assert.match(dots.toString('latin1'), /<circle [^>]* fill="#[0-9a-f]{6}"\/>/);
      const toured = runProgram(builds.brenvikTour, ['--seconds', '0', '--threads', '1', `dots-${pen}.svg`], native);
      assert.equal(toured.status, 0, toured.stderr);
      const tour = await download(`dots-${pen}.cyc`);
      assert.ok(tour.equals(await readFile(join(native, `dots-${pen}.cyc`))), `dots-${pen}.cyc is brenvik-tour's file`);
    }
    // Every pen on one page, a layer each, lightest first: what brenvik-plot makes of the four pairs.
    const pairs = ['cyan', 'magenta', 'yellow', 'black'].flatMap((pen) => [`dots-${pen}.svg`, `dots-${pen}.cyc`]);
    const plotted = runProgram(builds.brenvikPlot, ['--fit', '297x210mm', '--margin', '10mm', ...pairs, 'plot.svg'], native);
    assert.equal(plotted.status, 0, plotted.stderr);
    const plot = await download('plot.svg');
    assert.ok(plot.equals(await readFile(join(native, 'plot.svg'))), 'plot.svg is brenvik-plot\'s file');
    assert.match(plot.toString('latin1'), /inkscape:label="1 yellow"[^]*inkscape:label="4 black"/);
    assert.equal(await link('dots.svg').isVisible(), false, 'one pen\'s links are gone');
    assert.equal(await link('tsp_art.svg').isVisible(), false);
    await setFields({ Auto: false, Pens: 'one' });
  });

  test('the picture the stippler will see changes with Levels at once, before Draw', async () => {
    // Each action's picture, once painted.
    const painted = async (action) => {
      const before = await page.evaluate(() => Number(document.getElementById('preview').dataset.painted || 0));
      await action();
      await page.waitForFunction((before) => Number(document.getElementById('preview').dataset.painted || 0) > before, before);
      return page.locator('#preview').screenshot();
    };
    // A dim, hazy photograph, which automatic levels stretch.
    const dim = png(90, 60, (x, y) => Array(3).fill(110 + ((x + y) % 40)));
    const asGiven = await painted(() => field('Photograph').setInputFiles({ name: 'dim.png', mimeType: 'image/png', buffer: dim }));
    assert.equal(await page.locator('#preview').getAttribute('data-shows'), 'tone');
    const stretched = await painted(() => setFields({ Auto: true }));
    assert.ok(!stretched.equals(asGiven), 'Auto changed the picture');
    assert.ok((await painted(() => setFields({ Auto: false }))).equals(asGiven), 'and back');
  });

  test('fields out of range are named, and nothing starts', async () => {
    const cases = [
      { values: { Dots: 0 }, field: 'dots', text: 'Dots must be a whole number from 1 to 254,999.' },
      { values: { Dots: 255000 }, field: 'dots', text: 'Dots must be a whole number from 1 to 254,999.' },
      { values: { Dots: 12.5 }, field: 'dots', text: 'Dots must be a whole number from 1 to 254,999.' },
      { values: { Gamma: 0 }, field: 'gamma', text: 'Gamma must be a number above 0, such as 1 or 1.5.' },
      { values: { Seconds: -1 }, field: 'seconds', text: 'Seconds must be a number of seconds, 0 or more.' },
      { values: { Seed: '18446744073709551616' }, field: 'seed', text: 'Seed must be a whole number from 0 to 18446744073709551615.' },
      { values: { Seed: 'x' }, field: 'seed', text: 'Seed must be a whole number from 0 to 18446744073709551615.' },
      { values: { Feed: 0 }, field: 'feed', text: 'Feed must be a speed in mm/min above 0, up to 1,000,000.' },
      { values: { Feed: 1000001 }, field: 'feed', text: 'Feed must be a speed in mm/min above 0, up to 1,000,000.' },
      { values: { 'Pen up': '' }, field: 'pen-up', text: 'Pen up must be one line of G-code.' },
      { values: { 'Pen down': 'G0\tZ0' }, field: 'pen-down', text: 'Pen down must be one line of G-code.' },
      { values: { Levels: '200,100' }, field: 'levels', text: LEVELS_MESSAGE },
      { values: { Levels: '0,256' }, field: 'levels', text: LEVELS_MESSAGE },
      // The pens get brenvik-stipple's own message.
      { values: { Pens: 'own', Colours: '#ff0000,#00aa00,#FF0000' }, field: 'colours', pens: true },
      { values: { Pens: 'own', Colours: '#ff0000, #00aa00' }, field: 'colours', pens: true },
      { values: { Pens: 'own', Colours: Array.from({ length: 9 }, (_, i) => `#0000${i}0`).join() }, field: 'colours', pens: true },
    ];
    const good = { Dots: 3000, Gamma: 1, Levels: '0,255', Pens: 'one', Seconds: 1, Seed: 7, Feed: 3000, 'Pen up': 'G0 Z5', 'Pen down': 'G0 Z0' };
    for (const { values, field: name, text, pens } of cases) {
      await setFields({ ...good, ...values });
      // From the keyboard: Enter in the field asks to draw.
      await page.locator(`#${name}`).press('Enter');
      const expected = pens ? brenvikStippleMessage(['--pens', values.Colours]) : text;
      await page.locator(`#${name}-error`, { hasText: expected }).waitFor();
      assert.equal(await page.locator(`#${name}-error`).textContent(), expected);
      assert.equal(await page.locator(`#${name}`).getAttribute('aria-invalid'), 'true');
      assert.equal(await page.evaluate(() => document.activeElement.id), name);
      assert.equal(await button('Cancel').isDisabled(), true, 'no run started');
    }
    await setFields(good);
  });

  // Each bad photograph is chosen through the file input or dropped on the page, then drawn.
  const photographs = [
    {
      kind: 'a file that is not an image, dropped on the page',
      name: 'notes.txt',
      bytes: Buffer.from('not a photograph\n'),
      drop: true,
      text: /^notes\.txt is not an image: choose a photograph/,
    },
    {
      kind: 'an image the browser cannot decode',
      name: 'broken.png',
      bytes: Buffer.concat([pngHeader(64, 64), Buffer.alloc(64, 7)]),
      text: /^The browser cannot decode broken\.png \(a PNG image/,
    },
    {
      kind: 'a photograph over 100 megapixels',
      name: 'huge.png',
      bytes: pngHeader(20000, 20000),
      text: /^The photograph is too large: 20,000 x 20,000 pixels, more than 100 megapixels\.$/,
    },
    {
      kind: 'an empty file',
      name: 'empty.jpg',
      bytes: Buffer.alloc(0),
      text: /^empty\.jpg is empty\.$/,
    },
  ];
  for (const { kind, name, bytes, drop, text } of photographs) {
    test(`${kind} gets a message`, async () => {
      const resultsBefore = await page.locator('#results').innerHTML();
      if (drop) {
        const transfer = await page.evaluateHandle(
          ({ name, bytes }) => {
            const data = new DataTransfer();
            data.items.add(new File([new Uint8Array(bytes)], name));
            return data;
          },
          { name, bytes: [...bytes] },
        );
        await page.dispatchEvent('body', 'dragenter', { dataTransfer: transfer });
        await page.dispatchEvent('body', 'drop', { dataTransfer: transfer });
      } else {
        await field('Photograph').setInputFiles({ name, mimeType: 'application/octet-stream', buffer: bytes });
      }
      await page.locator('#photograph-name', { hasText: name }).waitFor();
      assert.match(await draw(), text);
      assert.equal(await page.locator('#message').getAttribute('class'), 'failure');
      assert.equal(await page.locator('#results').innerHTML(), resultsBefore, 'the last results stay');
    });
  }

  test('logged no error and asked for nothing outside the site', () => {
    assert.deepEqual(problems, []);
    const files = new Set(site.requests);
    for (const file of ['/', '/page.js', '/worker.js', '/brenvik.js', '/brenvik.wasm', '/camera.png'])
      assert.ok(files.has(file), `the page asked for ${file}`);
  });
});

const LEVELS_MESSAGE = 'Levels must be BLACK,WHITE with 0 <= BLACK < WHITE <= 255, such as 20,235; or choose Auto.';

// What brenvik-stipple says of these options, without its name: the first line of its usage error.
function brenvikStippleMessage(options) {
  const { status, stderr } = runProgram(builds.brenvikStipple, [...options, 'in.png', '100', 'dots.svg'], folder);
  assert.equal(status, 2, stderr);
  return stderr.split('\n')[0].replace(/^brenvik-stipple: /, '');
}

// A PNG of width x height colour pixels, red growing along the rows, green down the columns and blue
// across both, so that every pixel and every channel counts.
function colourPng(width, height) {
  return png(width, height, (x, y) => [
    Math.round((255 * x) / (width - 1)),
    Math.round((255 * y) / (height - 1)),
    (x + 2 * y) % 256,
  ]);
}

// A PNG of width x height pixels whose red, green and blue are colour(x, y).
function png(width, height, colour) {
  const rows = Buffer.alloc((3 * width + 1) * height);
  for (let y = 0; y < height; ++y)
    for (let x = 0; x < width; ++x) rows.set(colour(x, y), y * (3 * width + 1) + 1 + 3 * x);
  const chunk = (type, data) => {
    const length = Buffer.alloc(4);
    length.writeUInt32BE(data.length);
    const body = Buffer.concat([Buffer.from(type, 'latin1'), data]);
    const check = Buffer.alloc(4);
    check.writeUInt32BE(crc32(body));
    return Buffer.concat([length, body, check]);
  };
  const header = Buffer.alloc(13);
  header.writeUInt32BE(width, 0);
  header.writeUInt32BE(height, 4);
  header.writeUInt8(8, 8); // bits per sample
  header.writeUInt8(2, 9); // RGB
  return Buffer.concat([Buffer.from('89504e470d0a1a0a', 'hex'), chunk('IHDR', header),
                        chunk('IDAT', deflateSync(rows)), chunk('IEND', Buffer.alloc(0))]);
}

// The first bytes of a PNG file whose header claims width x height pixels.
function pngHeader(width, height) {
  const header = Buffer.alloc(33);
  Buffer.from('89504e470d0a1a0a0000000d49484452', 'hex').copy(header);
  header.writeUInt32BE(width, 16);
  header.writeUInt32BE(height, 20);
  header.writeUInt8(8, 24);
  header.writeUInt8(6, 25);
  return header;
}
