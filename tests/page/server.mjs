// Serves the page to the browser the way the host serves it: every GET is
// handed to the host's asset handler (the vorle-probe program, one JSON line
// per request on its stdin, one JSON line per answer on its stdout) and its
// answer is passed back unchanged.
//
// VORLE_PROBE names the probe program. When it is unset and the default
// build/bin/vorle-probe does not exist (or VORLE_PAGE_SERVER=static asks for
// it), a plain static server over src/ and the engine build in node_modules
// stands in, for working on the page without a host build; CTest always sets
// VORLE_PROBE.

import { spawn } from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';
import readline from 'node:readline';
import { fileURLToPath } from 'node:url';

export const repoRoot = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..', '..');
export const pageHost = 'main.localhost';

// Headers that describe one HTTP connection rather than the answer itself.
const HOP_BY_HOP = new Set(['connection', 'keep-alive', 'transfer-encoding', 'content-length', 'upgrade']);

function startProbe(probePath) {
  const child = spawn(probePath, [], { stdio: ['pipe', 'pipe', 'inherit'] });
  const waiting = [];
  let failure = null;
  const fail = (error) => {
    failure = failure || error;
    while (waiting.length) waiting.shift().reject(failure);
  };
  child.on('error', fail);
  child.on('exit', (code, signal) => fail(new Error(`vorle-probe exited (${code ?? signal})`)));
  child.stdin.on('error', fail);
  readline.createInterface({ input: child.stdout }).on('line', (line) => {
    const next = waiting.shift();
    if (!next) return;
    try {
      const answer = JSON.parse(line);
      next.resolve({
        status: answer.status,
        headers: answer.headers,
        body: Buffer.from(answer.body ?? '', 'base64'),
      });
    } catch (error) {
      next.reject(new Error(`vorle-probe answered something that is not JSON: ${line.slice(0, 200)}`));
    }
  });
  return {
    // The probe answers strictly in order, so answers are matched to requests by position.
    get(urlPath) {
      if (failure) return Promise.reject(failure);
      return new Promise((resolve, reject) => {
        waiting.push({ resolve, reject });
        child.stdin.write(JSON.stringify({ get: `http://${pageHost}${urlPath}` }) + '\n');
      });
    },
    close() {
      child.stdin.end();
      child.kill();
    },
  };
}

const STATIC_TYPES = {
  '.html': 'text/html',
  '.js': 'text/javascript',
  '.css': 'text/css',
  '.png': 'image/png',
  '.mp3': 'audio/mpeg',
  '.svg': 'image/svg+xml',
};

function startStatic() {
  const srcDir = path.join(repoRoot, 'src');
  const files = new Map([['/matter.min.js', path.join(repoRoot, 'node_modules/matter-js/build/matter.min.js')]]);
  return {
    async get(urlPath) {
      const key = urlPath === '/' ? '/index.html' : decodeURIComponent(urlPath.split('?')[0]);
      let file = files.get(key);
      if (!file) {
        const candidate = path.join(srcDir, key);
        if (candidate.startsWith(srcDir + path.sep) && fs.existsSync(candidate) && fs.statSync(candidate).isFile()) {
          file = candidate;
        }
      }
      if (!file) return { status: 404, headers: [['Content-Type', 'text/plain']], body: Buffer.from('not found') };
      return {
        status: 200,
        headers: [['Content-Type', STATIC_TYPES[path.extname(file)] || 'application/octet-stream'],
          ['Access-Control-Allow-Origin', '*']],
        body: fs.readFileSync(file),
      };
    },
    close() {},
  };
}

export function probePath() {
  return process.env.VORLE_PROBE || path.join(repoRoot, 'build', 'bin', 'vorle-probe');
}

function startBackend() {
  const probe = probePath();
  if (process.env.VORLE_PAGE_SERVER !== 'static' && (process.env.VORLE_PROBE || fs.existsSync(probe))) {
    return { backend: startProbe(probe), kind: 'probe' };
  }
  process.emitWarning(`serving src/ with the static stand-in, not ${probe}`);
  return { backend: startStatic(), kind: 'static' };
}

// Starts the server; resolves to { origin, kind, get(path), close() }.
export async function startServer() {
  const { backend, kind } = startBackend();
  const server = http.createServer(async (req, res) => {
    if (req.method !== 'GET' && req.method !== 'HEAD') {
      res.writeHead(405).end();
      return;
    }
    try {
      const answer = await backend.get(req.url);
      const headers = answer.headers.filter(([name]) => !HOP_BY_HOP.has(name.toLowerCase()));
      headers.push(['Content-Length', String(answer.body.length)]);
      res.writeHead(answer.status, headers.flat());
      res.end(req.method === 'HEAD' ? undefined : answer.body);
    } catch (error) {
      res.writeHead(502, { 'Content-Type': 'text/plain' }).end(String(error));
    }
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  const { port } = server.address();
  return {
    origin: `http://${pageHost}:${port}`,
    port,
    kind,
    get: (urlPath) => backend.get(urlPath),
    async close() {
      backend.close();
      server.closeAllConnections();
      await new Promise((resolve) => server.close(resolve));
    },
  };
}
