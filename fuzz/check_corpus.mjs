// Over the glTF targets' corpora: every document the Khronos glTF validator
// calls valid (no errors) must open in the workbench. Each input is laid out
// as the target saw it (the document, and figure.bin with what the target
// served as that file: the rest of a gltf_reader input after its split,
// the start of a PNG for gltf_structure), validated, and the valid ones opened from the
// disk by fuzz_gltf_open, which also saves and reopens them. Prints the
// counts and each valid document that was refused or broke a check; exits
// non-zero when there is one.
//   node check_corpus.mjs <npm prefix holding gltf-validator> <fuzz_gltf_open>
//        [--framed] FOLDER [[--framed] FOLDER]...
// --framed: the folder's inputs are gltf_reader's (four bytes, then the file
// and what it serves).
import { spawnSync } from 'node:child_process';
import { mkdtempSync, readdirSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { tmpdir } from 'node:os';
import { Worker } from 'node:worker_threads';
import { join, resolve } from 'node:path';

const [prefix, openProgram, ...rest] = process.argv.slice(2);
if (!prefix || !openProgram || rest.length === 0) {
  console.error('usage: node check_corpus.mjs <npm prefix> <fuzz_gltf_open> [--framed] FOLDER...');
  process.exit(2);
}
const servedName = 'figure.bin';
// What fuzz_gltf_structure serves as that file.
const structureServes = new Uint8Array([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]);

// The document and the external file, as the target split the input.
function laidOut(bytes, framed) {
  if (!framed) return { document: bytes, served: structureServes };
  const word = bytes.length >= 4 ? new DataView(bytes.buffer, bytes.byteOffset).getUint32(0, true) : 0;
  const all = bytes.subarray(Math.min(4, bytes.length));
  const split = Math.min(word % (bytes.length + 1), all.length);
  return { document: all.subarray(0, split), served: all.subarray(split) };
}

// The validator runs in a worker, so that a document it takes too long over
// (a count of billions) is given up after a while instead of stopping the
// check: it then counts as not valid.
const validatorPath = createRequire(join(resolve(prefix), 'package.json')).resolve('gltf-validator');
const workerCode = `
  const { parentPort, workerData } = require('node:worker_threads');
  const validator = require(workerData);
  parentPort.on('message', async ({ document, served, name }) => {
    try {
      const report = await validator.validateBytes(document, {
        uri: name,
        externalResourceFunction: async (uri) => {
          if (decodeURIComponent(uri) === '${servedName}') return served;
          throw new Error(uri + ': no such file');
        },
      });
      parentPort.postMessage(report.issues.numErrors);
    } catch (error) {
      parentPort.postMessage(1);  // not a document the validator can read at all
    }
  });`;
let worker = null;
const mostSeconds = 20;

function errorsOf(document, served, name) {
  worker ??= new Worker(workerCode, { eval: true, workerData: validatorPath });
  return new Promise((answer) => {
    const timer = setTimeout(() => {
      worker.terminate();
      worker = null;
      answer(-1);
    }, mostSeconds * 1000);
    worker.once('message', (errors) => {
      clearTimeout(timer);
      answer(errors);
    });
    worker.postMessage({ document, served, name });
  });
}

// "opened", "refused: why" or "broke a check: what".
function opened(document, served) {
  const folder = mkdtempSync(join(tmpdir(), 'jolvent-corpus-'));
  try {
    const glb = document.length >= 4 && Buffer.from(document.subarray(0, 4)).toString() === 'glTF';
    const file = join(folder, glb ? 'document.glb' : 'document.gltf');
    writeFileSync(file, document);
    writeFileSync(join(folder, servedName), served);
    const run = spawnSync(openProgram, [file], { encoding: 'utf8', timeout: 60000 });
    const said = (run.stdout ?? '').trim();
    if (run.status === 0 && said.endsWith(': opened')) return 'opened';
    if (run.status === 1 && said.includes(': refused: '))
      return 'refused: ' + said.slice(said.indexOf(': refused: ') + 11).replaceAll(folder, '.');
    return 'broke a check: ' + ((run.stderr ?? '').trim().split('\n').find((l) => l.includes('fuzz invariant') || l.includes('ERROR')) ?? `exit ${run.status} ${run.signal ?? ''}`);
  } finally {
    rmSync(folder, { recursive: true, force: true });
  }
}

const counts = { documents: 0, unanswered: 0, valid: 0, opened: 0, refused: 0, broken: 0 };
const reasons = new Map();
let framed = false;
for (const argument of rest) {
  if (argument === '--framed') {
    framed = true;
    continue;
  }
  for (const name of readdirSync(argument).sort()) {
    const { document, served } = laidOut(new Uint8Array(readFileSync(join(argument, name))), framed);
    ++counts.documents;
    const errors = await errorsOf(document, served, name);
    if (errors < 0) {
      ++counts.unanswered;
      console.log(`${join(argument, name)}: the validator gave no answer in ${mostSeconds} s`);
    }
    if (errors !== 0) continue;
    ++counts.valid;
    const outcome = opened(document, served);
    if (outcome === 'opened') {
      ++counts.opened;
      continue;
    }
    if (outcome.startsWith('refused')) ++counts.refused;
    else ++counts.broken;
    console.log(`${join(argument, name)}: ${outcome}`);
    reasons.set(outcome, (reasons.get(outcome) ?? 0) + 1);
  }
  framed = false;
}
worker?.terminate();
console.log(`documents ${counts.documents} (the validator gave no answer on ${counts.unanswered}), ` +
            `valid ${counts.valid}, valid that opened ` +
            `${counts.opened}, valid refused ${counts.refused}, valid that broke a check ${counts.broken}`);
for (const [reason, count] of reasons) console.log(`  ${count} x ${reason}`);
process.exit(counts.refused + counts.broken > 0 ? 1 : 0);
