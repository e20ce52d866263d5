// The page of `roofspan serve` in a real browser: Debian's chromium, driven by
// playwright-core. Each figure the page shows or hands over is compared with what the
// command line gives for the same request, run here too.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { spawn, execFileSync } from 'node:child_process';
import { existsSync, readFileSync, mkdirSync } from 'node:fs';
import { createInterface } from 'node:readline';
import { createRequire } from 'node:module';
import path from 'node:path';

const program = process.env.ROOFSPAN_BINARY;
const fixture = process.env.ROOFSPAN_CATALOG_FIXTURE;
const pictures = process.env.ROOFSPAN_SCREENSHOTS || '.';
const browserPath = process.env.ROOFSPAN_CHROMIUM || '/usr/bin/chromium';
const underCi = Boolean(process.env.CI);

// What this machine lacks, if anything: under CI nothing may be missing.
function missing() {
  if (!existsSync(browserPath)) return `no browser at ${browserPath} (Debian package chromium)`;
  try {
    createRequire(import.meta.url).resolve('playwright-core');
  } catch {
    return 'playwright-core is not installed (npm ci in tests/browser)';
  }
  return null;
}

// The command line's output for the arguments; its status is not looked at.
function command(...args) {
  try {
    return execFileSync(program, args, {
      env: { ...process.env, LC_ALL: 'C.UTF-8' }, stdio: ['ignore', 'pipe', 'pipe'],
    });
  } catch (failed) {
    if (failed.stdout && failed.stdout.length > 0) return failed.stdout;
    return Buffer.from(failed.stderr || '');
  }
}

// A PDF says when it was made, to the second: the only bytes two makings may differ in.
const timeless = (bytes) =>
  bytes.toString('latin1').replace(/\/CreationDate \(D:[0-9]{14}Z?\)/g, '/CreationDate (D:0)');

// The row of a CSV table that begins with the span or load, as its cells.
function csvRow(csv, first) {
  const line = csv.toString('utf8').split('\r\n').find((row) => row.startsWith(`${first},`));
  return line.split(',').slice(0, 9);
}

let server;
let url;
let browser;
let page;

before(async () => {
  const lacking = missing();
  if (lacking) {
    if (underCi) throw new Error(`${lacking} (CI is set: everything the tests need must be there)`);
    return;
  }
  server = spawn(program, ['serve', '--listen', '127.0.0.1:0'], { stdio: ['ignore', 'pipe', 'pipe'] });
  server.stderr.resume();
  url = await new Promise((resolve, reject) => {
    const timer = setTimeout(() => reject(new Error('no URL within 10 s')), 10000);
    createInterface({ input: server.stdout }).once('line', (line) => {
      clearTimeout(timer);
      resolve(line);
    });
    server.once('exit', (code) => reject(new Error(`the server ended: ${code}`)));
  });
  const { chromium } = await import('playwright-core');
  browser = await chromium.launch({
    executablePath: browserPath,
    args: ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
      '--disable-component-update', '--disable-sync'],
    timeout: 30000,
  });
  const context = await browser.newContext({ acceptDownloads: true, viewport: { width: 1280, height: 900 } });
  context.setDefaultTimeout(15000);
  page = await context.newPage();
  mkdirSync(pictures, { recursive: true });
});

after(async () => {
  if (browser) await browser.close();
  if (server) {
    // Ended through the child's own handle, and waited for.
    const ended = new Promise((resolve) => server.once('exit', (code, signal) => resolve(signal)));
    server.kill('SIGTERM');
    assert.equal(await ended, 'SIGTERM');
  }
});

function skipWhenMissing(t) {
  const lacking = missing();
  if (lacking) t.skip(lacking);
  return Boolean(lacking);
}

async function cellsOfFirstRow(table) {
  return page.locator(`section[data-table=${table}] tbody tr`).first().locator('td').allInnerTexts();
}

