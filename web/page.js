// The page's main thread: the form, the preview and the results. All work happens in worker.js; here
// every task is short, so that the page answers at once while the work runs.
'use strict';

// brenvik-stipple's and brenvik-tour's ranges.
const MOST_DOTS = 254999;
const MOST_SEED = (1n << 64n) - 1n;
// Each piece of preview drawing stops after this many milliseconds and goes on in the next frame.
const PAINT_SLICE_MS = 12;

const $ = (id) => document.getElementById(id);
const form = $('settings');
const fields = {
  photograph: $('photograph'),
  dots: $('dots'),
  gamma: $('gamma'),
  invert: $('invert'),
  seed: $('seed'),
  seconds: $('seconds'),
  style: $('style'),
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
};

const numberText = (value) => value.toLocaleString('en');

// ---- the photograph ----------------------------------------------------------------------------------

let photograph = null; // the File or Blob the next run stipples
let shown = null; // what the preview shows when no run is going: the photograph or the last drawing

async function choosePhotograph(file, label) {
  photograph = file;
  $('photograph-name').textContent = label;
  showFieldError('photograph', null);
  try {
    const bitmap = await createImageBitmap(file);
    if (photograph !== file) return bitmap.close();
    if (!run) {
      shown = { kind: 'photograph', bitmap, width: bitmap.width, height: bitmap.height };
      paintShown();
    }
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
  gamma: () => {
    const text = fields.gamma.value.trim();
    const value = Number(text);
    return DECIMAL.test(text) && value > 0 && Number.isFinite(value)
      ? { value }
      : { error: 'Gamma must be a number above 0, such as 1 or 1.5.' };
  },
  seed: () => {
    const text = fields.seed.value.trim();
    return /^\d+$/.test(text) && BigInt(text) <= MOST_SEED
      ? { value: BigInt(text).toString() }
      : { error: `Seed must be a whole number from 0 to ${MOST_SEED}.` };
  },
  seconds: () => {
    const text = fields.seconds.value.trim();
    const value = Number(text);
    return DECIMAL.test(text) && Number.isFinite(value)
      ? { value }
      : { error: 'Seconds must be a number of seconds, 0 or more.' };
  },
};

function showFieldError(name, error) {
  const element = $(`${name}-error`);
  element.textContent = error || '';
  element.hidden = !error;
  fields[name].setAttribute('aria-invalid', error ? 'true' : 'false');
}

// The settings of a run, or null after marking every field that is wrong.
function readSettings() {
  const settings = {};
  let firstWrong = null;
  for (const [name, check] of Object.entries(checks)) {
    const { value, error } = check();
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
  settings.style = fields.style.value;
  return settings;
}

// A field's message goes as soon as its value is right; new messages wait for Draw. (Checking when a field
// loses focus would move the buttons below it between a press and its release, and lose the click.)
for (const name of ['dots', 'gamma', 'seed', 'seconds']) {
  fields[name].addEventListener('input', () => {
    if (!checks[name]().error) showFieldError(name, null);
  });
}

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
    endRun(`The drawing stopped: ${event.message || 'the worker failed'}.`, true);
    restartWorker();
  };
}

function restartWorker() {
  worker.terminate();
  startWorker();
}

