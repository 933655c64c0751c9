// The page's main thread: the form, the preview and the results. All work happens in worker.js; here
// every task is short, so that the page answers at once while the work runs.
'use strict';

// brenvik-stipple's, brenvik-tour's and brenvik-plot's ranges.
const MOST_DOTS = 254999;
const MOST_SEED = (1n << 64n) - 1n;
const MOST_FEED = 1e6;
// The picture the stippler sees shares this many dots among the pens until Dots says how many.
const DEFAULT_DOTS = 10000;

const $ = (id) => document.getElementById(id);
const form = $('settings');
const fields = {
  photograph: $('photograph'),
  dots: $('dots'),
  seed: $('seed'),
  gamma: $('gamma'),
  invert: $('invert'),
  levels: $('levels'),
  levelsAuto: $('levels-auto'),
  pens: $('pens'),
  colours: $('colours'),
  seconds: $('seconds'),
  style: $('style'),
  feed: $('feed'),
  penUp: $('pen-up'),
  penDown: $('pen-down'),
};
const drawButton = $('draw');
const cancelButton = $('cancel');
const canvas = $('preview');
const progressLine = $('progress');
const messageLine = $('message');
const links = {
  'dots.svg': $('result-dots'),
  'tour.cyc': $('result-tour'),
  'tsp_art.svg': $('result-drawing'),
  'plot.svg': $('result-plot'),
  'plot.gcode': $('result-gcode'),
};

// Whole numbers with thousands separators; toLocaleString would first load the locale data, which
// holds up the page for a tenth of a second.
const numberText = (value) => String(value).replace(/\B(?=(\d{3})+$)/g, ',');

// ---- the photograph ----------------------------------------------------------------------------------

let photograph = null; // the File or Blob the next run stipples
let photographSize = null; // its width and height, once the browser has decoded it
let lastPicture = null; // width and height of what the preview shows when no run is going

async function choosePhotograph(file, label) {
  photograph = file;
  $('photograph-name').textContent = label;
  showFieldError('photograph', null);
  try {
    // Decoded as the worker decodes it for the stippler.
    const bitmap = await createImageBitmap(file, { colorSpaceConversion: 'none', premultiplyAlpha: 'none' });
    if (photograph !== file) return bitmap.close();
    photographSize = { width: bitmap.width, height: bitmap.height };
    painter.postMessage({ type: 'photograph', bitmap }, [bitmap]);
    if (!run) lastPicture = photographSize;
    showTone();
  } catch {
    // Not an image the browser decodes: Draw says so.
  }
}

fields.photograph.addEventListener('change', () => {
  const file = fields.photograph.files[0];
  if (file) choosePhotograph(file, file.name);
});

$('example').addEventListener('click', async () => {
  const response = await fetch('camera.png');
  const blob = await response.blob();
  fields.photograph.value = '';
  choosePhotograph(new File([blob], 'camera.png', { type: 'image/png' }), 'camera.png: the example photograph');
});

// A file dropped anywhere on the page becomes the photograph.
let dragDepth = 0;
document.addEventListener('dragenter', (event) => {
  if (!event.dataTransfer.types.includes('Files')) return;
  event.preventDefault();
  ++dragDepth;
  document.body.classList.add('dragging');
});
document.addEventListener('dragover', (event) => {
  if (event.dataTransfer.types.includes('Files')) event.preventDefault();
});
document.addEventListener('dragleave', () => {
  if (--dragDepth <= 0) {
    dragDepth = 0;
    document.body.classList.remove('dragging');
  }
});
document.addEventListener('drop', (event) => {
  event.preventDefault();
  dragDepth = 0;
  document.body.classList.remove('dragging');
  const file = event.dataTransfer.files[0];
  if (file) {
    fields.photograph.value = '';
    choosePhotograph(file, file.name);
  }
});

// ---- the settings ------------------------------------------------------------------------------------

const DECIMAL = /^(\d+\.?\d*|\.\d+)([eE][-+]?\d+)?$/;

