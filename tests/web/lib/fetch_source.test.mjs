// fetch_source.test.mjs - the deb-src lines scripts/web/fetch-source.sh makes from a machine's
// apt sources, in both of apt's formats, read from fixture folders in place of /etc/apt.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { execFileSync } from 'node:child_process';
import { fileURLToPath } from 'node:url';

const script = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../../../scripts/web/fetch-source.sh');

function debSrcLines(files) {
  const etc = fs.mkdtempSync(path.join(os.tmpdir(), 'offroad-apt-'));
  try {
    fs.mkdirSync(path.join(etc, 'sources.list.d'));
    for (const [name, text] of Object.entries(files)) fs.writeFileSync(path.join(etc, name), text);
    const out = execFileSync('bash', [script, '--print-sources'], { env: { ...process.env, APT_ETC: etc } });
    return out.toString().split('\n').filter((l) => l !== '');
  } finally {
    fs.rmSync(etc, { recursive: true, force: true });
  }
}

test('one-line sources become deb-src lines with their options', () => {
  const lines = debSrcLines({
    'sources.list': [
      'deb http://mirror.example/debian bookworm main contrib',
      '# deb http://commented.example/debian bookworm main',
      '  deb [arch=amd64 signed-by=/usr/share/keyrings/k.gpg] http://opt.example/debian bookworm-updates main',
      'deb-src http://already.example/debian bookworm main',
      '',
    ].join('\n'),
    'sources.list.d/extra.list': 'deb http://extra.example/debian bookworm-security main\n',
    'sources.list.d/farm.list.disabled': 'deb http://disabled.example/debian bookworm main\n',
  });
  assert.deepEqual(lines, [
    'deb-src [arch=amd64 signed-by=/usr/share/keyrings/k.gpg] http://opt.example/debian bookworm-updates main',
    'deb-src http://extra.example/debian bookworm-security main',
    'deb-src http://mirror.example/debian bookworm main contrib',
  ]);
});

test('deb822 sources: one line a suite, disabled and source-only blocks left out', () => {
  const lines = debSrcLines({
    'sources.list.d/debian.sources': [
      'Types: deb',
      '# a comment inside the block',
      'URIs: http://deb.example/debian',
      'Suites: bookworm bookworm-updates',
      'Components: main non-free-firmware',
      'Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg',
      '',
      'Types: deb deb-src',
      'URIs: http://both.example/debian',
      'Suites: bookworm',
      'Components: main',
      '',
      'Types: deb',
      'URIs: http://off.example/debian',
      'Suites: bookworm',
      'Components: main',
      'Enabled: no',
      '',
      'Types: deb-src',
      'URIs: http://srconly.example/debian',
      'Suites: bookworm',
      'Components: main',
    ].join('\n'),
    'sources.list.d/keyed.sources': [
      'Types: deb',
      'URIs: http://keyed.example/debian',
      'Suites: bookworm',
      'Components: main',
      'Signed-By:',
      ' -----BEGIN PGP PUBLIC KEY BLOCK-----',
      ' .',
      ' mQINBGS0',
      ' -----END PGP PUBLIC KEY BLOCK-----',
    ].join('\n'),
  });
  assert.deepEqual(lines, [
    'deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] http://deb.example/debian bookworm main non-free-firmware',
    'deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] http://deb.example/debian bookworm-updates main non-free-firmware',
    'deb-src http://both.example/debian bookworm main',
    'deb-src http://keyed.example/debian bookworm main',
  ]);
});
