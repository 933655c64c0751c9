// Where the tests find what the builds made: the native programs (the dev preset's build unless
// BRENVIK_PROGRAMS names another) and the site (the web preset's build unless BRENVIK_WEB does).
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';

export const repository = resolve(dirname(fileURLToPath(import.meta.url)), '..', '..');
const programs = resolve(repository, process.env.BRENVIK_PROGRAMS || 'build/dev');
export const web = resolve(repository, process.env.BRENVIK_WEB || 'build/web');

export const site = join(web, 'site');
export const brenvik = join(programs, 'brenvik');
export const brenvikStipple = join(programs, 'stipple', 'brenvik-stipple');
export const brenvikTour = join(programs, 'tour', 'brenvik-tour');
export const brenvikPlot = join(programs, 'plot', 'brenvik-plot');
export const nativeNumberProbe = join(programs, 'tests', 'web', 'number_text_probe');
export const wasmNumberProbe = join(web, 'tests', 'web', 'number_text_probe.js');