test('a typed section gives the command line\'s rows, in kgf and in SI', async (t) => {
  if (skipWhenMissing(t)) return;
  await page.goto(url);
  await page.fill('#name', 'V-200');
  await page.fill('#t', '1.2');
  await page.fill('#ix', '200');
  await page.fill('#zx', '40');
  await page.click('#make');
  await page.locator('section[data-table=load] tbody tr').first().waitFor();
  const kgf = command('span', '--ix', '200', '--zx', '40', '--format', 'csv');
  assert.deepEqual(await cellsOfFirstRow('span'), csvRow(kgf, '1.00'));
  // The governing values are shaded: at 1.00 m the bending stress governs both beams.
  const shaded = await page.locator('section[data-table=span] tbody tr').first()
    .locator('td.governs').allInnerTexts();
  assert.deepEqual(shaded, ['4480', '1120']);
  // Both charts inline, their glyphs their own.
  assert.equal(await page.locator('figure.chart svg').count(), 2);
  await page.screenshot({ path: path.join(pictures, 'serve-page-kgf.png') });
  await page.locator('section[data-table=load]').screenshot({ path: path.join(pictures, 'serve-load-table.png') });

  await page.selectOption('#units', 'si');
  await page.click('#make');
  await page.waitForURL(/units=si/);
  await page.waitForFunction(() => document.querySelector('section[data-table=span] .basis')
    ?.textContent.includes('N/mm²'));
  const si = command('span', '--ix', '200', '--zx', '40', '--units', 'si', '--format', 'csv');
  assert.deepEqual(await cellsOfFirstRow('span'), csvRow(si, '1.00'));
  // The address holds the request: opened again, it shows the same table.
  assert.match(page.url(), /\/\?name=V-200&t=1\.2&ix=200&zx=40&units=si$/);
  const again = await page.context().newPage();
  await again.goto(page.url());
  await again.locator('section[data-table=span] tbody tr').first().waitFor();
  assert.deepEqual(await again.locator('section[data-table=span] tbody tr').first().locator('td')
    .allInnerTexts(), csvRow(si, '1.00'));
  await again.close();
});

test('the download buttons hand over the command line\'s bytes', async (t) => {
  if (skipWhenMissing(t)) return;
  const formats = [['csv', []], ['json', []], ['pdf', []]];
  for (const [format] of formats) {
    const [download] = await Promise.all([
      page.waitForEvent('download'),
      page.click(`section[data-table=span] .downloads a[data-format=${format}]`),
    ]);
    assert.equal(download.suggestedFilename(), `V-200-span.${format}`);
    const bytes = readFileSync(await download.path());
    const expected = command('span', '--name', 'V-200', '--t', '1.2', '--ix', '200', '--zx', '40',
      '--units', 'si', '--format', format);
    assert.equal(timeless(bytes), timeless(expected), format);
  }
});

test('a catalogue uploaded comes back as the command line\'s PDF', async (t) => {
  if (skipWhenMissing(t)) return;
  await page.setInputFiles('#file', fixture);
  await page.selectOption('#catalog-format', 'pdf');
  const [download] = await Promise.all([page.waitForEvent('download'), page.click('#upload')]);
  assert.equal(download.suggestedFilename(), 'catalog.pdf');
  const bytes = readFileSync(await download.path());
  assert.equal(bytes.subarray(0, 5).toString(), '%PDF-');
  assert.equal(timeless(bytes), timeless(command('catalog', fixture, '--units', 'si')));
});

test('a field the command line refuses shows its message beside it', async (t) => {
  if (skipWhenMissing(t)) return;
  await page.fill('#ix', '0');
  await page.click('#make');
  const message = page.locator('output.message[for=ix]');
  await message.filter({ hasText: 'above zero' }).waitFor();
  const refused = command('span', '--ix', '0', '--zx', '40').toString().split('\n')[0];
  assert.equal(await message.innerText(), refused.replace('roofspan span: ', ''));
  assert.equal(await page.getAttribute('#ix', 'aria-invalid'), 'true');
  assert.equal(await page.locator('output.message[for=zx]').innerText(), '');
  await page.screenshot({ path: path.join(pictures, 'serve-page-refused.png') });
  await page.fill('#ix', '200');
  await page.click('#make');
  await page.locator('section[data-table=span] tbody tr').first().waitFor();
  assert.equal(await message.innerText(), '');
});

