// Every program that fails to start says so in French.
const ATELIER_START_FAILURE = ['Erreur / Impossible d\u2019initialiser DirectX', 'error: the display could not be started'];

// Fills a <dl> with [term, meaning] pairs: the controls, the French texts.
function atelierFillTerms(dl, pairs) {
  for (const [term, meaning] of pairs) {
    const dt = document.createElement('dt');
    dt.textContent = term;
    const dd = document.createElement('dd');
    dd.textContent = meaning;
    dl.appendChild(dt);
    dl.appendChild(dd);
  }
}
