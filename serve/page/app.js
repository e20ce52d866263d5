'use strict';
// The page of roofspan serve: the forms send the commands' options to the API by their
// names, and what comes back is shown (the tables, the charts, the check) or offered as
// a file. The request is kept in the URL, so that a table can be bookmarked and sent.

const TEXTS = {
  ja: {
    title: '屋根用折板の荷重・スパン表', otherLanguage: 'English', section: '断面',
    name: '品名', t: '板厚 t (mm)', ix: '断面二次モーメント Ix (cm4/m)', zx: '断面係数 Zx (cm3/m)',
    basis: '設計条件', units: '単位', kgf: 'kgf (kg/m2)', si: 'SI (N/m2)',
    deflection: 'たわみ制限 L/N (単純梁・２連続梁)', cantileverDeflection: 'たわみ制限 L/N (片持ち梁)',
    allowableStress: '許容曲げ応力度 fb', modulus: 'ヤング係数 E', allRows: '12.00 m まで全スパン',
    make: '表を作る', check: '一つの条件の照査', span: 'スパン (m)', load: '荷重',
    support: '支持条件', allSupports: 'すべて', simple: '単純梁', continuous: '２連続梁',
    cantilever: '片持ち梁', runCheck: '照査する', catalog: 'カタログ (CSV) の一括出力',
    file: 'CSV ファイル (name,t,ix,zx,table)', format: '形式', sheets: '表シート (PDF)',
    upload: '出力する', sheetPdf: '表シート (PDF)', printout: '印刷ページ (PDF)',
    chartSvg: 'グラフ (SVG)', spanTable: 'スパン基準 — 許容荷重', loadTable: '荷重基準 — 許容スパン',
    governing: '決定値', stopped: '行の終わり', selfWeight: '自重は含まない',
    criterion: '検討項目', allowableLoad: '許容荷重', allowableSpan: '許容スパン (m)',
    utilisation: '検定比', result: '判定', governs: '* その支持条件を決める項目',
    noFile: 'CSV ファイルを選んでください',
    roof: '屋根の照査 (荷重の組合せ)', ixNegative: '負曲げの Ix\' (cm4/m)',
    zxNegative: '負曲げの Zx\' (cm3/m)', backSpan: '片持ち梁の後スパン (m)', dead: '固定荷重 G',
    live: '積載荷重 P', snow: '積雪荷重 S', wind: '風圧力 W (負圧は負)', region: '区域',
    general: '一般', heavySnow: '多雪区域', steelF: '鋼材の F', fastenerCapacity: '留め具 1 本の許容引抜き',
    fastenerPitch: '留め具のピッチ (mm)', fastenerCapacityPerM: '留め具の許容引抜き (幅 1 m)',
    runRoof: '組合せを照査する', combination: '組合せ', term: '期間', long: '長期', short: '短期',
    governingItem: '決定項目', stress: '曲げ応力 σ', deflectionItem: 'たわみ δ', fastener: '留め具 支点',
    skipped: '省略', governedBy: (label, u) => `（決定 ${label}、検定比 ${u}）`, roofText: 'テキスト', roofPdf: '計算書 (PDF)',
    verdict: '判定',
  },
  en: {
    title: 'Load/span tables for corrugated steel roof plates', otherLanguage: '日本語',
    section: 'Section', name: 'Name', t: 'Thickness t (mm)', ix: 'Second moment Ix (cm4/m)',
    zx: 'Section modulus Zx (cm3/m)', basis: 'Design basis', units: 'Units',
    kgf: 'kgf (kg/m2)', si: 'SI (N/m2)',
    deflection: 'Deflection limit L/N (simple, two-span)',
    cantileverDeflection: 'Deflection limit L/N (cantilever)',
    allowableStress: 'Allowable bending stress fb', modulus: 'Elastic modulus E',
    allRows: 'Every span to 12.00 m', make: 'Make the tables', check: 'Check one case',
    span: 'Span (m)', load: 'Load', support: 'Support', allSupports: 'All', simple: 'Simple beam',
    continuous: 'Two-span beam', cantilever: 'Cantilever', runCheck: 'Check',
    catalog: 'A catalogue (CSV) at once', file: 'CSV file (name,t,ix,zx,table)', format: 'Format',
    sheets: 'Table sheets (PDF)', upload: 'Make the files', sheetPdf: 'Table sheet (PDF)',
    printout: 'Printed pages (PDF)', chartSvg: 'Chart (SVG)',
    spanTable: 'Span-based — allowable load', loadTable: 'Load-based — allowable span',
    governing: 'governing', stopped: 'The rows end at', selfWeight: 'self-weight not included',
    criterion: 'Criterion', allowableLoad: 'Allowable load', allowableSpan: 'Allowable span (m)',
    utilisation: 'Utilisation', result: 'Result', governs: '* governs its support',
    noFile: 'Choose a CSV file',
    roof: 'The roof under its load combinations', ixNegative: 'Ix\' of negative bending (cm4/m)',
    zxNegative: 'Zx\' of negative bending (cm3/m)', backSpan: 'Back span of a cantilever (m)',
    dead: 'Dead load G', live: 'Live load P', snow: 'Snow load S', wind: 'Wind W (suction negative)',
    region: 'Region', general: 'General', heavySnow: 'Heavy snow', steelF: 'F of the steel',
    fastenerCapacity: 'Allowable pull of one fastener', fastenerPitch: 'Fastener pitch (mm)',
    fastenerCapacityPerM: 'Fasteners\' allowable pull (per m)', runRoof: 'Check the combinations',
    combination: 'Combination', term: 'Term', long: 'long', short: 'short',
    governingItem: 'Governing criterion', stress: 'Bending stress σ', deflectionItem: 'Deflection δ',
    fastener: 'Fastener, support', skipped: 'skipped',
    governedBy: (label, u) => ` (governing ${label}, utilisation ${u})`, roofText: 'Text',
    roofPdf: 'Calculation sheet (PDF)', verdict: 'Result',
  },
};