// Each field's value, or the message that says what it needs.
const checks = {
  photograph: () => (photograph ? { value: photograph } : { error: 'Choose a photograph first, or try the example.' }),
  dots: () => {
    const text = fields.dots.value.trim();
    const value = Number(text);
    return /^\d+$/.test(text) && value >= 1 && value <= MOST_DOTS
      ? { value }
      : { error: `Dots must be a whole number from 1 to ${numberText(MOST_DOTS)}.` };
  },
  seed: () => {
    const text = fields.seed.value.trim();
    return /^\d+$/.test(text) && BigInt(text) <= MOST_SEED
      ? { value: BigInt(text).toString() }
      : { error: `Seed must be a whole number from 0 to ${MOST_SEED}.` };
  },
  gamma: () => {
    const text = fields.gamma.value.trim();
    const value = Number(text);
    return DECIMAL.test(text) && value > 0 && Number.isFinite(value)
      ? { value }
      : { error: 'Gamma must be a number above 0, such as 1 or 1.5.' };
  },
  // As brenvik-stipple's --levels takes them: BLACK,WHITE, or auto.
  levels: () => {
    if (fields.levelsAuto.checked) return { value: { auto: true, black: 0, white: 255 } };
    const parts = fields.levels.value.trim().split(',');
    const [black, white] = parts.map(Number);
    return parts.length === 2 && parts.every((part) => DECIMAL.test(part)) && black < white && white <= 255
      ? { value: { auto: false, black, white } }
      : { error: 'Levels must be BLACK,WHITE with 0 <= BLACK < WHITE <= 255, such as 20,235; or choose Auto.' };
  },
  // The pens as brenvik-stipple's --pens takes them, with its own message when it refuses them:
  // `checked` is its answer for the list the fields name.
  colours: (checked) => (checked.error ? { error: checked.error } : { value: checked.list }),
  seconds: () => {
    const text = fields.seconds.value.trim();
    const value = Number(text);
    return DECIMAL.test(text) && Number.isFinite(value)
      ? { value }
      : { error: 'Seconds must be a number of seconds, 0 or more.' };
  },
  feed: () => {
    const text = fields.feed.value.trim();
    const value = Number(text);
    return DECIMAL.test(text) && value > 0 && value <= MOST_FEED
      ? { value: text }
      : { error: `Feed must be a speed in mm/min above 0, up to ${numberText(MOST_FEED)}.` };
  },
  penUp: () => penCommand('penUp', 'Pen up'),
  penDown: () => penCommand('penDown', 'Pen down'),
};

// One line of G-code, as brenvik-plot takes it: not empty, and no control characters.
function penCommand(name, label) {
  const text = fields[name].value;
  return /^[^\x00-\x1f\x7f]+$/.test(text) ? { value: text } : { error: `${label} must be one line of G-code.` };
}

function showFieldError(name, error) {
  const element = $(`${fields[name].id}-error`);
  element.textContent = error || '';
  element.hidden = !error;
  fields[name].setAttribute('aria-invalid', error ? 'true' : 'false');
}

// The settings of a run, or null after marking every field that is wrong. `checked` is brenvik-stipple's
// answer for the pens.
function readSettings(checked) {
  const settings = {};
  let firstWrong = null;
  for (const [name, check] of Object.entries(checks)) {
    const { value, error } = check(checked);
    showFieldError(name, error);
    if (error && !firstWrong) firstWrong = name;
    settings[name] = value;
  }
  if (firstWrong) {
    showMessage(
      firstWrong === 'photograph' ? checks.photograph().error : 'Check the fields marked in red.',
      true,
    );
    (firstWrong === 'photograph' ? $('example') : fields[firstWrong]).focus();
    return null;
  }
  settings.invert = fields.invert.checked;
  settings.pens = settings.colours;
  settings.style = fields.style.value;
  return settings;
}

// A field's message goes as soon as its value is right; new messages wait for Draw. (Checking when a field
// loses focus would move the buttons below it between a press and its release, and lose the click.)
for (const name of ['dots', 'seed', 'gamma', 'levels', 'seconds', 'feed', 'penUp', 'penDown']) {
  fields[name].addEventListener('input', () => {
    if (!checks[name]().error) showFieldError(name, null);
  });
}
fields.colours.addEventListener('input', async () => {
  const checked = await checkPens(pensList());
  if (!checked.error && checked.list === pensList()) showFieldError('colours', null);
});
fields.levelsAuto.addEventListener('change', () => {
  fields.levels.disabled = fields.levelsAuto.checked;
  if (fields.levelsAuto.checked) showFieldError('levels', null);
});
fields.pens.addEventListener('change', () => {
  $('colours-field').hidden = fields.pens.value !== 'own';
  showFieldError('colours', null);
});

