// What the browser tests share: Debian's Chromium found on PATH (or
// CHROMIUM), started headless with nothing of its own reaching the network,
// and the built folder served on 127.0.0.1 by web/serve.py.
import { spawn, execFileSync } from 'node:child_process';
import { dirname, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';

const here = dirname(fileURLToPath(import.meta.url));

// Without these Chromium reaches for its makers' services at every start.
// Playwright passes --no-sandbox itself.
export const browserArgs = ['--disable-quic', '--no-first-run', '--disable-background-networking',
  '--disable-component-update', '--disable-sync', '--disable-default-apps'];

export function findChromium() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const name of ['chromium', 'chromium-browser', 'google-chrome']) {
    try {
      return execFileSync('sh', ['-c', `command -v ${name}`]).toString().trim();
    } catch {
      // not this one
    }
  }
  throw new Error('no chromium on PATH (set CHROMIUM)');
}

// The server prints its address once it listens: that line is the sign.
export function startServer(site) {
  const server = spawn('python3', [resolve(here, '../../web/serve.py'), site, '0'], {
    stdio: ['ignore', 'pipe', 'inherit'],
  });
  return new Promise((done, failed) => {
    let out = '';
    server.stdout.on('data', (d) => {
      out += d;
      const m = out.match(/serving (http:\/\/127\.0\.0\.1:\d+\/)/);
      if (m) done({ server, url: m[1] });
    });
    server.on('exit', (code) => failed(new Error('the server ended: ' + code)));
  });
}