// The options of the section and its basis, and of the check, by the API's names.
const SECTION_FIELDS = ['name', 't', 'ix', 'zx', 'units', 'deflection', 'cantilever-deflection',
  'allowable-stress', 'modulus', 'all-rows'];
const BASIS_FIELDS = ['units', 'deflection', 'cantilever-deflection', 'allowable-stress',
  'modulus', 'all-rows'];
const CHECK_FIELDS = ['span', 'load', 'support'];
const TABLES = ['span', 'load'];
// The roof's own options, its fields named by them in its form (their ids roof-…), and
// those of the section form it takes as well.
const ROOF_FIELDS = ['ix-negative', 'zx-negative', 'support', 'span', 'back-span', 'dead', 'live',
  'snow', 'wind', 'region', 'steel-f', 'fastener-capacity', 'fastener-pitch',
  'fastener-capacity-per-m'];
const ROOF_SECTION_FIELDS = ['name', 't', 'ix', 'zx', 'units', 'deflection', 'cantilever-deflection',
  'modulus'];

let language = 'ja';
const text = (key) => TEXTS[language][key];
const byId = (id) => document.getElementById(id);

// The fields' values as parameters; empty ones are left to the defaults.
function parametersOf(fields, fieldOf = byId) {
  const parameters = new URLSearchParams();
  for (const name of fields) {
    const field = fieldOf(name);
    if (field.type === 'checkbox') {
      if (field.checked) parameters.append(name, 'on');
    } else if (field.value.trim() !== '' && !(name === 'support' && field.value === 'all')) {
      parameters.append(name, field.value);
    }
  }
  return parameters;
}

function clearMessages(form) {
  for (const output of form.querySelectorAll('.message')) output.value = '';
  for (const field of form.querySelectorAll('[aria-invalid]')) field.removeAttribute('aria-invalid');
}

// A refusal names its option first ("--ix: '0' is not above zero"): it goes beside that
// field; any other goes beside the form's button.
function showRefusal(error, fallback, fieldOf = byId) {
  const named = /^--([a-z-]+):/.exec(error);
  const field = named && (fieldOf(named[1]) || byId(named[1]));
  if (field) {
    field.setAttribute('aria-invalid', 'true');
    field.parentElement.querySelector('.message').value = error;
  } else {
    fallback.value = error;
  }
}

async function errorOf(response) {
  try {
    const body = await response.json();
    return body.error || response.statusText;
  } catch {
    return `${response.status} ${response.statusText}`;
  }
}