// ---- the pens ----------------------------------------------------------------------------------------

// The pens as brenvik-stipple's --pens takes them; '' for one black pen.
function pensList() {
  return { one: '', cmyk: 'cmyk', own: fields.colours.value.trim() }[fields.pens.value];
}

// brenvik-stipple's own reading of a list of pens, by the painter's brenvik.wasm (which the work never
// holds up): resolves to { list, pens, error }.
const penChecks = new Map();
const penAnswers = new Map();
function checkPens(list) {
  if (!penChecks.has(list))
    penChecks.set(list, new Promise((resolve) => {
      penAnswers.set(list, resolve);
      painter.postMessage({ type: 'pens', list });
    }));
  return penChecks.get(list);
}

// ---- the picture as the stippler will see it ---------------------------------------------------------

// Shown at once as the tone's settings or the pens change, while no run is going and they are right.
function showTone() {
  if (run || !photographSize) return;
  const values = {};
  for (const name of ['gamma', 'levels']) {
    const { value, error } = checks[name]();
    if (error) return;
    values[name] = value;
  }
  const dots = checks.dots();
  const settings = {
    ...values,
    dots: dots.error ? DEFAULT_DOTS : dots.value,
    invert: fields.invert.checked,
    pens: pensList(),
  };
  lastPicture = photographSize;
  show({ type: 'tone', settings }, photographSize);
}

for (const name of ['gamma', 'levels', 'colours']) fields[name].addEventListener('input', showTone);
for (const name of ['invert', 'levelsAuto', 'pens']) fields[name].addEventListener('change', showTone);

// ---- the worker and a run ----------------------------------------------------------------------------

let worker = null;
let run = null; // the run going on: its settings, what it made so far and when it started

function startWorker() {
  worker = new Worker('worker.js');
  worker.onmessage = ({ data }) => {
    if (run || data.type === 'failed') handlers[data.type]?.(data);
  };
  worker.onerror = (event) => {
    event.preventDefault();
    endRun(failureText({ reason: 'stopped', error: event.message || 'the worker failed' }), true);
    restartWorker();
  };
}

function restartWorker() {
  worker.terminate();
  startWorker();
}

let checking = false; // Draw was pressed and waits for brenvik-stipple's answer about the pens
form.addEventListener('submit', async (event) => {
  event.preventDefault();
  if (run || checking) return;
  checking = true;
  const checked = await checkPens(pensList());
  checking = false;
  const settings = readSettings(checked);
  if (!settings || run) return;
  run = { settings, started: performance.now(), files: {}, width: 0, height: 0, pens: [], crossings: 0 };
  drawButton.disabled = true;
  cancelButton.disabled = false;
  cancelButton.focus();
  showMessage('');
  progressLine.textContent = 'Reading the photograph…';
  worker.postMessage({ type: 'draw', photograph: settings.photograph, settings: { ...settings, photograph: undefined } });
});

cancelButton.addEventListener('click', () => {
  if (!run) return;
  restartWorker();
  const hadResults = !$('results').hidden;
  endRun(hadResults ? 'Cancelled. The results of the last finished drawing are still here.' : 'Cancelled.');
  showLast();
});

// Ends the run on the page: the buttons, the message, and focus back where the keyboard can go on. The
// count of runs ended lets a script wait for the end of the run it started.
function endRun(message, failure = false) {
  run = null;
  document.body.dataset.runsEnded = String(Number(document.body.dataset.runsEnded || 0) + 1);
  drawButton.disabled = false;
  cancelButton.disabled = true;
  progressLine.textContent = '';
  showMessage(message, failure);
  if (document.activeElement === cancelButton || document.activeElement === document.body) drawButton.focus();
}