test('the check of one case, and the page in English', async (t) => {
  if (skipWhenMissing(t)) return;
  await page.selectOption('#units', 'kgf');
  await page.fill('#span', '3.0');
  await page.fill('#load', '300');
  await page.selectOption('#support', 'simple');
  await page.click('#run-check');
  await page.locator('#check-result td').first().waitFor();
  const cells = await page.locator('#check-result tr').nth(1).locator('td').allInnerTexts();
  // The command line's own figures of the same case, criterion by criterion.
  const checked = JSON.parse(command('check', '--ix', '200', '--zx', '40', '--span', '3.0',
    '--load', '300', '--support', 'simple', '--format', 'json').toString());
  const support = checked.supports[0];
  const rows = await page.locator('#check-result tr').evaluateAll((lines) =>
    lines.slice(1).map((line) => [...line.cells].map((c) => c.textContent)));
  assert.deepEqual(rows, support.criteria.map((c) => ['単純梁',
    c.heading + (c.key === support.governing.key ? ' *' : ''), String(c.allowable_load),
    c.allowable_span_printed, c.utilisation.toFixed(3), c.ok ? 'OK' : 'NG']));
  assert.deepEqual(cells.slice(-1), ['OK']);
  await page.click('#language');
  assert.equal(await page.locator('h1').innerText(), 'Load/span tables for corrugated steel roof plates');
  assert.equal(await page.getAttribute('html', 'lang'), 'en');
  await page.waitForURL(/lang=en/);
  // The tables and the check are made again, in English and on the kgf basis now chosen.
  await page.locator('section[data-table=span] h2', { hasText: 'Span-based' }).waitFor();
  await page.locator('#check-result td', { hasText: 'Simple beam' }).first().waitFor();
  assert.deepEqual(await cellsOfFirstRow('span'),
    csvRow(command('span', '--ix', '200', '--zx', '40', '--format', 'csv'), '1.00'));
  await page.screenshot({ path: path.join(pictures, 'serve-page-english.png') });
  await page.locator('#check').screenshot({ path: path.join(pictures, 'serve-check.png') });
  await page.click('#language');
});

test('the Japanese text is drawn in IPAGothic', async (t) => {
  if (skipWhenMissing(t)) return;
  const session = await page.context().newCDPSession(page);
  await session.send('DOM.enable');
  await session.send('CSS.enable');
  const { root } = await session.send('DOM.getDocument');
  for (const selector of ['h1', 'section[data-table=span] th']) {
    const { nodeId } = await session.send('DOM.querySelector', { nodeId: root.nodeId, selector });
    const { fonts } = await session.send('CSS.getPlatformFontsForNode', { nodeId });
    assert.deepEqual([...new Set(fonts.map((font) => font.familyName))], ['IPAGothic'],
      `${selector}: ${JSON.stringify(fonts)}`);
  }
});

// The roof of the worked example in the manual: a simple beam of 3.00 m in a heavy-snow
// region, fasteners of 120 kgf at 200 mm. By hand its short-term snow combination governs,
// by its deflection 4.269/10 mm = 0.427.
const WORKED_ROOF = [['ix-negative', '180'], ['zx-negative', '30'], ['span', '3.0'], ['dead', '20'],
  ['snow', '150'], ['wind', '-150'], ['steel-f', '2100'], ['fastener-capacity', '120'],
  ['fastener-pitch', '200']];
const workedRoofArguments = (fields = WORKED_ROOF) => ['roof', '--ix', '200', '--zx', '40',
  '--support', 'simple', '--region', 'heavy-snow', ...fields.flatMap(([name, value]) => [`--${name}`, value])];