function keepInAddress() {
  const parameters = parametersOf(SECTION_FIELDS);
  for (const [name, value] of parametersOf(CHECK_FIELDS)) parameters.append(name, value);
  if (language !== 'ja') parameters.append('lang', language);
  const query = parameters.toString();
  history.replaceState(null, '', query ? `/?${query}` : '/');
}

// The chart's SVG in the page: its styles made presentation attributes (the page takes
// no inline style), its ids made the table's own (both charts name their glyphs alike).
function inlineChart(svgText, prefix) {
  const renamed = svgText.replace(/id="/g, `id="${prefix}-`)
    .replace(/href="#/g, `href="#${prefix}-`).replace(/url\(#/g, `url(#${prefix}-`);
  const svg = new DOMParser().parseFromString(renamed, 'image/svg+xml').documentElement;
  for (const element of [svg, ...svg.querySelectorAll('[style]')]) {
    const style = element.getAttribute('style');
    if (!style) continue;
    for (const declaration of style.split(';')) {
      const colon = declaration.indexOf(':');
      if (colon > 0) {
        element.setAttribute(declaration.slice(0, colon).trim(), declaration.slice(colon + 1).trim());
      }
    }
    element.removeAttribute('style');
  }
  return document.importNode(svg, true);
}

function cell(tag, content, className) {
  const element = document.createElement(tag);
  element.textContent = content;
  if (className) element.className = className;
  return element;
}

function renderTable(table, data, chart, parameters) {
  const section = byId('table-template').content.firstElementChild.cloneNode(true);
  section.dataset.table = table;
  for (const element of section.querySelectorAll('[data-text]')) element.textContent = text(element.dataset.text);
  section.querySelector('h2').textContent =
    text(table === 'span' ? 'spanTable' : 'loadTable') + (data.section.name ? ` — ${data.section.name}` : '');
  const b = data.basis;
  section.querySelector('.basis').textContent =
    `t = ${data.section.t} mm, Ix = ${data.section.ix} cm⁴/m, Zx = ${data.section.zx} cm³/m; ` +
    `E = ${b.modulus} ${b.unit.modulus}, fb = ${b.allowable_stress} ${b.unit.allowable_stress}, ` +
    `L/${b.deflection}, L/${b.cantilever_deflection}; ${text('selfWeight')}`;
  for (const link of section.querySelectorAll('.downloads a')) {
    const query = new URLSearchParams(parameters);
    query.append('format', link.dataset.format);
    link.href = `/api/${table}?${query}`;
  }
  section.querySelector('.chart').append(chart);
  const head = document.createElement('tr');
  for (const column of data.columns) head.append(cell('th', `${column.heading} ${column.unit}`));
  for (const support of data.supports) head.append(cell('th', support.heading));
  section.querySelector('thead').append(head);
  const body = section.querySelector('tbody');
  for (const row of data.rows) {
    const line = document.createElement('tr');
    const governing = new Set(Object.values(row.governing).map((g) => g.criterion));
    data.columns.forEach((column, index) => {
      const value = row[column.key];
      const classes = [index > 0 && governing.has(column.key) ? 'governs' : '',
        value.overflow ? 'overflow' : ''].join(' ').trim();
      line.append(cell('td', value.printed, classes));
    });
    for (const support of data.supports) line.append(cell('td', row.governing[support.key].printed));
    body.append(line);
  }
  section.querySelector('.stopped').textContent = `${text('stopped')}: ${data.stopped}`;
  return section;
}

async function makeTables() {
  const form = byId('section');
  clearMessages(form);
  byId('fault').value = '';
  const parameters = parametersOf(SECTION_FIELDS);
  keepInAddress();
  const made = [];
  for (const table of TABLES) {
    const query = new URLSearchParams(parameters);
    // --all-rows is the span table's alone.
    if (table !== 'span') query.delete('all-rows');
    const json = await fetch(`/api/${table}?${query}&format=json`);
    if (!json.ok) {
      const error = await errorOf(json);
      if (json.status === 400) showRefusal(error, byId('fault')); else byId('fault').value = error;
      byId('tables').hidden = true;
      return;
    }
    const svg = await fetch(`/api/${table}?${query}&format=svg`);
    const chart = svg.ok ? inlineChart(await svg.text(), table) : cell('p', await errorOf(svg), 'fault');
    made.push(renderTable(table, await json.json(), chart, query));
  }
  byId('tables').replaceChildren(...made);
  byId('tables').hidden = false;
}

async function runCheck() {
  const form = byId('check');
  clearMessages(form);
  clearMessages(byId('section'));
  byId('check-fault').value = '';
  const parameters = parametersOf(SECTION_FIELDS.filter((name) => name !== 'all-rows'));
  for (const [name, value] of parametersOf(CHECK_FIELDS)) parameters.append(name, value);
  keepInAddress();
  const response = await fetch(`/api/check?${parameters}&format=json`);
  const result = byId('check-result');
  result.replaceChildren();
  if (!response.ok) {
    const error = await errorOf(response);
    if (response.status === 400) showRefusal(error, byId('check-fault')); else byId('check-fault').value = error;
    return;
  }
  const data = await response.json();
  const table = document.createElement('table');
  const head = document.createElement('tr');
  for (const key of ['support', 'criterion', 'allowableLoad', 'allowableSpan', 'utilisation', 'result']) {
    head.append(cell('th', key === 'allowableLoad' ? `${text(key)} (${data.case.unit.load})` : text(key)));
  }
  table.append(head);
  for (const support of data.supports) {
    for (const criterion of support.criteria) {
      const row = document.createElement('tr');
      const mark = support.governing.key === criterion.key ? ' *' : '';
      row.append(cell('td', text(support.support), 'text'), cell('td', criterion.heading + mark, 'text'),
        cell('td', String(criterion.allowable_load)), cell('td', criterion.allowable_span_printed),
        cell('td', criterion.utilisation.toFixed(3)),
        cell('td', criterion.ok ? 'OK' : 'NG', criterion.ok ? '' : 'ng'));
      table.append(row);
    }
  }
  result.append(table, cell('p', `${text('governs')}  —  ${data.ok ? 'OK' : 'NG'}`));
}

const roofField = (name) => byId('roof').elements.namedItem(name);

function roofParameters() {
  const parameters = parametersOf(ROOF_SECTION_FIELDS);
  for (const [name, value] of parametersOf(ROOF_FIELDS, roofField)) parameters.append(name, value);
  return parameters;
}

// A combination's governing criterion: the one of the highest utilisation.
function governingCriterion(combination) {
  return combination.criteria.reduce((worst, c) => (c.utilisation > worst.utilisation ? c : worst));
}

function criterionName(criterion) {
  if (criterion.kind === 'fastener') return `${text('fastener')} ${criterion.support}`;
  return text(criterion.kind === 'stress' ? 'stress' : 'deflectionItem');
}

function renderRoof(data, parameters) {
  const result = byId('roof-result');
  const head = document.createElement('tr');
  for (const key of ['combination', 'term', 'load', 'governingItem', 'utilisation', 'result']) {
    head.append(cell('th', key === 'load' ? `${text(key)} (${data.loads.unit})` : text(key)));
  }
  result.querySelector('thead').replaceChildren(head);
  const rows = data.combinations.map((combination) => {
    const row = document.createElement('tr');
    row.dataset.combination = combination.key;
    row.append(cell('td', combination.label, 'text'), cell('td', text(combination.term), 'text'));
    if (combination.skipped) {
      row.append(cell('td', ''), cell('td', `${text('skipped')} (${combination.skipped})`, 'text'),
        cell('td', ''), cell('td', ''));
      return row;
    }
    const worst = governingCriterion(combination);
    row.append(cell('td', String(combination.load)), cell('td', criterionName(worst), 'text'),
      cell('td', worst.utilisation.toFixed(3)),
      cell('td', combination.ok ? 'OK' : 'NG', combination.ok ? '' : 'ng'));
    if (combination.key === data.governing) row.classList.add('governs');
    return row;
  });
  result.querySelector('tbody').replaceChildren(...rows);
  const governing = data.combinations.find((c) => c.key === data.governing);
  const by = governing ? text('governedBy')(governing.label,
    governingCriterion(governing).utilisation.toFixed(3)) : '';
  result.querySelector('.verdict').textContent = `${text('verdict')}: ${data.ok ? 'OK' : 'NG'}${by}`;
  for (const link of result.querySelectorAll('.downloads a')) {
    const query = new URLSearchParams(parameters);
    query.append('format', link.dataset.format);
    link.href = `/api/roof?${query}`;
  }
  result.hidden = false;
}

async function runRoof() {
  clearMessages(byId('roof'));
  clearMessages(byId('section'));
  byId('roof-fault').value = '';
  const parameters = roofParameters();
  const response = await fetch(`/api/roof?${parameters}&format=json`);
  if (!response.ok) {
    byId('roof-result').hidden = true;
    const error = await errorOf(response);
    if (response.status === 400) showRefusal(error, byId('roof-fault'), roofField);
    else byId('roof-fault').value = error;
    return;
  }
  renderRoof(await response.json(), parameters);
}

// The catalogue's file, made by the server and handed over as a download.
async function makeCatalogue() {
  const fault = byId('catalog-fault');
  fault.value = '';
  const file = byId('file').files[0];
  if (!file) {
    fault.value = text('noFile');
    return;
  }
  const form = new FormData();
  form.append('file', file, file.name);
  form.append('format', byId('catalog-format').value);
  for (const [name, value] of parametersOf(BASIS_FIELDS)) form.append(name, value);
  const response = await fetch('/api/catalog', { method: 'POST', body: form });
  if (!response.ok) {
    showRefusal(await errorOf(response), fault);
    return;
  }
  const named = /filename="([^"]*)"/.exec(response.headers.get('Content-Disposition') || '');
  const link = document.createElement('a');
  link.href = URL.createObjectURL(await response.blob());
  link.download = named ? named[1] : 'catalog';
  document.body.append(link);
  link.click();
  link.remove();
  setTimeout(() => URL.revokeObjectURL(link.href), 60000);
}

