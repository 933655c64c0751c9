// What both workers that load brenvik.wasm share (worker.js for the work, preview.js for the picture as
// the stippler will see it): the session's results and the pens, as web/worker_calls.cpp keeps them.
'use strict';

// Results by the number brenvik.wasm keeps them under; a dot file and a tour file are each pen's own.
const RESULTS = {
  'dots.svg': 0,
  'tour.cyc': 1,
  'tsp_art.svg': 2,
  'plot.svg': 3,
  console: 4,
  'plot.gcode': 5,
  'plot time': 6,
  pens: 7,
};

function resultBytes(brenvik, name, pen = 0) {
  const at = brenvik._resultBytes(RESULTS[name], pen);
  return brenvik.HEAPU8.subarray(at, at + brenvik._resultSize(RESULTS[name], pen));
}

function resultText(brenvik, name, pen = 0) {
  return new TextDecoder().decode(resultBytes(brenvik, name, pen));
}

// One black pen, as brenvik-stipple draws without --pens: its files are named as the page always named
// them, and the preview draws it in the page's ink.
const ONE_PEN = { name: '', colour: null, dotFile: 'dots.svg', tourFile: 'tour.cyc' };

// The pens `list` names as brenvik-stipple's --pens takes it ('' for one black pen), each with its
// name, colour and files; or null, with brenvik-stipple's reason as the console text.
function choosePens(brenvik, list) {
  const text = new TextEncoder().encode(list);
  brenvik.HEAPU8.set(text, brenvik._inputBuffer(text.length));
  const count = brenvik._choosePens();
  brenvik._inputBuffer(0);
  if (count < 0) return null;
  if (!list) return [{ ...ONE_PEN }];
  return resultText(brenvik, 'pens')
    .trim()
    .split('\n')
    .map((line) => {
      const [name, colour, dotFile, tourFile] = line.split(' ');
      return { name, colour, dotFile, tourFile };
    });
}
