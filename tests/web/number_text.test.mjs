// brenvik's number text is the same bytes natively and in WebAssembly, whose standard library takes
// other routes (the C library's printf and strtod) for the rare values beyond the fast paths.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { test } from 'node:test';
import { nativeNumberProbe, wasmNumberProbe } from './builds.mjs';

test('number text is the same natively and in WebAssembly', () => {
  const options = { maxBuffer: 1 << 26, encoding: 'latin1' };
  const native = execFileSync(nativeNumberProbe, options).split('\n');
  const wasm = execFileSync(process.execPath, [wasmNumberProbe], options).split('\n');
  assert.ok(native.length > 80000, 'the probe printed its whole table');
  const differing = native.findIndex((line, i) => line !== wasm[i]);
  assert.equal(differing, -1, `line ${differing + 1}: native ${native[differing]}, WebAssembly ${wasm[differing]}`);
  assert.equal(wasm.length, native.length);
});