function applyLanguage() {
  document.documentElement.lang = language;
  for (const element of document.querySelectorAll('[data-text]')) {
    element.textContent = text(element.dataset.text);
  }
  const si = byId('units').value === 'si';
  byId('load').previousElementSibling.textContent = `${text('load')} (${si ? 'N/m2' : 'kg/m2'})`;
  byId('allowable-stress').previousElementSibling.textContent =
    `${text('allowableStress')} (${si ? 'N/mm2' : 'kg/cm2'})`;
  byId('modulus').previousElementSibling.textContent = `${text('modulus')} (${si ? 'N/mm2' : 'kg/cm2'})`;
  for (const name of ['dead', 'live', 'snow', 'wind']) {
    roofField(name).previousElementSibling.textContent = `${text(name)} (${si ? 'N/m2' : 'kg/m2'})`;
  }
  roofField('steel-f').previousElementSibling.textContent = `${text('steelF')} (${si ? 'N/mm2' : 'kg/cm2'})`;
  roofField('fastener-capacity').previousElementSibling.textContent =
    `${text('fastenerCapacity')} (${si ? 'N' : 'kgf'})`;
  roofField('fastener-capacity-per-m').previousElementSibling.textContent =
    `${text('fastenerCapacityPerM')} (${si ? 'N/m' : 'kg/m'})`;
}