function showMessage(text, failure = false) {
  messageLine.textContent = text;
  messageLine.classList.toggle('failure', failure);
}

// A pen's name in the progress line, when there are several.
const penLabel = (pen) => (run.pens.length > 1 ? ` (${run.pens[pen].name})` : '');

const handlers = {
  stage({ stage, width, height, pens, pen }) {
    if (stage === 'dots') {
      run.width = width;
      run.height = height;
      run.pens = pens;
      painter.postMessage({ type: 'layers', colours: pens.map((pen) => pen.colour) });
      progressLine.textContent = 'Dots: placing them…';
    } else if (stage === 'tour') {
      progressLine.textContent = `Tour${penLabel(pen)}: building a first one…`;
    } else if (stage === 'drawing') {
      progressLine.textContent = 'Drawing…';
    }
  },
  'dots-step'({ pen, dots, done, planned }) {
    progressLine.textContent = `Dots${penLabel(pen)}: relaxation step ${done} of ${planned}`;
    show({ type: 'dots', pen, dots }, run, [dots.buffer]);
  },
  dots({ pen, dots, count, file }) {
    run.pens[pen].count = count;
    run.files[run.pens[pen].dotFile] = file;
    show({ type: 'dots', pen, dots }, run, [dots.buffer]);
  },
  'tour-step'({ pen, stage, length, secondsLeft, order }) {
    const left = secondsLeft > 0 ? `, ${Math.ceil(secondsLeft)} s left` : '';
    progressLine.textContent =
      `Tour${penLabel(pen)}: ${stage}${length > 0 ? `, length ${length.toFixed(3)}` : ''}${left}`;
    if (order) show({ type: 'tour', pen, order }, run, [order.buffer]);
  },
  tour({ pen, order, crossings, file }) {
    run.crossings += crossings;
    run.files[run.pens[pen].tourFile] = file;
    show({ type: 'tour', pen, order }, run, [order.buffer]);
  },
  drawing({ file }) {
    run.files['tsp_art.svg'] = file;
  },
  plot({ file }) {
    run.files['plot.svg'] = file;
  },
  gcode({ file, plotTime }) {
    run.files['plot.gcode'] = file;
    run.plotTime = plotTime;
  },
  done({ seconds, timings }) {
    const { settings, files, width, height, pens, crossings } = run;
    publishResults(files, pens, run.plotTime);
    lastPicture = { width, height };
    show({ type: 'drawing', style: settings.style }, lastPicture);
    const count = numberText(pens.reduce((sum, pen) => sum + pen.count, 0));
    const lines =
      pens.length > 1 ? `${count} dots for ${pens.length} pens, one closed line through each pen's` : `${count} dots, one closed line through them`;
    endRun(`Done in ${seconds.toFixed(1)} s: ${lines}` + (crossings ? `, ${crossings} crossings left.` : ', no crossings.'));
    progressLine.textContent = 'Time taken: ' + Object.entries(timings)
      .map(([step, taken]) => `${step} ${taken.toFixed(2)} s`)
      .join(', ');
  },
  failed(failure) {
    // A worker whose brenvik.wasm stopped cannot go on; one that could not load it would fail again.
    if (failure.reason === 'stopped') restartWorker();
    if (!run && failure.reason !== 'notLoaded') return;
    endRun(failureText(failure), true);
    showLast();
  },
};

// What the page says when a run cannot go on (worker.js tells why).
function failureText({ reason, name, kind, width, height, most, line, error }) {
  const file = name || 'The file';
  switch (reason) {
    case 'empty':
      return `${file} is empty.`;
    case 'notImage':
      return `${file} is not an image: choose a photograph (PNG, JPEG, WebP or GIF).`;
    case 'undecodable':
      return `The browser cannot decode ${file} (a ${kind} image, damaged or of a kind it does not read).`;
    case 'tooLarge':
      return (
        `The photograph is too large: ${numberText(width)} x ${numberText(height)} pixels, ` +
        `more than ${most / 1e6} megapixels.`
      );
    case 'notDots':
      return `${file} is not a dot file that brenvik reads.`;
    case 'pens':
      return line;
    case 'notDrawn':
      return `brenvik could not draw the tour:${line}`;
    case 'notPlotted':
      return `brenvik-plot refused the plotter's settings: ${line}.`;
    case 'notLoaded':
      return `The page could not load brenvik.wasm (${error}). Reload the page to try again.`;
    default:
      return (
        'The drawing stopped, most likely for want of memory: try fewer dots or a smaller photograph. ' +
        `(${error})`
      );
  }
}