test('the roof check of the worked example, its governing case and its sheet', async (t) => {
  if (skipWhenMissing(t)) return;
  await page.goto(url);
  await page.fill('#ix', '200');
  await page.fill('#zx', '40');
  for (const [name, value] of WORKED_ROOF) await page.fill(`#roof-${name}`, value);
  await page.selectOption('#roof-support', 'simple');
  await page.selectOption('#roof-region', 'heavy-snow');
  await page.click('#run-roof');
  const governs = page.locator('#roof-result tr.governs');
  await governs.waitFor();
  const checked = JSON.parse(command(...workedRoofArguments(), '--format', 'json').toString());
  const expected = checked.combinations.find((c) => c.key === checked.governing);
  const cells = await governs.locator('td').allInnerTexts();
  const shownUtilisation = Math.max(...expected.criteria.map((c) => c.utilisation)).toFixed(3);
  assert.deepEqual([cells[0], cells[4], cells[5]], [expected.label, shownUtilisation, 'OK']);
  assert.deepEqual([cells[0], cells[2], cells[3], cells[4]], ['短期(積雪) G+P+S', '170', 'たわみ δ', '0.427']);
  // Every combination of the region with its result, the governing one marked alone.
  const rows = await page.locator('#roof-result tbody tr').evaluateAll((lines) =>
    lines.map((line) => [line.dataset.combination, line.cells[5].textContent]));
  assert.deepEqual(rows, checked.combinations.map((c) => [c.key, c.ok ? 'OK' : 'NG']));
  assert.equal(rows.length, 5);
  assert.equal(await page.locator('#roof-result tr.governs').count(), 1);
  // The verdict in the command line's words.
  assert.equal(await page.locator('#roof-result .verdict').innerText(),
    '判定: OK（決定 短期(積雪) G+P+S、検定比 0.427）');
  await page.locator('#roof').screenshot({ path: path.join(pictures, 'serve-roof.png') });

  const [download] = await Promise.all([
    page.waitForEvent('download'),
    page.click('#roof-result .downloads a[data-format=pdf]'),
  ]);
  assert.equal(download.suggestedFilename(), 'roof.pdf');
  const bytes = readFileSync(await download.path());
  assert.equal(bytes.subarray(0, 5).toString(), '%PDF-');
  assert.equal(timeless(bytes), timeless(command(...workedRoofArguments(), '--format', 'pdf')));

  // In English and in SI the same table is made again, its loads' labels following.
  await page.click('#language');
  await page.locator('#roof-result th', { hasText: 'Combination' }).waitFor();
  await page.selectOption('#units', 'si');
  await page.locator('#roof-result th', { hasText: 'N/m2' }).waitFor();
  assert.equal(await page.locator('label[for=roof-dead]').innerText(), 'Dead load G (N/m2)');
  const si = JSON.parse(command(...workedRoofArguments(), '--units', 'si', '--format', 'json').toString());
  assert.equal(await page.locator('#roof-result tr.governs').getAttribute('data-combination'), si.governing);
  await page.screenshot({ path: path.join(pictures, 'serve-roof-english.png'), fullPage: true });
  await page.selectOption('#units', 'kgf');
  await page.click('#language');
});

test('a roof field the command line refuses shows its message beside it', async (t) => {
  if (skipWhenMissing(t)) return;
  // Each: the worked example's fields changed (empty: not given), the field the refusal
  // names, and words of it.
  const cases = [
    [{ 'steel-f': 'abc' }, 'steel-f', "'abc' is not a number"],
    // The check form has a span of its own: the roof's refusal is not put beside it.
    [{ span: '0' }, 'span', 'above zero'],
    // Suction with no fasteners' capacity: an uplift is never passed unchecked.
    [{ 'fastener-capacity': '', 'fastener-pitch': '' }, 'fastener-capacity', 'pulls at support A'],
  ];
  for (const [changes, named, words] of cases) {
    const fields = WORKED_ROOF.map(([name, value]) => [name, changes[name] ?? value]);
    for (const [name, value] of fields) await page.fill(`#roof-${name}`, value);
    await page.click('#run-roof');
    const message = page.locator(`output.message[for=roof-${named}]`);
    await message.filter({ hasText: words }).waitFor();
    const given = workedRoofArguments(fields.filter(([, value]) => value !== ''));
    const refused = command(...given).toString().split('\n')[0];
    assert.equal(await message.innerText(), refused.replace('roofspan roof: ', ''));
    assert.equal(await page.getAttribute(`#roof-${named}`, 'aria-invalid'), 'true');
    // The check form's field of the same name is left alone, and no table is shown.
    assert.equal(await page.locator('output.message[for=span]').innerText(), '');
    assert.equal(await page.locator('#roof-result').isHidden(), true);
  }
  await page.screenshot({ path: path.join(pictures, 'serve-roof-refused.png'), fullPage: true });
  for (const [name, value] of WORKED_ROOF) await page.fill(`#roof-${name}`, value);
  await page.click('#run-roof');
  await page.locator('#roof-result tr.governs').waitFor();
  assert.equal(await page.locator('output.message[for=roof-fastener-capacity]').innerText(), '');
});