function start() {
  const given = new URLSearchParams(location.search);
  language = given.get('lang') === 'en' ? 'en' : 'ja';
  for (const name of [...SECTION_FIELDS, ...CHECK_FIELDS]) {
    if (!given.has(name)) continue;
    const field = byId(name);
    if (field.type === 'checkbox') field.checked = given.get(name) !== 'off'; else field.value = given.get(name);
  }
  applyLanguage();
  // What is shown follows the form: a field changed, or the language, makes it again.
  const remake = () => {
    if (!byId('tables').hidden) makeTables();
    if (byId('check-result').childElementCount > 0) runCheck();
    if (!byId('roof-result').hidden) runRoof();
  };
  byId('language').addEventListener('click', () => {
    language = language === 'ja' ? 'en' : 'ja';
    applyLanguage();
    keepInAddress();
    remake();
  });
  byId('units').addEventListener('change', applyLanguage);
  for (const name of SECTION_FIELDS) byId(name).addEventListener('change', remake);
  byId('section').addEventListener('submit', (event) => { event.preventDefault(); makeTables(); });
  byId('check').addEventListener('submit', (event) => { event.preventDefault(); runCheck(); });
  byId('roof').addEventListener('submit', (event) => { event.preventDefault(); runRoof(); });
  byId('catalog').addEventListener('submit', (event) => { event.preventDefault(); makeCatalogue(); });
  if (given.has('ix') || given.has('zx')) makeTables();
  if (given.has('span') || given.has('load')) runCheck();
}

start();