// The finished run's files replace the last ones all at once, so a cancelled or failed run leaves them:
// one pen's under their own links, several pens' in a list, a line for each pen.
function publishResults(files, pens, plotTime) {
  for (const [name, link] of Object.entries(links)) {
    if (link.href) URL.revokeObjectURL(link.href);
    link.removeAttribute('href');
    link.parentElement.hidden = !files[name];
    if (files[name]) link.href = URL.createObjectURL(files[name]);
  }
  const penList = $('result-pens').querySelector('ul');
  for (const link of penList.querySelectorAll('a')) URL.revokeObjectURL(link.href);
  penList.replaceChildren();
  if (pens.length > 1) {
    for (const pen of pens) {
      const item = document.createElement('li');
      const swatch = document.createElement('span');
      swatch.className = 'swatch';
      swatch.style.background = pen.colour;
      item.append(swatch);
      for (const name of [pen.dotFile, pen.tourFile].filter((name) => files[name])) {
        const link = document.createElement('a');
        link.download = link.textContent = name;
        link.href = URL.createObjectURL(files[name]);
        item.append(link, ' ');
      }
      penList.append(item);
    }
  }
  $('result-pens').hidden = pens.length <= 1;
  $('plot-time').textContent = plotTime || '';
  $('results').hidden = false;
}

// ---- the preview -------------------------------------------------------------------------------------

// A worker paints the preview (preview.js), so that painting 250,000 dots never holds up this thread.
// Browsers that cannot hand a canvas to a worker show no preview, only the progress line.
const painter = new Worker('preview.js');
// What the canvas shows (tone, dots, tour or drawing) and how many pictures it has painted, for scripts
// that wait for it; and brenvik-stipple's answers about pens.
painter.onmessage = ({ data }) => {
  if (data.checked) {
    penAnswers.get(data.checked.list)(data.checked);
    return;
  }
  canvas.dataset.shows = data.painted;
  canvas.dataset.painted = String(Number(canvas.dataset.painted || 0) + 1);
};
if (canvas.transferControlToOffscreen) {
  const offscreen = canvas.transferControlToOffscreen();
  painter.postMessage({ type: 'canvas', canvas: offscreen }, [offscreen]);
}

// The canvas's size for a picture of width x height units: the frame's width, or less for a tall
// picture, in CSS pixels and in device pixels.
function canvasSize({ width, height }) {
  const frame = $('preview-frame');
  const most = Math.max(200, window.innerHeight * 0.7);
  const cssWidth = Math.min(frame.clientWidth, (most * width) / height);
  const cssHeight = (cssWidth * height) / width;
  const ratio = window.devicePixelRatio || 1;
  canvas.style.width = `${cssWidth}px`;
  canvas.style.height = `${cssHeight}px`;
  $('preview-empty').hidden = true;
  return {
    width,
    height,
    pixelWidth: Math.max(1, Math.round(cssWidth * ratio)),
    pixelHeight: Math.max(1, Math.round(cssHeight * ratio)),
  };
}

// Sends the painter a picture of `picture` (its width and height) to paint; `transfer` lists the arrays
// it takes over.
let showing = null;
function show(message, picture, transfer = []) {
  showing = { width: picture.width, height: picture.height };
  painter.postMessage({ ...message, size: canvasSize(showing) }, transfer);
}

// Back to the last finished drawing, or the photograph when there is none.
function showLast() {
  if (!lastPicture) return;
  showing = lastPicture;
  painter.postMessage({ type: 'last', size: canvasSize(lastPicture) });
}

let resizing = 0;
window.addEventListener('resize', () => {
  clearTimeout(resizing);
  resizing = setTimeout(() => {
    if (showing) painter.postMessage({ type: 'resize', size: canvasSize(showing) });
  }, 100);
});

startWorker();
