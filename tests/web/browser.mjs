// Debian's Chromium, driven by playwright-core: headless, with a fresh profile, and with nothing that
// reaches beyond this machine (no background networking, updates or sync).
import { chromium } from 'playwright-core';
import { mkdtemp, rm } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

export const CHROMIUM = process.env.BRENVIK_CHROMIUM || '/usr/bin/chromium';

// Resolves to { context, profile, close() }; the profile folder goes with it.
export async function launchBrowser() {
  const profile = await mkdtemp(join(tmpdir(), 'brenvik-chromium-'));
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: CHROMIUM,
    headless: true,
    acceptDownloads: true,
    viewport: { width: 1280, height: 900 },
    args: [
      '--no-sandbox', // as root, Chromium runs only without its sandbox
      '--disable-gpu',
      '--disable-quic',
      '--no-first-run',
      '--disable-background-networking',
      '--disable-component-update',
      '--disable-sync',
    ],
  });
  return {
    context,
    profile,
    close: async () => {
      await context.close();
      await rm(profile, { recursive: true, force: true });
    },
  };
}