form.addEventListener('submit', (event) => {
  event.preventDefault();
  if (run) return;
  const settings = readSettings();
  if (!settings) return;
  run = { settings, started: performance.now(), files: {}, width: 0, height: 0, dots: null, count: 0 };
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
  paintShown();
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

const handlers = {
  stage({ stage, width, height }) {
    if (stage === 'dots') {
      run.width = width;
      run.height = height;
      progressLine.textContent = 'Dots: placing them…';
    } else if (stage === 'tour') {
      progressLine.textContent = 'Tour: building a first one…';
    } else if (stage === 'drawing') {
      progressLine.textContent = 'Drawing…';
    }
  },
  'dots-step'({ dots, done, planned }) {
    progressLine.textContent = `Dots: relaxation step ${done} of ${planned}`;
    schedulePaint(dotsPainter(run.width, run.height, dots, dots.length / 3));
  },
  dots({ dots, count, file }) {
    run.dots = dots;
    run.count = count;
    run.files['dots.svg'] = file;
    schedulePaint(dotsPainter(run.width, run.height, dots, count));
  },
  'tour-step'({ stage, length, secondsLeft, order }) {
    const left = secondsLeft > 0 ? `, ${Math.ceil(secondsLeft)} s left` : '';
    progressLine.textContent = `Tour: ${stage}${length > 0 ? `, length ${length.toFixed(3)}` : ''}${left}`;
    if (order) schedulePaint(drawingPainter(run.width, run.height, run.dots, order, 'line'));
  },
  tour({ order, crossings, file }) {
    run.order = order;
    run.crossings = crossings;
    run.files['tour.cyc'] = file;
    schedulePaint(drawingPainter(run.width, run.height, run.dots, order, 'line'));
  },
  drawing({ file }) {
    run.files['tsp_art.svg'] = file;
  },
  done({ seconds, timings }) {
    const { settings, files, width, height, dots, order, count } = run;
    publishResults(files);
    shown = { kind: 'drawing', width, height, dots, order, style: settings.style };
    paintShown();
    endRun(
      `Done in ${seconds.toFixed(1)} s: ${numberText(count)} dots, one closed line through them` +
        (run.crossings ? `, ${run.crossings} crossings left.` : ', no crossings.'),
    );
    progressLine.textContent = 'Time taken: ' + Object.entries(timings)
      .map(([step, taken]) => `${step} ${taken.toFixed(2)} s`)
      .join(', ');
  },
  failed({ message, fatal }) {
    if (fatal) restartWorker();
    if (!run && !fatal) return;
    endRun(message, true);
    paintShown();
  },
};

// The finished run's files replace the last ones all at once, so a cancelled or failed run leaves them.
function publishResults(files) {
  for (const [name, link] of Object.entries(links)) {
    if (link.href) URL.revokeObjectURL(link.href);
    link.removeAttribute('href');
    link.parentElement.hidden = !files[name];
    if (files[name]) link.href = URL.createObjectURL(files[name]);
  }
  $('results').hidden = false;
}

// ---- the preview -------------------------------------------------------------------------------------

// A picture is painted on a canvas out of sight, a slice a frame, and shown whole when it is complete,
// so that the preview never flickers. Each painter is a generator that yields when its time is up.
let painter = null;
let framePending = false;
const back = document.createElement('canvas');

function schedulePaint(generator) {
  generator.next(); // sizes the canvas out of sight and waits for its first slice of time
  painter = generator;
  if (!framePending) {
    framePending = true;
    requestAnimationFrame(paintSlice);
  }
}

function paintSlice() {
  framePending = false;
  if (!painter) return;
  if (!painter.next(performance.now() + PAINT_SLICE_MS).done) {
    framePending = true;
    requestAnimationFrame(paintSlice);
    return;
  }
  painter = null;
  canvas.width = back.width;
  canvas.height = back.height;
  canvas.style.width = back.style.width;
  canvas.style.height = back.style.height;
  canvas.getContext('2d').drawImage(back, 0, 0);
  $('preview-empty').hidden = true;
}

function paintShown() {
  if (!shown) return;
  if (shown.kind === 'photograph') schedulePaint(photographPainter(shown.bitmap));
  else schedulePaint(drawingPainter(shown.width, shown.height, shown.dots, shown.order, shown.style));
}

// Sizes the canvas for a picture of width x height units: the frame's width, or less for a tall
// picture, in device pixels. Returns the context, scaled to the picture's units.
function prepareCanvas(width, height) {
  const frame = $('preview-frame');
  const most = Math.max(200, window.innerHeight * 0.7);
  const cssWidth = Math.min(frame.clientWidth, (most * width) / height);
  const cssHeight = (cssWidth * height) / width;
  const ratio = window.devicePixelRatio || 1;
  back.width = Math.max(1, Math.round(cssWidth * ratio));
  back.height = Math.max(1, Math.round(cssHeight * ratio));
  back.style.width = `${cssWidth}px`;
  back.style.height = `${cssHeight}px`;
  const context = back.getContext('2d');
  context.setTransform(1, 0, 0, 1, 0, 0);
  context.fillStyle = '#ffffff';
  context.fillRect(0, 0, back.width, back.height);
  const scale = back.width / width;
  context.setTransform(scale, 0, 0, scale, 0, 0);
  context.fillStyle = context.strokeStyle = '#1b1b1b';
  context.lineJoin = context.lineCap = 'round';
  return { context, scale };
}

function* photographPainter(bitmap) {
  const { context } = prepareCanvas(bitmap.width, bitmap.height);
  yield;
  context.globalAlpha = 0.35;
  context.drawImage(bitmap, 0, 0);
  context.globalAlpha = 1;
}

// Dots as squares of their own size (at least half a device pixel across): quick to paint, and at
// preview size a square looks like a dot.
function* dotsPainter(width, height, dots, count) {
  const { context, scale } = prepareCanvas(width, height);
  const least = 0.5 / scale;
  let deadline = yield;
  for (let i = 0; i < count; ++i) {
    const r = Math.max(dots[3 * i + 2], least);
    context.fillRect(dots[3 * i] - r, dots[3 * i + 1] - r, 2 * r, 2 * r);
    if ((i & 4095) === 4095 && performance.now() > deadline) deadline = yield;
  }
}

// The closed tour as a line at least a device pixel wide, or as brenvik's +w ribbon: a disc at every
// dot and between two dots a band as wide as the dots at its ends.
function* drawingPainter(width, height, dots, order, style) {
  const { context, scale } = prepareCanvas(width, height);
  const n = order.length;
  const at = (k) => 3 * order[k % n];
  let deadline = yield;
  if (style === 'ribbon') {
    for (let k = 0; k < n; ) {
      context.beginPath();
      for (const end = Math.min(n, k + 2048); k < end; ++k) {
        const a = at(k);
        const b = at(k + 1);
        const ax = dots[a], ay = dots[a + 1], ar = dots[a + 2];
        const bx = dots[b], by = dots[b + 1], br = dots[b + 2];
        const length = Math.hypot(bx - ax, by - ay) || 1;
        const nx = -(by - ay) / length;
        const ny = (bx - ax) / length;
        context.moveTo(ax + nx * ar, ay + ny * ar);
        context.lineTo(bx + nx * br, by + ny * br);
        context.lineTo(bx - nx * br, by - ny * br);
        context.lineTo(ax - nx * ar, ay - ny * ar);
        context.closePath();
        context.moveTo(ax + ar, ay);
        context.arc(ax, ay, ar, 0, 2 * Math.PI, true); // turning as the bands do: the fill is their union
      }
      context.fill();
      if (performance.now() > deadline) deadline = yield;
    }
    return;
  }
  context.lineWidth = Math.max(0.25, 1 / scale);
  for (let k = 0; k < n; ) {
    context.beginPath();
    context.moveTo(dots[at(k)], dots[at(k) + 1]);
    for (const end = Math.min(n, k + 4096); k < end; ) {
      ++k;
      context.lineTo(dots[at(k)], dots[at(k) + 1]);
    }
    context.stroke();
    if (performance.now() > deadline) deadline = yield;
  }
}

startWorker();
